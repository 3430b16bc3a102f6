"""What real command-line and desktop programs need from the launcher: the working
folder, the class path and library path, arguments, options from the environment, an
exception out of main, console events that cannot be delivered, text encodings, and a
Linux executable that needs only glibc. Java programs of tests/java run on the
machine's JVM (Linux); what is the launcher's own is also shown against the stub JVM
on every target, Wine included.
"""
# FOR THE LEAD: these tests were written before the behaviour they describe is built
# (tovir.working.dir, tovir.main.leading.argument, tovir.jvm.options.env,
# sun.java.command, the orderly end after an exception, the default action for events,
# UTF-8 and byte-order-mark reading, modified UTF-8 for FindClass, short names, static
# C++ runtime). Most of them fail until it is; none is skipped for that reason. The
# failure texts they expect are exact:
#   "The value of tovir.working.dir on line " <line> " must be app or caller."
#   "Unterminated quote in environment variable " <NAME>
#   "This path has characters outside the system code page and no short name, so it
#    cannot be passed to the JVM: " <path>                               (one line)
import json
import os
import re
import shutil
import signal
import subprocess
import zipfile
from pathlib import Path

import pytest

from test_console import lines_after, signals_not_ignored, started, transcript_hex, wait_for_transcript  # noqa: F401
from test_launch_stub import read_transcript
from tovir_harness import IS_WINDOWS, native_path, skip_under_asan, user_options_property, wine

SEP = "\\" if IS_WINDOWS else "/"
LIST = ";" if IS_WINDOWS else ":"
STUB_LIBRARY = Path("bin", "server", "jvm.dll") if IS_WINDOWS else Path("lib", "server", "libjvm.so")
CLASSES = os.environ.get("TOVIR_JAVA_CLASSES", "")
JAVA_HOME = Path(os.environ.get("TOVIR_JAVA_HOME", "/nonexistent"))
LIBJVM = JAVA_HOME / "lib" / "server" / "libjvm.so"
DETAIL = "Error in Java launcher. "
MAIN_FAILED = "Error occured while calling main method in Java class "

needs_real_jvm = pytest.mark.skipif(IS_WINDOWS or not CLASSES, reason="runs Java programs on the machine's JVM")
needs_stub = pytest.mark.skipif("TOVIR_STUBJVM" not in os.environ, reason="the stub JVM was not built")
linux_only = pytest.mark.skipif(IS_WINDOWS, reason="a fact of the Linux executable")
windows_only = pytest.mark.skipif(not IS_WINDOWS, reason="the ANSI code page is a Windows matter")


def narrow(text):
    """Option text as the VM receives it: the ANSI code page (1252 under Wine), UTF-8 on Linux."""
    return text.encode("cp1252" if IS_WINDOWS else "utf-8")


def modified_utf8(text):
    """The JVM's own encoding of names: a character beyond U+FFFF as its two surrogates,
    each encoded on its own."""
    units = "".join(c if ord(c) < 0x10000 else
                    chr(0xD800 + ((ord(c) - 0x10000) >> 10)) + chr(0xDC00 + ((ord(c) - 0x10000) & 0x3FF))
                    for c in text)
    return units.encode("utf-8", "surrogatepass")


def jar_of_test_classes(path):
    """Every test class in one jar: a jar holds names in UTF-8 whatever the locale."""
    path.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(path, "w") as jar:
        for item in Path(CLASSES).rglob("*.class"):
            jar.write(item, item.relative_to(CLASSES).as_posix())
    return path


def java_lap(main_class, *lines, jvm=f"tovir.jvm.path={LIBJVM}"):
    return "\n".join([jvm, f"tovir.main.class={main_class}", "tovir.error.show.detail=true", *lines]) + "\n"


def run_json(app, args=(), env=None, cwd=None):
    result = app.run(list(args), env=env, cwd=cwd)
    assert result.status == 0, result.stderr
    assert result.dialogs == []
    return json.loads(result.stdout)


