"""The copied executable starts, reads its own location and ends cleanly."""
import os
from pathlib import Path

from tovir_harness import native_path


def test_copied_launcher_exits_zero(app):
    # A launch runs a JVM now: the stub library stands in for one on every target.
    stub = Path(os.environ["TOVIR_STUBJVM"])
    app.write_lap(f"tovir.jvm.path={native_path(stub)}\ntovir.main.class=Main\n")
    result = app.run(["a", "b"])
    assert result.status == 0, result.stderr
    assert result.dialogs == []
