"""The Windows console launcher, tovirc.exe: tovir.exe with the subsystem field of its PE
header changed to the console's, which the launcher reads to know which it is. It uses
the standard streams it was given (a console, pipes, files), and its failures are one
line on standard error with status 1, as on Linux, never a dialog; a download page is
named, not offered. A copy of tovir.exe with the field changed by anyone else is the
same program, so every case runs both."""
import os
import re
import shutil
import signal
import struct
import time
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, native_path, run_check

pytestmark = pytest.mark.skipif(not IS_WINDOWS or "TOVIR_STUBJVM" not in os.environ,
                                reason="the console launcher of the Windows builds, with the stub JVM")

GUI, CONSOLE = 2, 3
MAIN = "com/example/App"
PAGE = "https://example.com/get-java"
INIT_ERROR = "Error occurred during initialization of VM"


# What Wine's relay trace (which shows any dialog) adds to a program's standard error.
WINE_TRACE = re.compile(r"^[0-9a-f]{4}:")  # the thread that traced it


def own_lines(stderr):
    """The lines the program itself wrote to standard error."""
    return [line for line in stderr.splitlines() if not WINE_TRACE.match(line)]


def subsystem_field(data):
    """Where the subsystem field of a PE file is: the optional header's 68th byte, in
    PE32 and PE32+ alike."""
    return struct.unpack_from("<I", data, 0x3C)[0] + 24 + 68


def changed_copy(path):
    """tovir.exe copied to path with its subsystem field made the console's, by hand."""
    data = bytearray(Path(os.environ["TOVIR_EXE"]).read_bytes())
    field = subsystem_field(data)
    assert struct.unpack_from("<H", data, field)[0] == GUI
    struct.pack_into("<H", data, field, CONSOLE)
    path.write_bytes(data)


@pytest.fixture(params=["tovirc.exe", "tovir.exe changed by hand"])
def console_app(request, app):
    if request.param == "tovirc.exe":
        shutil.copy2(os.environ["TOVIR_CONSOLE_EXE"], app.exe)
    else:
        changed_copy(app.exe)
    return app


@pytest.fixture
def launch(console_app, stub_home, tmp_path):
    """launch(lines, args, env, stub) runs the console app, against the stub unless told
    otherwise; gives the result."""
    def run(lines=(), args=(), env=None, stub=True):
        head = ["tovir.main.class=com.example.App", "tovir.error.show.detail=true"]
        if stub:
            head.insert(0, f"tovir.jvm.path={native_path(stub_home / 'bin' / 'server' / 'jvm.dll')}")
        console_app.write_lap("\n".join(head + list(lines)) + "\n")
        return console_app.run(list(args), env={"TOVIR_STUB_TRANSCRIPT": native_path(tmp_path / "transcript.txt"),
                                                **(env or {})})
    return run


def test_standard_output_and_error_reach_their_own_pipes(launch):
    result = launch(args=["one", "two"], env={"TOVIR_STUB_MAIN_PRINTS": "1"})
    assert result.status == 0, own_lines(result.stderr)
    assert result.stdout.splitlines() == ["stub main: 2 arguments"]
    assert own_lines(result.stderr) == ["stub main: on standard error"]
    assert result.dialogs == []


def no_jvm(*lines):
    return ["tovir.min.java.version=99", *lines]  # no JVM installed is of version 99


# name, .lap lines (None: no .lap at all), the stub's failure, the failure's text
FAILURES = [
    ("no .lap", None, "", "Error in Java launcher."),
    ("no acceptable JVM", no_jvm(), "", "Error in Java launcher. No acceptable JVMs were found."),
    ("a download page is named, never opened", no_jvm(f"tovir.jvm.download.url={PAGE}"), "",
     f"Error in Java launcher. No acceptable JVMs were found. Java can be downloaded from {PAGE}"),
    ("a failure once the VM runs", [], "class-missing", f"Error in Java launcher. Cannot find main Java class {MAIN}"),
    ("the configured text without detail", ["tovir.error.default.text=MyApp cannot start.",
                                            "tovir.error.show.detail=false"], "class-missing", "MyApp cannot start."),
]


