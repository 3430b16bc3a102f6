"""The launcher in hostile or odd surroundings: a .lap planted in the current folder, a
JVM library of the same name elsewhere on the search path, FIFOs where files belong,
many launches sharing one debug file, a debug file that another process keeps locked,
a debug file cut short, control characters in values, a closed standard error, and
Linux file names that look like patterns. Each launch runs against the stub JVM."""
import contextlib
import fcntl
import os
import re
import shutil
import subprocess
from pathlib import Path

import pytest

from test_launch_stub import read_transcript
from test_real_apps import STUB_LIBRARY, stub  # noqa: F401
from tovir_harness import IS_WINDOWS, WINE, native_path, skip_under_asan, wine_env

pytestmark = pytest.mark.skipif("TOVIR_STUBJVM" not in os.environ, reason="the stub JVM was not built")
fifos = pytest.mark.skipif(IS_WINDOWS, reason="a FIFO in the file system is a Linux matter")
literal_names = pytest.mark.skipif(IS_WINDOWS, reason="Windows keeps its wildcard rule for existence")

LINE_END = b"\r\n" if IS_WINDOWS else b"\n"
DETAIL = "Error in Java launcher. "
MAIN = b"com/example/App"
# A launch finds the main class, asks the VM its version, then makes the arguments.
LAUNCH_CLASSES = [MAIN, b"java/lang/System", b"java/lang/String"]
HANG_LIMIT = 10  # seconds: a launch that takes longer is stuck


def found_classes(events):
    return [event[1] for event in events if event[0] == "FindClass"]


def debug_lap(app, stub_home, debug, *lines):
    """A .lap that launches the stub and names the debug file."""
    app.write_lap("\n".join([f"tovir.jvm.path={native_path(stub_home / STUB_LIBRARY)}",
                             "tovir.main.class=com.example.App", f"tovir.debug.file={native_path(debug)}",
                             *lines]) + "\n")


# --- a launcher that cannot read its own path -------------------------------------------

NO_OWN_PATH = DETAIL + "The launcher cannot find its own path, so it cannot find its configuration file."

# In a mount namespace of its own, /proc is an empty tmpfs: /proc/self/exe cannot be
# read, as in a chroot or sandbox without /proc. The launcher then runs with the given
# argv[0], current folder and PATH.
_WITHOUT_PROC = 'mount -t tmpfs none /proc || exit 125; cd "$1" && export PATH="$2" && shift 2 && exec -a "$@"'


@pytest.fixture(scope="module")
def without_proc():
    """without_proc(argv0, exe, cwd, path, env) runs exe that way; skips only where this
    machine refuses a private mount namespace."""
    unshare = shutil.which("unshare")
    probe = subprocess.run([unshare, "-m", "--", "/bin/bash", "-c", "mount -t tmpfs none /proc"],
                           capture_output=True) if unshare else None
    if probe is None or probe.returncode != 0:
        pytest.skip("this machine refuses a private mount namespace with its own /proc: " +
                    (probe.stderr.decode(errors="replace").strip() if probe else "no unshare"))

    def run(argv0, exe, cwd, path, env):
        return subprocess.run([unshare, "-m", "--", "/bin/bash", "-c", _WITHOUT_PROC, "without-proc", str(cwd),
                               str(path), argv0, str(exe)], env={**os.environ, **env}, capture_output=True,
                              timeout=HANG_LIMIT)

    return run


@pytest.mark.skipif(IS_WINDOWS, reason="/proc and argv[0] are the Linux executable's way to find itself")
@skip_under_asan("the sanitizer runtime needs /proc: without it, it cannot read its options "
                 "(/proc/self/environ), so it checks for leaks and fails listing the threads (/proc/PID/task)")
