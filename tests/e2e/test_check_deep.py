"""tovir-check --deep tells the VM's own reason when the launch fails after the VM was
created: the outcome is the launcher's text exactly, and the VM's words stand apart in
the report (text and JSON vmMessages). Linux only: the reasons are the real VM's (the
stub JVM finds every class and has no class files to refuse)."""
import os
import shutil
import subprocess
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, run_check

pytestmark = pytest.mark.skipif(IS_WINDOWS, reason="the reasons are those of the real OpenJDK 17")

JAVA_17 = ["tovir.min.java.version=17", "tovir.max.java.version=17.99"]
TEMURIN_25 = Path("/usr/lib/jvm/temurin-25-jdk-amd64")


def newer_class(tmp_path):
    """A class compiled for Java 25, which Java 17 refuses to load."""
    javac = TEMURIN_25 / "bin" / "javac"
    if not javac.exists():
        pytest.skip(f"no Java 25 compiler at {javac}")
    source = tmp_path / "src" / "tovir" / "test" / "Newer.java"
    source.parent.mkdir(parents=True)
    source.write_text("package tovir.test;\npublic class Newer { public static void main(String[] a) {} }\n")
    classes = tmp_path / "newer"
    subprocess.run([str(javac), "--release", "25", "-d", str(classes), str(source)], check=True)
    return str(classes)


# case: (main class, class path or a function of tmp_path that makes one, the words of the
# VM's reason, what --deep found, what the plain check already knows without a VM)
CASES = {
    "no main method": ("tovir.test.NoMain", None,
                       ["java.lang.NoSuchMethodError", "main"], (True, True, False), None),
    "an exception in the static initialiser": ("tovir.test.BadInit", None,
                                               ["java.lang.ExceptionInInitializerError",
                                                "Caused by: java.lang.IllegalStateException: BadInit refuses to start"],
                                               (True, False, False), None),
    "a class file of a later Java": ("tovir.test.Newer", newer_class,
                                     ["java.lang.UnsupportedClassVersionError", "class file version 69.0",
                                      "up to 61.0"], (True, False, False),
                                     "tovir.test.Newer is compiled for Java 25 (class file version 69)"),
}


@pytest.mark.parametrize("main, class_path, reason, found, known", CASES.values(), ids=CASES.keys())
def test_deep_check_shows_the_vms_reason(make_app, tmp_path, main, class_path, reason, found, known):
    if "TOVIR_JAVA_CLASSES" not in os.environ:
        pytest.skip("the Java test programs were not built")
    classes = class_path(tmp_path) if class_path else os.environ["TOVIR_JAVA_CLASSES"]
    app = make_app()
    app.write_lap("\n".join([f"tovir.main.class={main}", *JAVA_17, f"-Djava.class.path={classes}"]) + "\n")
    launched = app.run()
    assert launched.status == 1, launched.stderr
    plain = run_check(["--json", str(app.exe)], cwd=app.root)
    if known:
        # The class file's version is read without a VM.
        assert plain.status == 1 and plain.json()["outcome"]["failure"] == launched.dialog_text
        assert plain.json()["outcome"]["reason"].startswith(known)
    else:
        # Without a VM the class is there: only the VM can tell.
        assert plain.status == 0 and "--deep" in plain.json()["outcome"]["onlyTheVmKnows"]

    checked = run_check(["--json", "--deep", str(app.exe)], cwd=app.root)
    assert checked.status == 1, checked.stderr
    report = checked.json()
    assert report["outcome"]["failure"] == launched.dialog_text
    deep = report["deep"]
    assert (deep["vmCreated"], deep["mainClassFound"], deep["mainMethodFound"]) == found
    for words in reason:
        assert words in deep["vmMessages"], deep["vmMessages"]
        # The launcher shows its own words, not the VM's reason.
        assert words not in report["outcome"]["failure"]

    text = run_check(["--deep", str(app.exe)], cwd=app.root).text
    deep_section = text[text.index("\nDeep check\n"):text.index("\nOutcome\n")]
    assert "  VM messages:\n    " in deep_section
    for words in reason:
        assert words in deep_section, deep_section
    assert f"the launcher would fail and show:\n    {launched.dialog_text}\n" in text