@pytest.fixture
def stub(tmp_path, stub_home):
    """stub(app, lines, args, env, cwd, jvm_line) runs the app against the stub JVM; gives
    (result, transcript events). Without jvm_line the stub is named by tovir.jvm.path."""
    transcript = tmp_path / "transcript.txt"

    def run(app, lines=(), args=(), env=None, cwd=None, jvm_line=None):
        head = [jvm_line or f"tovir.jvm.path={native_path(stub_home / STUB_LIBRARY)}",
                "tovir.main.class=com.example.App", "tovir.error.show.detail=true"]
        app.write_lap("\n".join(head + list(lines)) + "\n")
        transcript.unlink(missing_ok=True)
        result = app.run(list(args), env={"TOVIR_STUB_TRANSCRIPT": native_path(transcript), **(env or {})},
                         cwd=cwd)
        return result, read_transcript(transcript)

    return run


# The invocation hooks through which the launcher watches the VM's creation: they
# follow every option, and are no option of the program's.
HOOKS = (b"vfprintf", b"exit", b"abort")


def options_of(events):
    return [event[1] for event in events if event[0] == "option" and event[1] not in HOOKS]


def main_arguments(events):
    return [event[2] for event in events if event[0] == "SetObjectArrayElement"]


# --- the working folder and the paths the launcher builds ------------------------------

@pytest.fixture
def tool(make_app, tmp_path):
    """A command-line program (ReadFile) installed with its jars in lib and a native
    folder, and a folder of the user's, each holding its own s.txt. Gives (app, work)."""
    app = make_app()
    jar_of_test_classes(app.root / "lib" / "a.jar")
    zipfile.ZipFile(app.root / "lib" / "b.jar", "w").close()
    (app.root / "native").mkdir()
    (app.root / "s.txt").write_text("from the application folder\n")
    work = tmp_path / "work"
    work.mkdir()
    (work / "s.txt").write_text("from the caller's folder\n")
    return app, work


def tool_lap(*lines):
    return java_lap("tovir.test.ReadFile", "tovir.classpath.jars.dir=lib", "tovir.library.path.dir=native", *lines)


@needs_real_jvm
def test_caller_working_folder_opens_the_users_relative_file_with_absolute_class_path(tool):
    app, work = tool
    app.write_lap(tool_lap("tovir.working.dir=caller"))
    got = run_json(app, ["s.txt"], cwd=work)
    work, home = work.resolve(), app.root.resolve()
    assert got["content"] == "from the caller's folder\n"
    assert got["exists"] is True
    assert got["absolutePath"] == f"{work}/s.txt"
    assert (got["userDir"], got["workingFolder"]) == (str(work), f"{work}/.")
    # Relative launcher paths still mean the application folder, now made absolute.
    assert got["classPath"] == f"{home}/lib/a.jar:{home}/lib/b.jar"
    assert got["libraryPath"] == f"{home}/native"


@needs_real_jvm
@pytest.mark.parametrize("lines", [[], ["tovir.working.dir=app"]], ids=["default", "app"])
def test_app_working_folder_is_the_application_folder_and_paths_have_no_empty_element(tool, lines):
    app, work = tool
    app.write_lap(tool_lap(*lines))
    got = run_json(app, ["s.txt"], cwd=work)
    home = app.root.resolve()
    assert got["content"] == "from the application folder\n"
    assert (got["userDir"], got["workingFolder"]) == (str(home), f"{home}/.")
    # An empty element would be the current folder: no element may be empty, and
    # each one names the application's own jar or folder.
    assert [home / element for element in got["classPath"].split(":")] == [home / "lib/a.jar", home / "lib/b.jar"]
    assert [home / element for element in got["libraryPath"].split(":")] == [home / "native"]


