"""A Java program cannot tell tovir from java (Linux, the real JVM): its input arguments
(as the program, jps and jcmd see them) and restarting itself with them, main's thread and
its stack, an exception out of main, the Java 25 main forms, a working folder that is
gone, JNI use under -Xcheck:jni. Each case runs the same program through java too."""
import json
import os
import subprocess
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, target_command, user_options_property

pytestmark = pytest.mark.skipif(IS_WINDOWS or "TOVIR_JAVA_CLASSES" not in os.environ,
                                reason="the real JVM runs on Linux")

CLASSES = os.environ.get("TOVIR_JAVA_CLASSES", "")
JAVA_HOME = Path(os.environ.get("TOVIR_JAVA_HOME", "/nonexistent"))
JAVA25_HOME = Path("/usr/lib/jvm/temurin-25-jdk-amd64")
CLASSES25 = str(Path(CLASSES).parent / "classes25")


def lap(home, main_class, classes, *lines):
    return "\n".join([f"tovir.jvm.path={home / 'lib' / 'server' / 'libjvm.so'}", f"tovir.main.class={main_class}",
                      "tovir.error.show.detail=true", f"-Djava.class.path={classes}", *lines]) + "\n"


def both(app, main_class, *options, home=JAVA_HOME, classes=CLASSES, args=()):
    """The program through tovir and through java, with the same options."""
    app.write_lap(lap(home, main_class, classes, *options))
    tovir = app.run(list(args))
    java = subprocess.run(target_command(home / "bin" / "java", *options, "-cp", classes, main_class, *args),
                          capture_output=True, text=True, timeout=120)
    return tovir, java


@pytest.mark.aarch64("main's thread and its stack size on aarch64")
def test_xss_sizes_mains_stack_as_with_java(app):
    tovir, java = both(app, "tovir.test.Recurse", "-Xss64m")
    assert tovir.status == 0 and java.returncode == 0, tovir.stderr
    # main ran on a thread of 64 MB: about as deep as java's, far deeper than 8 MB allow.
    assert int(tovir.stdout) >= 0.5 * int(java.stdout), (tovir.stdout, java.stdout)


@pytest.mark.aarch64("an exception out of main with the arm64 JVM")
def test_exception_out_of_main_reaches_the_uncaught_handler_then_threads_and_hooks_finish(app):
    tovir, java = both(app, "tovir.test.UncaughtHandler")
    expected = ["handler: main out of main", "worker done", "hook ran"]
    assert java.stdout.splitlines() == expected and java.returncode == 1
    assert tovir.stdout.splitlines() == expected
    assert tovir.status == 1
    assert tovir.stderr.endswith("Error occured while calling main method in Java class tovir/test/UncaughtHandler\n")


def test_exception_out_of_main_without_a_handler_is_printed_as_before(app):
    tovir, _ = both(app, "tovir.test.Throws")
    assert tovir.status == 1
    assert 'Exception in thread "main"' in tovir.stderr


def test_input_arguments_are_exactly_the_plans_options_as_with_java(app):
    tovir, java = both(app, "tovir.test.Report", "-Xmx64m", "-Dtovir.seen=1")
    assert tovir.status == 0 and java.returncode == 0, tovir.stderr
    seen = json.loads(tovir.stdout)["inputArguments"]
    # The launcher adds only the path of the user's options file.
    assert json.loads(java.stdout)["inputArguments"] == ["-Xmx64m", "-Dtovir.seen=1"]
    assert seen == ["-Xmx64m", "-Dtovir.seen=1", user_options_property()]


def test_jps_and_jcmd_show_exactly_the_plans_options(app):
    app.write_lap(lap(JAVA_HOME, "tovir.test.CtrlWait", CLASSES, "-Xmx64m", "-Dtovir.seen=1"))
    program = app.start()
    try:
        assert program.wait_for("waiting\n"), program.text("stderr")
        tool = {name: str(JAVA_HOME / "bin" / name) for name in ("jps", "jcmd")}
        jps = subprocess.run([tool["jps"], "-lvm"], capture_output=True, text=True, timeout=60).stdout
        assert f"{program.pid} tovir.test.CtrlWait -Xmx64m -Dtovir.seen=1 {user_options_property()}" \
            in jps.splitlines(), jps
        jcmd = subprocess.run([tool["jcmd"], str(program.pid), "VM.command_line"], capture_output=True, text=True,
                              timeout=60).stdout
        lines = [line.rstrip() for line in jcmd.splitlines()]
        assert f"jvm_args: -Xmx64m -Dtovir.seen=1 {user_options_property()}" in lines, jcmd
        assert "java_command: tovir.test.CtrlWait" in lines, jcmd
        assert program.finish(b"\n") == 0
    finally:
        program.kill()


