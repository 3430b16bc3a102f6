"""Launches the Java programs of tests/java with the machine's real JVM (Linux) and
checks what they received."""
import json
import os
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, user_options_property

pytestmark = pytest.mark.skipif(IS_WINDOWS or "TOVIR_JAVA_CLASSES" not in os.environ,
                                reason="the real JVM runs on Linux")

CLASSES = os.environ.get("TOVIR_JAVA_CLASSES", "")
LIBJVM = Path(os.environ.get("TOVIR_JAVA_HOME", "/nonexistent")) / "lib" / "server" / "libjvm.so"


def lap(main_class, *lines, class_path=True):
    head = [f"tovir.jvm.path={LIBJVM}", f"tovir.main.class={main_class}", "tovir.error.show.detail=true"]
    if class_path:
        head.append(f"-Djava.class.path={CLASSES}")
    return "\n".join(head + list(lines)) + "\n"


def report(app, *lines, args=(), env=None, class_path=True):
    # The .lap is read one byte a character: non-ASCII text in it is Latin-1 here.
    app.write_lap(lap("tovir.test.Report", *lines, class_path=class_path))
    result = app.run(list(args), env=env)
    assert result.status == 0, result.stderr
    return json.loads(result.stdout)


@pytest.mark.aarch64("a real launch by the aarch64 build with the arm64 JVM")
def test_arguments_from_command_line_then_configured_ones_without_empty_ones(app):
    got = report(app, "tovir.main.argument=conf one", "tovir.main.argument=", "tovir.main.argument=last",
                 args=["a", "", "\u0436\u20ac\U0001F600", "b c"])
    assert got["args"] == ["a", "", "\u0436\u20ac\U0001F600", "b c", "conf one", "last"]


def test_no_arguments_give_an_empty_array(app):
    assert report(app)["args"] == []


def test_options_reach_the_vm_in_order(app, tmp_path):
    got = report(app, "-Dfirst=1", "tovir.sysprop.process.id=true", "-Dsecond=\u00e9",
                 "tovir.memory.max.lower.limit=65536", "tovir.memory.init.lower.limit=32768",
                 f"tovir.library.path.dir={tmp_path}/native", "-Dthird=3")
    pid = got["pid"]
    configured = [a for a in got["inputArguments"] if a.startswith(("-Dfirst", "-Dsecond", "-Dthird", "-Dprocess"))]
    assert sorted(configured) == sorted(["-Dfirst=1", f"-Dprocess.id={pid}", "-Dsecond=\u00e9", "-Dthird=3"])
    assert [a for a in configured if a != f"-Dprocess.id={pid}"] == ["-Dfirst=1", "-Dsecond=\u00e9", "-Dthird=3"]
    # Heap options come after every configured one, then the user's options file and the
    # library path, without an
    # empty element (the JVM would read it as the current folder), and nothing else
    # (sun.java.command is not among the JVM's input arguments).
    assert got["inputArguments"][len(configured):] == ["-Xmx65536k", "-Xms32768k", user_options_property(),
                                                       f"-Djava.library.path={tmp_path}/native"]
    assert got["properties"]["process.id"] == str(pid)
    assert got["properties"]["second"] == "\u00e9"
    assert got["properties"]["java.library.path"] == f"{tmp_path}/native"


def test_process_id_is_the_launchers_own(app):
    got = report(app, "tovir.sysprop.process.id=yes")
    assert got["properties"]["process.id"] == str(got["pid"])
    assert "process.id" not in report(app, "tovir.sysprop.process.id=no")["properties"]


@pytest.fixture
def jars(tmp_path):
    """A jars folder holding the test classes as c.jar, a.jar and b.jar, and a folder old.jar."""
    import zipfile
    folder = tmp_path / "lib"
    (folder / "old.jar").mkdir(parents=True)
    for name in ("c.jar", "a.jar", "b.jar"):
        with zipfile.ZipFile(folder / name, "w") as jar:
            for path in Path(CLASSES).rglob("*.class"):
                jar.write(path, path.relative_to(CLASSES).as_posix())
    return folder


def test_class_path_from_a_jars_folder_in_name_order(app, jars):
    got = report(app, f"tovir.classpath.jars.dir={jars}", class_path=False)
    assert got["properties"]["java.class.path"] == f"{jars}/a.jar:{jars}/b.jar:{jars}/c.jar"