@needs_real_jvm
@pytest.mark.parametrize("jvm", ["tovir.java.home.path=jre", "tovir.jvm.path=jre/lib/server/libjvm.so"])
def test_caller_working_folder_finds_the_jvm_and_debug_file_in_the_application_folder(app, tmp_path, jvm):
    (app.root / "jre").symlink_to(JAVA_HOME)
    work = tmp_path / "work"
    work.mkdir()
    app.write_lap(java_lap("tovir.test.Report", f"-Djava.class.path={CLASSES}", "tovir.working.dir=caller",
                           "tovir.debug.file=debug.txt", jvm=jvm))
    got = run_json(app, cwd=work)
    assert got["properties"]["user.dir"] == str(work.resolve())
    assert Path(got["properties"]["java.home"]).resolve() == JAVA_HOME.resolve()
    assert (app.root / "debug.txt").exists()
    assert not (work / "debug.txt").exists()


@needs_stub
@pytest.mark.parametrize("jvm_line", [
    "tovir.java.home.path=jre",
    # No Java home: the splash library is found from the JVM library's own folder.
    f"tovir.jvm.path=jre{SEP}{SEP.join(STUB_LIBRARY.parts)}",
])
def test_caller_working_folder_makes_relative_launcher_paths_absolute_in_the_application_folder(
        app, stub, tmp_path, jvm_line):
    shutil.copytree(Path(os.environ["TOVIR_STUBJVM"]).parents[2], app.root / "jre")
    (app.root / "lib").mkdir()
    for name in ("b.jar", "a.jar"):
        (app.root / "lib" / name).write_bytes(b"")
    work = tmp_path / "work"
    work.mkdir()
    result, events = stub(app, ["tovir.working.dir=caller", "tovir.classpath.jars.dir=lib",
                                "tovir.library.path.dir=native", "tovir.splash=splash.png",
                                "tovir.debug.file=debug.txt"], cwd=work, jvm_line=jvm_line)
    assert result.status == 0, result.dialog_text or result.stderr
    home = native_path(app.root)
    options = options_of(events)
    assert narrow(f"-Djava.class.path={home}{SEP}lib{SEP}a.jar{LIST}{home}{SEP}lib{SEP}b.jar") in options
    assert narrow(f"-Djava.library.path={home}{SEP}native") in options
    splash_files = [event[1] for event in events if event[0] == "SplashLoadFile"]
    assert splash_files == [narrow(f"{home}{SEP}splash.png").hex()]
    assert (app.root / "debug.txt").exists()
    assert not (work / "debug.txt").exists()


@needs_stub
def test_with_caller_working_folder_an_empty_path_stays_ignored(app, stub, stub_home, tmp_path):
    # Made absolute, an empty path would name the application folder, which exists.
    result, events = stub(app, ["tovir.working.dir=caller", "tovir.jvm.path=${env.TOVIR_TEST_UNSET}"], cwd=tmp_path,
                          jvm_line=f"tovir.java.home.path={native_path(stub_home)}")
    assert result.status == 0, result.dialog_text or result.stderr
    assert "JNI_CreateJavaVM" in [event[0] for event in events]


@needs_stub
def test_default_working_folder_keeps_relative_paths_without_an_empty_element(app, stub):
    (app.root / "lib").mkdir()
    for name in ("b.jar", "a.jar"):
        (app.root / "lib" / name).write_bytes(b"")
    result, events = stub(app, ["tovir.classpath.jars.dir=lib", "tovir.library.path.dir=native",
                                "tovir.library.path.dir=more"])
    assert result.status == 0, result.stderr
    options = options_of(events)
    assert narrow(f"-Djava.class.path=lib{SEP}a.jar{LIST}lib{SEP}b.jar") in options
    assert narrow(f"-Djava.library.path=native{LIST}more") in options


@needs_stub
@pytest.mark.parametrize("value", ["here", "callers"])
def test_a_working_folder_other_than_app_or_caller_fails_naming_the_line(app, stub, value):
    result, events = stub(app, ["# the user's folder, please", "", f"tovir.working.dir={value}"])
    assert result.status == 1
    assert result.dialog_text == DETAIL + "The value of tovir.working.dir on line 6 must be app or caller."
    assert events == []


# --- arguments -------------------------------------------------------------------------

