"""The placeholder window (Windows): the stub JVM looks for the window named
TovirDummy from inside JNI_CreateJavaVM and again just before main runs, and another
program sends it a message while the VM is created. Wine makes windows only with a
display, so the launcher gets a private Xvfb."""
import os
import subprocess
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, WINE, native_path, wine_env

pytestmark = pytest.mark.skipif(not IS_WINDOWS or not os.environ.get("TOVIR_STUBJVM"),
                                reason="a Windows window, seen by the stub JVM")


def stub_lap(app, check_limits):
    home = Path(os.environ["TOVIR_STUBJVM"]).parents[2]
    app.write_lap(f"tovir.java.home.path={native_path(home)}\ntovir.main.class=com.example.App\n"
                  f"tovir.memory.check.limits={check_limits}\n")


def start_desktop(app, display):
    """Wine lists a program's windows on a display only once the prefix's desktop runs
    there, which the first program with a window starts: a launch before the measured one."""
    app.run(env={"DISPLAY": display})


def window_probes(transcript):
    return [line for line in transcript.read_text().splitlines() if line.startswith("window ")]


@pytest.mark.parametrize("check_limits, during_creation", [("true", "present"), ("false", "absent")])
def test_window_exists_while_the_vm_is_prepared_and_is_gone_before_main(app, tmp_path, display, check_limits,
                                                                          during_creation):
    transcript = tmp_path / "transcript.txt"
    stub_lap(app, check_limits)
    start_desktop(app, display)
    result = app.run(env={"TOVIR_STUB_TRANSCRIPT": str(transcript), "TOVIR_STUB_PROBE_WINDOW": "1",
                          "DISPLAY": display})
    assert result.status == 0, result.stderr
    assert window_probes(transcript) == [f"window {during_creation} at JNI_CreateJavaVM", "window absent at main"]


def test_window_answers_another_program_while_the_vm_is_created(app, tmp_path, display):
    transcript = tmp_path / "transcript.txt"
    stub_lap(app, "true")
    start_desktop(app, display)
    env = {"TOVIR_STUB_TRANSCRIPT": str(transcript), "TOVIR_STUB_PROBE_WINDOW": "1", "DISPLAY": display}
    # Long enough for the other program to start under Wine and find the window first.
    program = app.start(env={**env, "TOVIR_STUB_CREATE_DELAY_MS": "15000"})
    try:
        peer = Path(os.environ["TOVIR_STUBJVM"]).parents[3] / "windowpeer.exe"
        sent = subprocess.run([WINE, str(peer)], env={**wine_env(), "DISPLAY": display}, capture_output=True,
                              timeout=120)
        assert (sent.returncode, sent.stdout.decode().split("\n")[0].strip()) == (0, "answered")
        assert program.finish(timeout=120) == 0, program.text("stderr")
    finally:
        program.kill()
    assert window_probes(transcript) == ["window present at JNI_CreateJavaVM", "window absent at main"]
