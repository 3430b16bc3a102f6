"""The placeholder window (Windows): the stub JVM looks for the window named
TovirDummy from inside JNI_CreateJavaVM and again just before main runs. Wine makes
windows only with a display, so the launcher gets a private Xvfb."""
import os
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, native_path

pytestmark = pytest.mark.skipif(not IS_WINDOWS or not os.environ.get("TOVIR_STUBJVM"),
                                reason="a Windows window, seen by the stub JVM")


@pytest.mark.parametrize("check_limits, during_creation", [("true", "present"), ("false", "absent")])
def test_window_exists_while_the_vm_is_prepared_and_is_gone_before_main(app, tmp_path, display, check_limits,
                                                                          during_creation):
    home = Path(os.environ["TOVIR_STUBJVM"]).parents[2]
    transcript = tmp_path / "transcript.txt"
    app.write_lap(f"tovir.java.home.path={native_path(home)}\ntovir.main.class=com.example.App\n"
                  f"tovir.memory.check.limits={check_limits}\n")
    env = {"TOVIR_STUB_TRANSCRIPT": str(transcript), "TOVIR_STUB_PROBE_WINDOW": "1", "DISPLAY": display}
    # A new Wine prefix lists another thread's first window only once its desktop has
    # started: the first launch on the display starts it.
    app.run(env=env)
    transcript.unlink(missing_ok=True)
    result = app.run(env=env)
    assert result.status == 0, result.stderr
    probes = [line for line in transcript.read_text().splitlines() if line.startswith("window ")]
    assert probes == [f"window {during_creation} at JNI_CreateJavaVM", "window absent at main"]