LEADING_LINES = ["tovir.main.leading.argument=--home=${SELF_HOME}",  # applied in a later pass, still first
                 "tovir.main.leading.argument=--main", "tovir.main.leading.argument=com.example.Tool",
                 "tovir.main.leading.argument=", "tovir.main.argument=conf", "tovir.main.argument="]


def expected_arguments(home, command_line):
    return [f"--home={home}", "--main", "com.example.Tool", "", *command_line, "conf"]


@needs_real_jvm
def test_empty_and_leading_arguments_arrive_in_place_and_sun_java_command_names_the_program(app):
    app.write_lap(java_lap("tovir.test.Report", f"-Djava.class.path={CLASSES}", *LEADING_LINES))
    command_line = ["-user", "sa", "-password", "", "b c"]
    got = run_json(app, command_line)
    expected = expected_arguments(app.root.resolve(), command_line)
    assert got["args"] == expected
    assert got["properties"]["sun.java.command"] == " ".join(["tovir.test.Report", *expected])


@needs_stub
def test_arguments_leading_then_command_line_then_configured_with_empty_ones_kept(app, stub):
    command_line = ["a", "", "b"]
    result, events = stub(app, LEADING_LINES, args=command_line)
    assert result.status == 0, result.stderr
    expected = expected_arguments(native_path(app.root), command_line)
    assert ("NewObjectArray", f"{len(expected)} java/lang/String") in events
    assert main_arguments(events) == expected
    java_command = [o for o in options_of(events) if o.startswith(b"-Dsun.java.command=")]
    assert java_command == [narrow("-Dsun.java.command=" + " ".join(["com.example.App", *expected]))]


@needs_stub
def test_no_arguments_give_sun_java_command_the_class_alone(app, stub):
    result, events = stub(app)
    assert result.status == 0, result.stderr
    assert [o for o in options_of(events) if o.startswith(b"-Dsun.java.")] == [b"-Dsun.java.command=com.example.App"]


ENV_OPTIONS = {"TOVIR_TEST_OPTS": "-Xmx96m  \"-Dtitle=My App\"\t-Dwho='the environment'\n",
               "TOVIR_TEST_MORE_OPTS": "-Dquote=\\\"x\\\" -Dempty=\"\""}
ENV_SPLIT = ["-Xmx96m", "-Dtitle=My App", "-Dwho=the environment", "-Dquote=\"x\"", "-Dempty="]
ENV_LINES = ["-Dwho=the file", "tovir.jvm.options.env=TOVIR_TEST_OPTS", "tovir.memory.max.lower.limit=65536",
             "tovir.library.path.dir=native", "tovir.jvm.options.env=TOVIR_TEST_MORE_OPTS", "-Dlast.line=1"]


@needs_real_jvm
def test_options_from_environment_variables_arrive_split_and_last_so_they_win(app):
    app.write_lap(java_lap("tovir.test.Report", f"-Djava.class.path={CLASSES}", *ENV_LINES))
    got = run_json(app, env=ENV_OPTIONS)
    vm_options = [a for a in got["inputArguments"]
                  if not a.startswith("-Dsun.java.command=") and a.encode() not in HOOKS]
    assert vm_options[-len(ENV_SPLIT):] == ENV_SPLIT
    assert "-Xmx65536k" in vm_options
    assert got["properties"]["title"] == "My App"
    assert got["properties"]["who"] == "the environment"
    assert 65536 * 1024 < int(got["maxMemory"]) <= 96 * 1024 * 1024


@needs_stub
def test_options_from_environment_variables_come_after_every_option_the_launcher_adds(app, stub):
    result, events = stub(app, ENV_LINES, env=ENV_OPTIONS)
    assert result.status == 0, result.stderr
    options = options_of(events)
    java_command = [o for o in options if o.startswith(b"-Dsun.java.command=")]
    assert len(java_command) == 1
    assert [o for o in options if o not in java_command] == [
        b"-Dwho=the file", b"-Dlast.line=1", b"-Xmx65536k", narrow(user_options_property()),
        b"-Djava.library.path=native",
        *[narrow(option) for option in ENV_SPLIT]]