@pytest.mark.parametrize("name, lines, fail, text", FAILURES, ids=[case[0] for case in FAILURES])
def test_a_failure_is_one_line_on_standard_error_and_no_dialog(launch, console_app, name, lines, fail, text):
    if lines is None:
        result = console_app.run()
    else:
        result = launch(lines, env={"TOVIR_STUB_FAIL": fail}, stub=bool(fail))
    assert result.status == 1, name
    assert result.dialogs == [], name
    assert result.stdout == "", name
    assert own_lines(result.stderr) == [f"{console_app.exe_path}: {text}"], name


@pytest.mark.win32("the launcher reads the subsystem field of its own PE32 image")
def test_a_vm_refusing_to_start_prints_its_reason_and_the_failure_follows_without_a_probe(launch, console_app,
                                                                                         tmp_path):
    result = launch(env={"TOVIR_STUB_FAIL": "create-abort"})
    assert result.status == 1
    assert result.dialogs == []
    # The VM's words on its own stream, then the launcher's line: what the GUI launcher
    # learns again by a probe, the reader of this one has just read.
    assert result.stdout.splitlines() == [INIT_ERROR, "Stub heap of 512k is too small"]
    assert own_lines(result.stderr) == [f"{console_app.exe_path}: Error in Java launcher. Cannot create Java VM."]
    transcript = (tmp_path / "transcript.txt").read_text(errors="replace").splitlines()
    assert sum(line.startswith("JNI_CreateJavaVM") for line in transcript) == 1


def wait_for_main(program, transcript):
    """Waits until the stub's main runs (it then waits for initiateExit, a minute at most)."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and program.process.poll() is None:
        if transcript.exists() and "CallStaticVoidMethod" in transcript.read_text(errors="replace"):
            return True
        time.sleep(0.1)
    return False


# Wine turns a SIGINT into a Ctrl+C event for a process with a console, as the console
# launcher has; the GUI launcher gets none.
@pytest.mark.parametrize("trap", ["true", "false"])
def test_ctrl_c_reaches_initiate_exit_when_trapped(console_app, stub_home, tmp_path, trap):
    transcript = tmp_path / "transcript.txt"
    console_app.write_lap(f"tovir.jvm.path={native_path(stub_home / 'bin' / 'server' / 'jvm.dll')}\n"
                          f"tovir.main.class=com.example.App\ntovir.trap.console.ctrl={trap}\n")
    program = console_app.start(env={"TOVIR_STUB_TRANSCRIPT": native_path(transcript), "TOVIR_STUB_MAIN_WAITS": "1"})
    try:
        assert wait_for_main(program, transcript), program.text("stderr")
        os.kill(program.pid, signal.SIGINT)
        status = program.finish()
    finally:
        program.kill()
    calls = transcript.read_text(errors="replace").splitlines()
    if trap == "true":
        assert status == 0
        assert "initiateExit 0" in calls
        assert calls[-2:] == ["DestroyJavaVM", "unload"]
    else:
        # The system's default handling ends the process at once, main still running
        # (with a status that Wine makes 0).
        assert "initiateExit 0" not in calls and "DestroyJavaVM" not in calls, (status, calls)


# name, .lap lines, the stub's failure, what the VM prints on standard error first, the
# beginning of what it prints
VM_REFUSALS = [
    ("an option it refuses", ["-Xstub"], "create-reason", ["Stub option -Xstub is not valid"],
     "Stub option -Xstub is not valid"),
    ("it ends the process", [], "create-abort", [], INIT_ERROR),
]


@pytest.mark.parametrize("name, lines, fail, vm_lines, vm_words", VM_REFUSALS, ids=[case[0] for case in VM_REFUSALS])
def test_the_check_tells_the_console_launchers_own_failure_for_a_vm_that_cannot_start(launch, console_app, name, lines,
                                                                                       fail, vm_lines, vm_words):
    env = {"TOVIR_STUB_FAIL": fail}
    result = launch(lines, env=env)
    assert result.status == 1, name
    shown = "Error in Java launcher. Cannot create Java VM."
    assert own_lines(result.stderr) == vm_lines + [f"{console_app.exe_path}: {shown}"], name
    # The GUI launcher's dialog would carry the VM's words; this launcher's line does not,
    # and the check, reading the launcher's header, says so.
    report = run_check(["--json", "--deep", console_app.exe_path], env=env).json()
    assert report["outcome"]["failure"] == shown, name
    assert report["deep"]["vmMessages"].startswith(vm_words), name
