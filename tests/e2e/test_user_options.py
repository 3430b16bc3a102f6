"""The end user's own options file, read after the .lap: on every target against the stub
JVM, whose transcript shows the options handed over, and on Linux against the real VM."""
import json
import os
import shutil
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, native_path, run_check, wine_env

STUB_LIBRARY = Path("bin", "server", "jvm.dll") if IS_WINDOWS else Path("lib", "server", "libjvm.so")


@pytest.fixture
def user_file(tmp_path):
    """(path of myapp's user options file, the path as the launcher names it, the
    environment that gives it). Linux follows XDG_CONFIG_HOME; Wine sets APPDATA itself,
    to the prefix's user profile, which outlives the test."""
    if not IS_WINDOWS:
        path = tmp_path / "config" / "myapp" / "myapp.lap"
        yield path, str(path), {"XDG_CONFIG_HOME": str(tmp_path / "config")}
        return
    prefix = Path(wine_env()["WINEPREFIX"])
    roaming = next((prefix / "drive_c" / "users").glob("*/AppData/Roaming"))
    folder = roaming / "myapp"
    shutil.rmtree(folder, ignore_errors=True)
    yield folder / "myapp.lap", f"C:\\users\\{roaming.parent.parent.name}\\AppData\\Roaming\\myapp\\myapp.lap", {}
    shutil.rmtree(folder, ignore_errors=True)


def write_user_file(path, content, mode=0o600):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(content if isinstance(content, bytes) else content.encode("latin-1"))
    path.chmod(mode)


@pytest.fixture
def launch(app, stub_home, tmp_path, user_file):
    """launch(lap_lines) runs myapp against the stub; gives (result, options, main class
    found, debug file text)."""
    transcript = tmp_path / "transcript.txt"
    debug = tmp_path / "debug.txt"
    _, _, env = user_file

    def run(lines=()):
        head = [f"tovir.jvm.path={native_path(stub_home / STUB_LIBRARY)}", "tovir.main.class=com.example.App",
                "tovir.error.show.detail=true", f"tovir.debug.file={native_path(debug)}"]
        app.write_lap("\n".join(head + list(lines)) + "\n")
        transcript.unlink(missing_ok=True)
        debug.unlink(missing_ok=True)
        result = app.run(env={"TOVIR_STUB_TRANSCRIPT": native_path(transcript), **env})
        assert result.status == 0, result.stderr
        events = [line.partition(" ")[::2] for line in transcript.read_text(errors="replace").splitlines()]
        options = [bytes.fromhex(rest).decode("latin-1") for event, rest in events if event == "option"]
        classes = [bytes.fromhex(rest).decode("latin-1") for event, rest in events if event == "FindClass"]
        return result, options, classes, debug.read_text(errors="replace")

    return run


def test_the_users_heap_and_options_follow_the_laps_and_replace_its_heap_sizes(launch, user_file):
    path, shown, _ = user_file
    write_user_file(path, "# mine\n-Xmx300m\n-Dfrom.user=1\n-Xmx200m\n-Xms100m\ntovir.jvm.prefer=newest\n")
    _, options, _, debug = launch(["-Xmx64m", "-Xms16m", "-Dfrom.lap=1", "tovir.memory.max.total.percent=50"])
    heap = [option for option in options if option.startswith(("-Xmx", "-Xms"))]
    assert heap == ["-Xmx200m", "-Xms100m"]
    assert options.index("-Dfrom.lap=1") < options.index("-Dfrom.user=1") < options.index("-Xmx200m")
    assert f"The user's options file: {shown} (read)\n" in debug


def test_without_a_user_heap_size_the_computed_one_stays(launch, user_file):
    path, _, _ = user_file
    write_user_file(path, "-Dfrom.user=1\n")
    _, options, _, _ = launch(["-Xmx64m", "tovir.memory.max.total.percent=50"])
    assert [option for option in options if option.startswith("-Xmx")][-1] != "-Xmx64m"
    assert "-Dfrom.user=1" in options


@pytest.mark.parametrize("line", [
    "tovir.main.class=com.example.Other",  # a key the user may not set
    "tovir.min.java.version=1.1",          # a bound wider than the .lap's
    "tovir.startup.archive=maybe",         # a value the key refuses: ignored, never a failure
])
def test_what_the_user_may_not_set_is_ignored_and_the_start_goes_on(launch, user_file, line):
    path, _, _ = user_file
    write_user_file(path, f"{line}\n-Dfrom.user=1\n")
    _, options, classes, _ = launch(["tovir.min.java.version=1.8"])
    assert classes[0] == "com/example/App"
    assert "-Dfrom.user=1" in options


@pytest.mark.parametrize("content, used", [
    ("\ufeff-Dfrom.user=1\n".encode("utf-16-le"), True),   # the .lap's rule: a marked UTF-16 file is read
    ("-Dfrom.user=1\n".encode("utf-16-le"), False),         # unmarked: NUL bytes, refused
    (b"-Dfrom.user=1\n-Dx=\0\n", False),
], ids=["utf-16 with a mark", "utf-16 without a mark", "a NUL byte"])
def test_a_file_that_cannot_be_decoded_is_reported_and_does_not_stop_the_start(launch, user_file, content, used):
    path, _, _ = user_file
    write_user_file(path, content)
    _, options, _, debug = launch()
    assert ("-Dfrom.user=1" in options) == used
    assert ("(not used: The configuration file " in debug) == (not used)


