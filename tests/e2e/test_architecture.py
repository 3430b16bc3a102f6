"""The processor a JVM library was built for, with real OpenJDK 17s of two architectures
(Linux): the machine's x86-64 one and Debian's arm64 one that scripts/setup unpacks. The
x86-64 build refuses the arm64 library and the aarch64 build (run emulated) the x86-64
one, naming both; discovery passes over a home of the other architecture, and
tovir-check says why."""
import json
import os
import platform
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, TARGET, run_check

OTHER_HOME = Path(os.environ.get("TOVIR_OTHER_ARCH_JAVA_HOME", "/nonexistent"))
pytestmark = [
    pytest.mark.skipif(IS_WINDOWS or "TOVIR_JAVA_CLASSES" not in os.environ, reason="the real JVMs run on Linux"),
    pytest.mark.skipif(not (OTHER_HOME / "lib" / "server" / "libjvm.so").is_file(),
                       reason="no JVM of the other architecture (scripts/setup unpacks the arm64 one)"),
    pytest.mark.aarch64("the JVM of its own architecture is the arm64 one, the x86-64 one is foreign"),
]

CLASSES = os.environ.get("TOVIR_JAVA_CLASSES", "")
OWN, OTHER = ("ARM", "x86") if TARGET == "linux-aarch64" else ("x86", "ARM")
OS_ARCH = "aarch64" if TARGET == "linux-aarch64" else "amd64"


def test_a_libjvm_of_the_other_processor_is_refused_naming_both(app):
    library = OTHER_HOME / "lib" / "server" / "libjvm.so"
    app.write_lap(f"tovir.jvm.path={library}\ntovir.main.class=tovir.test.Report\ntovir.error.show.detail=true\n")
    result = app.run()
    assert result.status == 1
    assert result.dialog_text == (f"Error in Java launcher. The JVM library {library} is for {OTHER}, this launcher "
                                  f"is for {OWN}: use a JVM built for {OWN}.")


def lap_by_discovery():
    return (f"tovir.main.class=tovir.test.Report\n-Djava.class.path={CLASSES}\ntovir.min.java.version=17\n"
            "tovir.max.java.version=17.99\ntovir.error.show.detail=true\n-Dfound=${FOUND_JAVA_HOME}\n")


def test_discovery_passes_over_a_java_home_of_the_other_processor_for_one_of_its_own(app, tmp_path):
    app.write_lap(lap_by_discovery())
    result = app.run(env={"JAVA_HOME": str(OTHER_HOME), "PATH": "/nonexistent", "HOME": str(tmp_path)})
    assert result.status == 0, result.stderr
    properties = json.loads(result.stdout)["properties"]
    assert properties["os.arch"] == OS_ARCH
    assert properties["found"] != str(OTHER_HOME)
    if TARGET == "linux-aarch64":
        # Debian's arm64 package, found among the JVM folders by its name.
        assert properties["found"] == "/usr/lib/jvm/java-17-openjdk-arm64"


def test_check_says_why_a_java_home_of_the_other_processor_is_not_acceptable(app, tmp_path):
    app.write_lap(f"tovir.main.class=tovir.test.Report\n-Djava.class.path={CLASSES}\ntovir.jvm.search=all\n")
    checked = run_check(["--json", app.exe_path], env={"JAVA_HOME": str(OTHER_HOME), "PATH": "/nonexistent",
                                                       "HOME": str(tmp_path)})
    assert checked.status == 0, checked.stderr
    library = OTHER_HOME / "lib" / "server" / "libjvm.so"
    [foreign] = [c for c in checked.json()["jvms"]["candidates"] if c["home"] == str(OTHER_HOME)]
    assert foreign["library"] == str(library)
    assert (foreign["fitsWidth"], foreign["acceptable"]) == (False, False)
    assert foreign["verdict"] == (f"The JVM library {library} is for {OTHER}, this launcher is for {OWN}: "
                                    f"use a JVM built for {OWN}.")
    chosen = checked.json()["jvms"]["candidates"][checked.json()["jvms"]["chosen"]["index"]]
    assert chosen["fitsWidth"] and chosen["home"] != str(OTHER_HOME)