@needs_stub
@pytest.mark.parametrize("value", [None, "", " \t\n "], ids=["unset", "empty", "blank"])
def test_an_unset_or_empty_options_variable_adds_nothing(app, stub, value):
    env = {} if value is None else {"TOVIR_TEST_OPTS": value}
    _, without_key = stub(app, ["-Dx=1"], env=env)
    result, with_key = stub(app, ["-Dx=1", "tovir.jvm.options.env=TOVIR_TEST_OPTS"], env=env)
    assert result.status == 0, result.stderr
    assert options_of(with_key) == options_of(without_key)


@needs_stub
@pytest.mark.parametrize("value", ["-Xmx96m \"-Dtitle=My App", "-Dwho='the environment"])
def test_an_unterminated_quote_in_the_options_variable_fails_naming_it(app, stub, value):
    result, events = stub(app, ["tovir.jvm.options.env=TOVIR_TEST_OPTS"], env={"TOVIR_TEST_OPTS": value})
    assert result.status == 1
    assert result.dialog_text == DETAIL + "Unterminated quote in environment variable TOVIR_TEST_OPTS"
    assert not any(event[0] == "JNI_CreateJavaVM" for event in events)


# --- an exception out of main ----------------------------------------------------------

@needs_real_jvm
def test_main_throwing_lets_the_worker_finish_and_the_hook_run_before_the_failure(app, tmp_path):
    written = tmp_path / "written.txt"
    app.write_lap(java_lap("tovir.test.ThrowsWithWorker", f"-Djava.class.path={CLASSES}"))
    result = app.run([str(written)])
    assert result.status == 1
    assert result.dialog_text == DETAIL + MAIN_FAILED + "tovir/test/ThrowsWithWorker"
    assert result.stdout == "main throws\n"
    # Nothing of the worker's buffer is lost, and the hook ran after the worker ended.
    assert written.read_text() == "".join(f"line {i}\n" for i in range(1, 6)) + "worker finished\nshutdown hook\n"
    # The exception is printed first, the hook runs, and only then the failure shows.
    stderr = result.stderr.splitlines()
    exception = stderr.index(next(line for line in stderr if "IllegalStateException: thrown while the worker" in line))
    assert exception < stderr.index("shutdown hook ran") < stderr.index(f"{app.exe_path}: {result.dialog_text}")


@needs_stub
def test_main_throwing_destroys_the_vm_before_the_failure_shows(app, stub):
    result, events = stub(app, args=["x"], env={"TOVIR_STUB_FAIL": "main-exception"})
    assert result.status == 1
    assert result.dialog_text == DETAIL + MAIN_FAILED + "com/example/App"
    names = [event[0] for event in events]
    # As java does: the thread leaves the VM with the exception pending, for its handler.
    assert names.index("CallStaticVoidMethod") < names.index("DetachCurrentThread") < names.index("DestroyJavaVM")
    assert events[names.index("DetachCurrentThread")][1] == "uncaught"


# --- console events the program cannot receive -----------------------------------------

@needs_real_jvm
@pytest.mark.parametrize("sent, status", [(signal.SIGTERM, 143), (signal.SIGINT, 130), (signal.SIGHUP, 129)],
                         ids=lambda value: getattr(value, "name", str(value)))
def test_without_initiate_exit_a_trapped_signal_gets_its_default_action(app, started, sent, status):
    app.write_lap(java_lap("tovir.test.CtrlWaitNoExit", f"-Djava.class.path={CLASSES}", "tovir.trap.console.ctrl=true"))
    program = started(app)
    assert program.wait_for("waiting\n"), program.text("stderr")
    os.kill(program.pid, sent)
    # Standard input stays open: only the signal can end the program.
    assert program.finish(timeout=10) == status, program.text("stderr")
    assert program.text() == "waiting\n"


# --- text encodings --------------------------------------------------------------------