def untrusted_cases():
    """Wine presents a Unix file writable by all as one with a write entry for everyone in
    its DACL, and has no entry for the Unix group."""
    cases = [("writable by others", 0o602, "is writable by other users")]
    if not IS_WINDOWS:
        cases.append(("writable by the group", 0o620, "is writable by other users"))
    if not IS_WINDOWS and os.geteuid() == 0:
        cases.append(("another user's", None, "belongs to another user"))
    return cases


@pytest.mark.parametrize("name, mode, reason", untrusted_cases(), ids=[case[0] for case in untrusted_cases()])
def test_a_file_others_may_have_written_is_not_read(launch, user_file, name, mode, reason):
    path, shown, _ = user_file
    write_user_file(path, "-Dfrom.user=1\n", mode or 0o600)
    if mode is None:
        os.chown(path, 65534, 65534)
    _, options, _, debug = launch()
    assert "-Dfrom.user=1" not in options
    assert f"The user's options file: {shown} (not used: the file {shown} {reason})" in debug


@pytest.mark.skipif(IS_WINDOWS, reason="Wine presents a Unix link as the file it names")
def test_a_link_is_not_followed(launch, user_file, tmp_path):
    path, _, _ = user_file
    target = tmp_path / "elsewhere.lap"
    write_user_file(target, "-Dfrom.user=1\n")
    path.parent.mkdir(parents=True)
    path.symlink_to(target)
    _, options, _, debug = launch()
    assert "-Dfrom.user=1" not in options
    assert f"(not used: the file {path} is a link)" in debug


def test_a_missing_file_is_normal_and_off_leaves_a_file_unread(launch, user_file):
    path, shown, _ = user_file
    _, options, _, debug = launch()
    assert "The user's options file" not in debug
    # The program learns where to write the file even before there is one.
    assert f"-Dtovir.user.options.file={shown}" in options
    write_user_file(path, "-Dfrom.user=1\n")
    _, options, _, debug = launch(["tovir.user.options=off"])
    assert "-Dfrom.user=1" not in options
    assert not [option for option in options if option.startswith("-Dtovir.user.options.file=")]
    assert "The user's options file" not in debug


def test_check_lists_the_users_lines_after_the_laps_with_what_each_did(launch, app, user_file, stub_home):
    path, shown, env = user_file
    write_user_file(path, "tovir.main.class=com.example.Other\n-Xmx300m\ntovir.jvm.prefer=default\n")
    launch(["-Xmx64m"])  # writes the .lap: line 5 is -Xmx64m
    text = run_check([native_path(app.exe)], env=env).text
    assert f"  user's options file: {shown} (read)\n" in text
    entries = text[text.index("\nEntries\n"):text.index("\nJVMs considered\n")]
    assert entries.index("  line 5: -Xmx64m\n") < entries.index(f"  {shown}:1: tovir.main.class=com.example.Other\n")
    assert (f"  {shown}:1: tovir.main.class=com.example.Other\n    pass 1: does nothing\n"
            "    warning: the user's options file may not set tovir.main.class: the line is ignored\n") in entries
    assert f"  {shown}:2: -Xmx300m\n    pass 3: adds the JVM option -Xmx300m\n    replaces line 5: -Xmx64m\n" in entries
    assert f"warning: replaced by -Xmx300m on {shown}:2: the VM receives only the user's last -Xmx" in entries
    assert f"  {shown}:3: tovir.jvm.prefer=default\n    pass 1: sets tovir.jvm.prefer to \"default\"\n" in entries
    assert f"{shown}:1: warning: the user's options file may not set tovir.main.class" in text


def test_check_says_why_a_user_file_was_not_used(launch, app, user_file):
    path, shown, env = user_file
    write_user_file(path, b"-Dfrom.user=1\0\n")
    launch()
    text = run_check([native_path(app.exe)], env=env).text
    assert (f"  user's options file: {shown} (not used: The configuration file {shown} has a NUL byte "
            "on line 1.)\n") in text
    assert "-Dfrom.user=1" not in text


@pytest.mark.skipif(IS_WINDOWS or "TOVIR_JAVA_CLASSES" not in os.environ, reason="the real JVM runs on Linux")
def test_the_real_vm_takes_the_users_maximum_heap(app, user_file):
    path, _, env = user_file
    libjvm = Path(os.environ["TOVIR_JAVA_HOME"]) / "lib" / "server" / "libjvm.so"
    app.write_lap(f"tovir.jvm.path={libjvm}\ntovir.main.class=tovir.test.Report\ntovir.error.show.detail=true\n"
                  f"-Djava.class.path={os.environ['TOVIR_JAVA_CLASSES']}\n-Xmx64m\n"
                  "tovir.memory.max.total.percent=1\ntovir.memory.max.lower.limit=32768\n")
    write_user_file(path, "-Xmx300m\n")
    result = app.run(env=env)
    assert result.status == 0, result.stderr
    got = json.loads(result.stdout)
    # The VM rounds the maximum to its heap's granule, never by more than a few MB.
    assert 290 * 2**20 < got["maxMemory"] <= 300 * 2**20
    assert [a for a in got["inputArguments"] if a.startswith("-Xmx")] == ["-Xmx300m"]
    assert got["properties"]["tovir.user.options.file"] == str(path)