def test_user_class_path_is_extended_in_place(app, jars):
    got = report(app, f"tovir.classpath.jars.dir={jars}/")
    assert got["properties"]["java.class.path"] == f"{CLASSES}:{jars}/a.jar:{jars}/b.jar:{jars}/c.jar"


@pytest.mark.aarch64("heap sizes from the physical memory as the aarch64 build reads it")
@pytest.mark.parametrize("lines, xmx, xms", [
    (["tovir.memory.max.total.percent=1000", "tovir.memory.max.upper.limit=131072"], "-Xmx131072k", None),
    (["tovir.memory.max.available.percent=50%", "tovir.memory.max.upper.limit=98304",
      "tovir.memory.init.total.percent=90", "tovir.memory.init.upper.limit=200000"], "-Xmx98304k", "-Xms98304k"),
    (["tovir.memory.max.lower.limit=80000", "tovir.memory.check.limits=true"], "-Xmx80000k", None),
    (["tovir.memory.init.total.percent=10"], None, None),
])
def test_heap_options_as_the_vm_sees_them(app, lines, xmx, xms):
    heap = [a for a in report(app, *lines)["inputArguments"] if a.startswith(("-Xmx", "-Xms"))]
    assert heap == [o for o in (xmx, xms) if o]


@pytest.mark.aarch64("heap sizes from the physical memory as the aarch64 build reads it")
def test_heap_from_a_percentage_of_total_memory(app):
    total_kb = next(int(line.split()[1]) for line in Path("/proc/meminfo").read_text().splitlines()
                    if line.startswith("MemTotal:"))
    heap = [a for a in report(app, "tovir.memory.max.total.percent=12.5")["inputArguments"] if a.startswith("-Xm")]
    assert heap == [f"-Xmx{int(total_kb * 12.5 / 100)}k"]


@pytest.mark.aarch64("JNI failures and an exception out of main with the arm64 JVM")
@pytest.mark.parametrize("main_class, lines, message, trace", [
    ("tovir.test.Report", ["-XX:+NoSuchOptionAnywhere"], "Cannot create Java VM.", None),
    # HotSpot's FindClass always raises for a missing class, so the pending-exception
    # test answers first; "Cannot find main Java class" needs a VM that returns null
    # quietly (the stub JVM's suite shows it).
    ("tovir.test.Missing", [], "Error occurred while attempting to find Java class tovir/test/Missing",
     "NoClassDefFoundError"),
    ("tovir.test.NoMain", [], "Error occurred while getting main method in Java class tovir/test/NoMain",
     "NoSuchMethodError"),
    ("tovir.test.Throws", [], "Error occured while calling main method in Java class tovir/test/Throws",
     "java.lang.IllegalStateException: thrown by main"),
])
def test_failures_show_their_message_and_exit_one(app, main_class, lines, message, trace):
    app.write_lap(lap(main_class, *lines))
    result = app.run()
    assert result.status == 1
    assert result.dialog_text == "Error in Java launcher. " + message
    if trace:
        assert trace in result.stderr


@pytest.mark.aarch64("System.exit and the exit status with the arm64 JVM")
def test_system_exit_status_is_the_process_status_after_the_shutdown_hooks(app):
    app.write_lap(lap("tovir.test.Exit7"))
    result = app.run()
    assert result.status == 7
    assert result.stdout == "exiting with 7\nshutdown hook ran\n"
    assert result.dialogs == []


def test_launch_waits_for_non_daemon_threads(app):
    app.write_lap(lap("tovir.test.Linger"))
    result = app.run()
    assert result.status == 0, result.stderr
    assert result.stdout == "main returned\nworker ended\n"


def test_debug_records_come_before_the_vm_is_loaded(app, tmp_path):
    debug = tmp_path / "debug.txt"
    app.write_lap(lap("tovir.test.Report", f"tovir.debug.file={debug}", "-XX:+NoSuchOptionAnywhere"))
    result = app.run()
    assert result.status == 1
    records = debug.read_text().splitlines()
    assert records[0].startswith("The chosen JVM: ") and str(LIBJVM) in records[0]
    assert records[1].startswith("The properties chosen: ")
    assert "-XX:+NoSuchOptionAnywhere" in records[1]