@needs_real_jvm
@pytest.mark.parametrize("encoding, title, argument", [
    ("utf-8", "Gr\u00fc\u00dfe", "\u0141\u00f3d\u017a \U0001F600"),
    # Not UTF-8: read one byte a character, as before, so no old file becomes unreadable.
    ("latin-1", "Gr\u00fc\u00dfe", "caf\u00e9"),
])
def test_lap_text_reaches_java_intact_on_linux(app, encoding, title, argument):
    app.write_lap(java_lap("tovir.test.Report", f"-Djava.class.path={CLASSES}", f"-Dapp.title={title}",
                           f"tovir.main.argument={argument}"), encoding=encoding)
    got = run_json(app)
    assert got["properties"]["app.title"] == title
    assert got["args"] == [argument]


@needs_stub
def test_a_lap_with_a_byte_order_mark_is_read_as_utf8_without_the_mark(app, stub_home, tmp_path):
    transcript = tmp_path / "transcript.txt"
    app.lap.write_bytes(b"\xef\xbb\xbf" + java_lap(
        "com.example.App", "-Dapp.title=Gr\u00fc\u00dfe", "tovir.main.argument=\u0141\u00f3d\u017a \u65e5\u672c \U0001F600",
        jvm=f"tovir.jvm.path={native_path(stub_home / STUB_LIBRARY)}").replace("\n", "\r\n").encode("utf-8"))
    result = app.run(env={"TOVIR_STUB_TRANSCRIPT": native_path(transcript)})
    assert result.status == 0, result.dialog_text or result.stderr
    events = read_transcript(transcript)
    assert narrow("-Dapp.title=Gr\u00fc\u00dfe") in options_of(events)
    assert main_arguments(events) == ["\u0141\u00f3d\u017a \u65e5\u672c \U0001F600"]


NON_ASCII_CLASS = "tovir.test.Gr\u00fc\u00dfe\U00010437"


@needs_real_jvm
def test_a_main_class_named_outside_ascii_is_found_by_the_real_jvm(app, tmp_path):
    jar = jar_of_test_classes(tmp_path / "lib" / "tests.jar")
    app.write_lap(java_lap(NON_ASCII_CLASS, f"-Djava.class.path={jar}", "tovir.main.argument=x"), encoding="utf-8")
    result = app.run()
    assert result.status == 0, result.stderr
    name, arguments = result.stdout.split(" ", 1)
    assert (json.loads(name), json.loads(arguments)) == (NON_ASCII_CLASS, ["x"])


@needs_stub
def test_find_class_gets_the_main_class_in_modified_utf8(app, stub):
    main = "com.example.Gr\u00fc\u00dfe\U00010437"
    result, events = stub(app, ["tovir.main.class=${env.TOVIR_TEST_MAIN}"], env={"TOVIR_TEST_MAIN": main})
    assert result.status == 0, result.stderr
    slashed = modified_utf8(main.replace(".", "/"))
    assert ("FindClass", slashed) in events
    assert ("GetStaticMethodID", slashed + b".main([Ljava/lang/String;)V") in events


@needs_stub
@linux_only  # console events reach the launcher as signals only on Linux (see test_console)
def test_the_console_event_looks_up_the_main_class_in_modified_utf8(app, started, stub_home, tmp_path):
    main = "com.example.Gr\u00fc\u00dfe\U00010437"
    transcript = tmp_path / "transcript.txt"
    app.write_lap(f"tovir.java.home.path={stub_home}\ntovir.main.class=${{env.TOVIR_TEST_MAIN}}\n"
                  "tovir.trap.console.ctrl=true\n")
    program = started(app, env={"TOVIR_STUB_TRANSCRIPT": str(transcript), "TOVIR_STUB_MAIN_WAITS": "1",
                                "TOVIR_TEST_MAIN": main})
    assert wait_for_transcript(program, transcript, "CallStaticVoidMethod")
    os.kill(program.pid, signal.SIGINT)
    assert program.finish() == 0, program.text("stderr")
    main_call = next(line for line in transcript.read_text(errors="surrogateescape").splitlines() if line.startswith("CallStaticVoidMethod"))
    assert lines_after(transcript, main_call)[:2] == [
        "AttachCurrentThread", "FindClass " + modified_utf8(main.replace(".", "/")).hex()]