def test_self_restart_with_the_input_arguments_works(app):
    tovir, java = both(app, "tovir.test.SelfRestart", "-Xmx64m")
    assert java.stdout == "restarted\n"
    assert tovir.stdout == "restarted\n", tovir.stderr
    assert tovir.status == 0


def test_no_jni_warning_for_many_arguments(app):
    app.write_lap(lap(JAVA_HOME, "tovir.test.Hello", CLASSES, "-Xcheck:jni"))
    result = app.run([f"argument{i}" for i in range(40)])
    assert result.status == 0, result.stderr
    assert "WARNING" not in result.stdout + result.stderr


def test_callers_folder_gone_fails_as_java_does(app, tmp_path):
    gone = tmp_path / "gone"
    gone.mkdir()
    app.write_lap(lap(JAVA_HOME, "tovir.test.Hello", CLASSES, "tovir.working.dir=caller"))
    # The shell enters the folder, which is removed before tovir starts.
    script = f'cd "{gone}" && rmdir "{gone}" && exec "{app.exe}"'
    result = subprocess.run(["sh", "-c", script], capture_output=True, text=True, timeout=120)
    assert result.returncode == 1
    assert result.stderr.endswith("Could not determine current working directory.\n"), result.stderr
    java = subprocess.run(["sh", "-c", f'mkdir "{gone}" && cd "{gone}" && rmdir "{gone}" && '
                                       f'exec "{JAVA_HOME}/bin/java" -cp {CLASSES} tovir.test.Hello'],
                          capture_output=True, text=True, timeout=120)
    assert "Could not determine current working directory" in java.stdout + java.stderr


def test_app_working_folder_is_not_affected_by_a_gone_caller_folder(app, tmp_path):
    gone = tmp_path / "gone"
    gone.mkdir()
    app.write_lap(lap(JAVA_HOME, "tovir.test.Hello", CLASSES, "tovir.working.dir=app"))
    result = subprocess.run(["sh", "-c", f'cd "{gone}" && rmdir "{gone}" && exec "{app.exe}"'],
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr


needs_java25 = pytest.mark.skipif(not (JAVA25_HOME / "bin" / "java").exists() or not Path(CLASSES25).is_dir(),
                                  reason="no Temurin 25 on this machine")

# Each form and each refusal, as java 25 prints it; the launcher's message is java's
# words on one line.
JEP512_CASES = [
    ("InstanceMain", 0, "instance main() on main"),
    ("StaticNoArguments", 0, "static main()"),
    ("InstanceWithArguments", 0, "instance main(String[]) a,b"),
    ("Precedence", 0, "instance main(String[])"),
    ("PublicStaticFirst", 0, "public static main(String[])"),
    ("PrivateConstructor", 1, "Error: no non-private zero argument constructor found in class "
                              "tovir.test25.PrivateConstructor remove private from existing constructor or define as: "
                              "public tovir.test25.PrivateConstructor()"),
    ("NoMainAtAll", 1, "Error: Main method not found in class tovir.test25.NoMainAtAll, please define the main "
                       "method as: public static void main(String[] args) or a JavaFX application class must extend "
                       "javafx.application.Application"),
    ("AbstractMain", 1, "Error: abstract class tovir.test25.AbstractMain can not be instantiated please use a concrete "
                        "class"),
    ("Outer$Inner", 1, "Error: non-static inner class tovir.test25.Outer$Inner constructor can not be invoked make "
                       "inner class static or move inner class out to separate source file"),
]


@needs_java25
@pytest.mark.parametrize("name,status,words", JEP512_CASES, ids=[c[0] for c in JEP512_CASES])
def test_java25_main_forms_as_java_25(app, name, status, words):
    tovir, java = both(app, f"tovir.test25.{name}", home=JAVA25_HOME, classes=CLASSES25, args=["a", "b"])
    assert java.returncode == status
    assert " ".join((java.stdout + java.stderr).split()) == words
    assert tovir.status == status, tovir.stderr
    if status == 0:
        assert tovir.stdout.strip() == words
    else:
        assert tovir.stderr.endswith(" " + words + "\n"), tovir.stderr


@needs_java25
def test_constructor_exception_is_mains_as_with_java_25(app):
    tovir, java = both(app, "tovir.test25.ThrowingConstructor", home=JAVA25_HOME, classes=CLASSES25)
    assert java.returncode == 1 and tovir.status == 1
    assert "IllegalStateException: constructor fails" in tovir.stderr


def test_java17_keeps_static_main_only(app):
    # Compiled for 17, a class with only an instance main cannot exist; the old rule
    # shows on a class without main.
    app.write_lap(lap(JAVA_HOME, "tovir.test.NoMain", CLASSES))
    result = app.run()
    assert result.status == 1
    assert result.stderr.endswith("Error occurred while getting main method in Java class tovir/test/NoMain\n"), \
        result.stderr