@pytest.mark.parametrize("argv0, on_path, launches", [
    ("myapp", True, True),     # a bare name, as a shell finds it along PATH
    ("relative", False, True),  # a path relative to the current folder
    ("app", False, False),     # a name that leads nowhere
])
def test_without_proc_the_launcher_finds_itself_from_argv0_or_fails_never_reading_a_planted_lap(
        app, stub_home, tmp_path, without_proc, argv0, on_path, launches):
    library = stub_home / STUB_LIBRARY
    app.write_lap(f"tovir.jvm.path={library}\ntovir.main.class=com.example.App\n")
    # The current folder holds a .lap of somebody else's, under both names it could be
    # mistaken for.
    planted = tmp_path / "planted"
    planted.mkdir()
    for name in (".lap", "app.lap"):
        (planted / name).write_text(f"tovir.jvm.path={library}\ntovir.main.class=planted.Main\n")
    nowhere = tmp_path / "empty"
    nowhere.mkdir()
    if argv0 == "relative":
        argv0 = os.path.relpath(app.exe, planted)
    transcript = tmp_path / "transcript.txt"
    result = without_proc(argv0, app.exe, planted, app.bin if on_path else nowhere,
                          {"TOVIR_STUB_TRANSCRIPT": str(transcript)})
    events = read_transcript(transcript)
    if launches:
        assert result.returncode == 0, result.stderr
        assert found_classes(events)[0] == MAIN
    else:
        assert result.returncode == 1
        assert result.stderr.decode() == NO_OWN_PATH + "\n"
        assert events == []


# --- the JVM library that was checked is the one loaded -------------------------------

def test_a_relative_jvm_path_loads_the_library_in_the_application_folder_not_one_found_by_searching(
        app, stub, stub_home, tmp_path):
    # A library of the same name without JNI_CreateJavaVM where a search for the bare
    # name looks first: Linux's LD_LIBRARY_PATH; on Windows the executable's own folder
    # (the current folder, which holds the checked library, comes before PATH).
    if IS_WINDOWS:
        shutil.copy(stub_home / STUB_LIBRARY, app.root / "jvm.dll")
        shutil.copy(stub_home / "bin" / "stubhelper.dll", app.bin)  # the stub's import
        shutil.copy(stub_home / "bin" / "stubhelper.dll", app.bin / "jvm.dll")
        result, events = stub(app, jvm_line="tovir.jvm.path=jvm.dll")
    else:
        shutil.copy(stub_home / STUB_LIBRARY, app.root / "libjvm.so")
        elsewhere = tmp_path / "elsewhere"
        elsewhere.mkdir()
        shutil.copy(stub_home / "lib" / "libstubhelper.so", elsewhere / "libjvm.so")
        result, events = stub(app, jvm_line="tovir.jvm.path=libjvm.so", env={"LD_LIBRARY_PATH": str(elsewhere)})
    assert result.status == 0, result.dialog_text or result.stderr
    assert "JNI_CreateJavaVM" in [event[0] for event in events]


# --- FIFOs where files belong -------------------------------------------------------------

@fifos
def test_a_lap_that_is_a_fifo_is_a_file_that_cannot_be_opened(app):
    os.mkfifo(app.lap)
    result = app.run(timeout=HANG_LIMIT)
    assert result.status == 1
    assert result.dialog_text == "Error in Java launcher."


@fifos
def test_a_debug_file_that_is_a_fifo_is_skipped_and_the_launch_goes_on(app, stub_home, tmp_path):
    debug = tmp_path / "debug.fifo"
    os.mkfifo(debug)
    debug_lap(app, stub_home, debug)
    transcript = tmp_path / "transcript.txt"
    result = app.run(env={"TOVIR_STUB_TRANSCRIPT": str(transcript)}, timeout=HANG_LIMIT)
    assert result.status == 0, result.stderr
    assert found_classes(read_transcript(transcript)) == LAUNCH_CLASSES


# --- debug records ------------------------------------------------------------------------

# A record of one launch: its value between its number, repeated, about 10 KB in all.
RECORD_VALUE = "{0:03d}" + "x" * 10240 + "{0:03d}"
LAUNCHES = 100


def built_program(name):
    """A Windows program built beside the stub JVM for these tests."""
    return Path(os.environ["TOVIR_STUBJVM"]).parents[3] / name


