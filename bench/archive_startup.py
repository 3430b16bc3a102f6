#!/usr/bin/env python3
"""Start-up with tovir.startup.archive=on against plain `java` with the same options, on
real programs from Debian packages, paired runs alternating which goes first. Prints the
median of the per-pair ratios tovir/java for each program and JDK: the first start (an
empty cache: it lists the classes), the second (it has the archive made in the
background), the third (it puts the archive in place and uses it) and the steady starts
after; then the archive's cost per start with 2,000 small jars; and the machine's load.

    bench/archive_startup.py <tovir executable> [pairs]

Needs `apt-get install -y libh2-java clojure`; installs nothing itself. Runs on JDK 17 and
on every JDK 24 or later listed in JDKS that is present.
"""
import fcntl
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

JDKS = [Path("/usr/lib/jvm/java-17-openjdk-amd64"), Path("/usr/lib/jvm/temurin-25-jdk-amd64")]
SHARE = Path("/usr/share/java")
PROGRAMS = {
    "H2 Shell, one statement": ([SHARE / "h2.jar"], "org.h2.tools.Shell",
                                ["-url", "jdbc:h2:mem:bench", "-sql", "select count(*) from information_schema.tables"]),
    "Clojure -e": ([SHARE / "clojure.jar", SHARE / "spec.alpha.jar", SHARE / "core.specs.alpha.jar"], "clojure.main",
                   ["-e", "(println (reduce + (range 1000)))"]),
}


def timed(command, cwd, env):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, env=env, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def settle(folder):
    """Waits until no start or background java holds an archive lock."""
    for lock_path in Path(folder).rglob("*.lock"):
        with open(lock_path, "r+") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            fcntl.flock(lock, fcntl.LOCK_UN)


def write_app(folder, exe, home, class_path, main, arguments, archive="on"):
    app = Path(folder) / "app"
    shutil.copy2(exe, app)
    (Path(folder) / "app.lap").write_text(
        f"tovir.jvm.path={home}/lib/server/libjvm.so\ntovir.main.class={main}\n"
        f"tovir.startup.archive={archive}\n-Djava.class.path={class_path}\n"
        + "".join(f"tovir.main.argument={argument}\n" for argument in arguments))
    return [str(app)]


def ratio_at(start, exe, home, class_path, main, arguments, pairs):
    """The median ratio of the given start (1, 2, 3) of an empty cache to java, each pair
    with a cache of its own, the earlier starts run and settled first."""
    ratios = []
    java = [str(home / "bin" / "java"), "-cp", class_path, main, *arguments]
    for i in range(pairs):
        with tempfile.TemporaryDirectory() as folder:
            tovir = write_app(folder, exe, home, class_path, main, arguments)
            env = {**os.environ, "TOVIR_CACHE_DIR": str(Path(folder) / "cache")}
            for _ in range(start - 1):
                timed(tovir, folder, env)
                settle(Path(folder) / "cache")
            order = (tovir, java) if i % 2 == 0 else (java, tovir)
            first, second = (timed(command, folder, env) for command in order)
            ratios.append(first / second if i % 2 == 0 else second / first)
    return statistics.median(ratios)


def steady_ratio(exe, home, class_path, main, arguments, pairs):
    with tempfile.TemporaryDirectory() as folder:
        tovir = write_app(folder, exe, home, class_path, main, arguments)
        env = {**os.environ, "TOVIR_CACHE_DIR": str(Path(folder) / "cache")}
        java = [str(home / "bin" / "java"), "-cp", class_path, main, *arguments]
        for _ in range(4):  # lists, has it made, puts it in place, uses it
            timed(tovir, folder, env)
            settle(Path(folder) / "cache")
        timed(java, folder, env)
        ratios = []
        for i in range(pairs):
            order = (tovir, java) if i % 2 == 0 else (java, tovir)
            first, second = (timed(command, folder, env) for command in order)
            ratios.append(first / second if i % 2 == 0 else second / first)
        return statistics.median(ratios)


def many_jars_overhead(exe, home, count, runs):
    """The median wall time of a steady start with the archive on minus one with it off,
    for a class path of `count` small jars (the program itself fails fast: no main)."""
    import zipfile
    with tempfile.TemporaryDirectory() as folder:
        jars = []
        for n in range(count):
            jar = Path(folder) / f"lib{n}.jar"
            with zipfile.ZipFile(jar, "w") as archive:
                archive.writestr(f"p{n}/C.txt", "x")
            jars.append(str(jar))
        class_path = ":".join(jars)
        times = {}
        for archive in ("off", "on"):
            tovir = write_app(folder, exe, home, class_path, "NoSuchMain", [], archive)
            env = {**os.environ, "TOVIR_CACHE_DIR": str(Path(folder) / "cache")}
            for _ in range(4):
                subprocess.run(tovir, cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                settle(Path(folder) / "cache")
            samples = []
            for _ in range(runs):
                start = time.perf_counter()
                subprocess.run(tovir, cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                samples.append(time.perf_counter() - start)
            times[archive] = statistics.median(samples)
        return times["on"] - times["off"]


def main():
    exe = Path(sys.argv[1]).resolve()
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    missing = [jar for jars, _, _ in PROGRAMS.values() for jar in jars if not jar.exists()]
    if missing:
        sys.exit(f"missing {', '.join(map(str, missing))}: apt-get install -y libh2-java clojure")
    print(f"load average before: {os.getloadavg()[0]:.2f}, {os.cpu_count()} CPUs")
    print(f"{'JDK':32} {'program':26} first second third steady (tovir/java)")
    for home in (home for home in JDKS if (home / "release").exists()):
        for name, (jars, main_class, arguments) in PROGRAMS.items():
            class_path = ":".join(str(jar) for jar in jars)
            starts = [ratio_at(n, exe, home, class_path, main_class, arguments, max(5, pairs // 3)) for n in (1, 2, 3)]
            steady = steady_ratio(exe, home, class_path, main_class, arguments, pairs)
            print(f"{home.name:32} {name:26} " + " ".join(f"{r:5.2f}" for r in (*starts, steady)))
    overhead = many_jars_overhead(exe, JDKS[0], 2000, pairs)
    print(f"2000 small jars: a start with the archive on takes {overhead * 1000:+.1f} ms more than with it off")
    print(f"load average after: {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
