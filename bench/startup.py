#!/usr/bin/env python3
"""Paired start-up runs: tovir launching tovir.test.Hello against `java -cp ... Hello`,
same JVM, same options, alternating which goes first. Prints the median of the per-pair
ratios tovir/java.

    bench/startup.py <tovir executable> <classes folder> [java home] [pairs]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def timed(command, cwd):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    exe, classes = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    java_home = Path(sys.argv[3] if len(sys.argv) > 3 else "/usr/lib/jvm/java-17-openjdk-amd64")
    pairs = int(sys.argv[4]) if len(sys.argv) > 4 else 40
    with tempfile.TemporaryDirectory() as folder:
        app = Path(folder) / "hello"
        shutil.copy2(exe, app)
        (Path(folder) / "hello.lap").write_text(
            f"tovir.jvm.path={java_home}/lib/server/libjvm.so\ntovir.main.class=tovir.test.Hello\n"
            f"-Djava.class.path={classes}\n")
        tovir = [str(app)]
        java = [str(java_home / "bin" / "java"), "-cp", str(classes), "tovir.test.Hello"]
        for command in (tovir, java):  # warm the page cache
            timed(command, folder)
        ratios, tovir_times, java_times = [], [], []
        for i in range(pairs):
            order = (tovir, java) if i % 2 == 0 else (java, tovir)
            times = {id(command): timed(command, folder) for command in order}
            tovir_times.append(times[id(tovir)])
            java_times.append(times[id(java)])
            ratios.append(times[id(tovir)] / times[id(java)])
    print(f"pairs: {pairs}")
    print(f"tovir median: {statistics.median(tovir_times) * 1000:.1f} ms")
    print(f"java  median: {statistics.median(java_times) * 1000:.1f} ms")
    print(f"median ratio tovir/java: {statistics.median(ratios):.3f}")


if __name__ == "__main__":
    main()