def start_held(app, env):
    """Starts the launcher behind a gate: it runs once a line arrives on its input."""
    if IS_WINDOWS:
        # Wine's server SIGKILLs a process still in Unix 0.5 s after it ended: the status is the one it recorded.
        command, run_env = [WINE, str(built_program("waitparent.exe")), native_path(app.exe)], wine_env(env)
    else:
        command, run_env = [str(app.exe)], {**os.environ, **env}
    return subprocess.Popen(["/bin/sh", "-c", 'read line && exec "$@"', "held", *command], env=run_env,
                            cwd=app.root, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def test_concurrent_launches_append_every_record_whole_on_a_line_of_its_own(app, stub_home, tmp_path):
    debug = tmp_path / "debug.txt"
    debug_lap(app, stub_home, debug, "-Dfill=${env.TOVIR_FILL}")
    held = [start_held(app, {"TOVIR_FILL": RECORD_VALUE.format(i)}) for i in range(LAUNCHES)]
    try:
        # All at once: each launch appends its two records while the others append theirs.
        for launch in held:
            launch.stdin.write(b"go\n")
            launch.stdin.flush()
        ended = [launch.communicate(timeout=600) for launch in held]
    finally:
        for launch in held:
            launch.kill()
    statuses = [launch.returncode for launch in held]
    assert statuses == [0] * LAUNCHES, next(e[1] for e, s in zip(ended, statuses) if s)
    lines = debug.read_bytes().split(LINE_END)
    assert lines[-1] == b""
    records = lines[:-1]
    assert len(records) == 2 * LAUNCHES
    chosen = [r for r in records if r.startswith(b"The chosen JVM: ")]
    assert len(chosen) == LAUNCHES and len(set(chosen)) == 1
    # Each settings record is whole: the same text around its own launch's value.
    whole = re.compile(rb"(The properties chosen: .*,m_javaSystemProperties\[0\]=-Dfill=)(\d{3})x{10240}\2(.*)")
    settings = [r for r in records if not r.startswith(b"The chosen JVM: ")]
    matches = [whole.fullmatch(r) for r in settings]
    assert all(matches), [r[:80] for r, m in zip(settings, matches) if not m]
    assert sorted(int(m.group(2)) for m in matches) == list(range(LAUNCHES))
    assert len({(m.group(1), m.group(3)) for m in matches}) == 1


@contextlib.contextmanager
def locked_by_another_process(path):
    """Holds the lock by which launches take turns on the file: on Linux from this test's
    own process (flock, as `flock file sleep 600` holds it); under Wine from a helper."""
    if not IS_WINDOWS:
        with open(path, "ab") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            yield
        return
    holder = subprocess.Popen([WINE, str(built_program("lockholder.exe")), native_path(path)], env=wine_env(),
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        assert holder.stdout.readline().strip() == b"held"
        yield
    finally:
        holder.stdin.close()
        holder.wait(timeout=HANG_LIMIT)


def test_a_debug_file_that_another_process_keeps_locked_is_written_without_its_turn_and_the_launch_goes_on(
        app, stub_home, tmp_path):
    debug = tmp_path / "debug.txt"
    debug_lap(app, stub_home, debug)
    transcript = tmp_path / "transcript.txt"
    with locked_by_another_process(debug):
        # Waiting for the lock as before would never end.
        result = app.run(env={"TOVIR_STUB_TRANSCRIPT": native_path(transcript)}, timeout=HANG_LIMIT)
    assert result.status == 0, result.stderr
    assert found_classes(read_transcript(transcript)) == LAUNCH_CLASSES
    lines = debug.read_bytes().split(LINE_END)
    assert [line.partition(b": ")[0] for line in lines] == [b"The chosen JVM", b"The properties chosen", b""]


def test_a_record_cut_short_earlier_leaves_the_next_launchs_records_on_lines_of_their_own(app, stub_home, tmp_path):
    debug = tmp_path / "debug.txt"
    debug.write_bytes(b"The properties chosen: m_fullPathAndNameOf")  # the disk was full
    debug_lap(app, stub_home, debug)
    assert app.run().status == 0
    lines = debug.read_bytes().split(LINE_END)
    assert lines[0] == b"The properties chosen: m_fullPathAndNameOf"
    assert lines[1].startswith(b"The chosen JVM: ") and lines[2].startswith(b"The properties chosen: ")
    assert lines[3:] == [b""]


# Every control character but tab is written as "?"; NUL cannot be in the environment.
CONTROLS = "one\ntwo\rthree\x01four\x1b[2Jfive\x7fsix\tseven"
SHOWN = "one?two?three?four?[2Jfive?six\tseven"


def test_control_characters_in_a_value_keep_each_debug_record_on_its_line(app, stub_home, tmp_path):
    debug = tmp_path / "debug.txt"
    debug_lap(app, stub_home, debug, "-Dtext=${env.TOVIR_CONTROLS}")
    assert app.run(env={"TOVIR_CONTROLS": CONTROLS}).status == 0
    lines = debug.read_bytes().split(LINE_END)
    assert len(lines) == 3 and lines[2] == b""
    assert lines[0].startswith(b"The chosen JVM: ")
    assert lines[1].startswith(b"The properties chosen: ")
    assert lines[1].endswith(b",m_javaSystemProperties[0]=-Dtext=" + SHOWN.encode())


@pytest.mark.skipif(IS_WINDOWS, reason="Windows shows a failure in a dialog")
def test_control_characters_in_a_failure_keep_it_one_line_on_standard_error(app, tmp_path):
    home = tmp_path / f"home {CONTROLS}"
    home.mkdir()
    app.write_lap("tovir.java.home.path=${env.TOVIR_HOME}\ntovir.main.class=com.example.App\n"
                  "tovir.error.show.detail=true\n")
    result = app.run(env={"TOVIR_HOME": str(home)})
    assert result.status == 1
    shown = str(tmp_path / f"home {SHOWN}")
    assert result.stderr == f"{app.exe_path}: {DETAIL}A JVM could not be found for Java home: {shown}\n"


# --- standard error -----------------------------------------------------------------------

@pytest.mark.skipif(IS_WINDOWS, reason="SIGPIPE is a Linux matter")
def test_a_failure_with_standard_error_closed_by_its_reader_still_exits_one(app):
    read_end, write_end = os.pipe()
    os.close(read_end)  # writing now raises SIGPIPE, which by default ends the process
    try:
        status = subprocess.run([str(app.exe)], cwd=app.root, stderr=write_end, timeout=HANG_LIMIT).returncode
    finally:
        os.close(write_end)
    assert status == 1  # not -SIGPIPE


# --- Linux file names are literal ------------------------------------------------------------

@literal_names
@pytest.mark.parametrize("folder", ["My App [v2]", "back\\slash"])
def test_a_java_home_whose_name_holds_pattern_characters_is_found_as_it_is_written(
        app, stub, stub_home, tmp_path, folder):
    home = tmp_path / folder / "jre"
    shutil.copytree(stub_home, home)
    # Were the home not found, the machine's JVMs would be asked, and none is this new.
    result, events = stub(app, ["tovir.min.java.version=999"], jvm_line=f"tovir.java.home.path={home}")
    assert result.status == 0, result.dialog_text
    assert found_classes(events)[0] == MAIN


@literal_names
@pytest.mark.parametrize("key, path", [
    ("tovir.java.home.path", "*/jre"),
    ("tovir.jvm.path", "*/jre/lib/server/lib?vm.so"),
    ("tovir.java.home.path", "dangling"),
    ("tovir.jvm.path", "dangling"),
])
def test_a_pattern_or_a_dangling_link_names_nothing(app, stub, stub_home, tmp_path, key, path):
    shutil.copytree(stub_home, tmp_path / "My App" / "jre")
    (tmp_path / "dangling").symlink_to(tmp_path / "gone")
    # Nothing is configured, then; the machine's JVMs are all older than asked for.
    result, events = stub(app, ["tovir.min.java.version=999"], jvm_line=f"{key}={tmp_path / path}")
    assert result.status == 1
    assert result.dialog_text == DETAIL + "No acceptable JVMs were found."
    assert events == []