@needs_real_jvm
def test_an_install_folder_named_in_latin1_bytes_launches_on_linux(make_app, tmp_path):
    app = make_app(root=tmp_path / os.fsdecode(b"Caf\xe9 Programme") / "app")
    app.write_lap(java_lap("tovir.test.Report", f"-Djava.class.path={CLASSES}"))
    got = run_json(app, ["x"])
    assert got["args"] == ["x"]


def short_name(path):
    """The path's 8.3 form as the system gives it."""
    return wine("winepath", "-s", path).stdout.decode("utf-8").strip()


# Outside code page 1252, which Wine uses here, and not mapped to a look-alike either.
OUTSIDE_CODE_PAGE = "\u0141ukasz \u65e5\u672c"


@needs_stub
@windows_only
@pytest.mark.win32("the 32-bit process's ANSI code page and the short names it falls back on")
def test_a_path_outside_the_code_page_reaches_the_vm_by_its_short_name(make_app, stub, tmp_path):
    app = make_app(root=tmp_path / OUTSIDE_CODE_PAGE / "app")
    (app.root / "lib").mkdir()
    for name in ("a.jar", "b.jar"):
        (app.root / "lib" / name).write_bytes(b"")
    (app.root / "native").mkdir()
    result, events = stub(app, ["tovir.working.dir=caller", "tovir.classpath.jars.dir=lib",
                                "tovir.library.path.dir=native"], cwd=tmp_path)
    assert result.status == 0, result.dialog_text or result.stderr
    jars = [short_name(native_path(app.root / "lib" / name)) for name in ("a.jar", "b.jar")]
    assert all(jar.isascii() and "?" not in jar for jar in jars)
    options = options_of(events)
    assert ("-Djava.class.path=" + LIST.join(jars)).encode("ascii") in options
    assert ("-Djava.library.path=" + short_name(native_path(app.root / "native"))).encode("ascii") in options


@needs_stub
@windows_only
@pytest.mark.win32("the 32-bit process's ANSI code page, with no short name to fall back on")
def test_a_path_outside_the_code_page_without_a_short_name_fails_naming_it(make_app, stub, tmp_path):
    app = make_app(root=tmp_path / OUTSIDE_CODE_PAGE / "app")
    # A folder that does not exist has no short name.
    result, events = stub(app, ["tovir.working.dir=caller", "tovir.library.path.dir=native"], cwd=tmp_path)
    assert result.status == 1
    assert result.dialog_text == (DETAIL + "This path has characters outside the system code page and no short "
                                  "name, so it cannot be passed to the JVM: " + native_path(app.root / "native"))
    assert not any(event[0] == "JNI_CreateJavaVM" for event in events)


# --- the Linux executable --------------------------------------------------------------

GLIBC_LIBRARIES = {"libc.so.6", "libm.so.6", "libdl.so.2", "libpthread.so.0", "librt.so.1", "ld-linux-x86-64.so.2"}


def readelf(*options):
    return subprocess.run(["readelf", "--wide", *options, os.environ["TOVIR_EXE"]], check=True,
                          capture_output=True, text=True).stdout


@linux_only
@skip_under_asan("the sanitized build links the sanitizer runtimes and the C++ runtime dynamically")
def test_the_linux_executable_imports_only_glibc_and_the_loader():
    needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", readelf("--dynamic")))
    assert "libc.so.6" in needed
    assert needed <= GLIBC_LIBRARIES, needed - GLIBC_LIBRARIES


@linux_only
@skip_under_asan("the README names the glibc of the shipped executable, whose C++ runtime is linked in")
def test_the_readme_names_the_glibc_version_that_the_executable_needs():
    versions = set(re.findall(r"\bGLIBC_(\d+(?:\.\d+)+)\b", readelf("--version-info")))
    highest = max(versions, key=lambda version: tuple(int(part) for part in version.split(".")))
    readme = (Path(os.environ.get("TOVIR_SOURCE_DIR", Path(__file__).resolve().parents[2])) / "README.md").read_text()
    assert f"glibc {highest} or later" in readme
