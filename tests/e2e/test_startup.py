"""The copied executable starts, reads its own location and ends cleanly."""
import os
from pathlib import Path

import pytest

from tovir_harness import native_path


@pytest.mark.win32("the 32-bit executable starts under its own name")
def test_copied_launcher_exits_zero(app):
    # A launch runs a JVM now: the stub library stands in for one on every target.
    stub = Path(os.environ["TOVIR_STUBJVM"])
    app.write_lap(f"tovir.jvm.path={native_path(stub)}\ntovir.main.class=Main\n")
    result = app.run(["a", "b"])
    assert result.status == 0, result.stderr
    assert result.dialogs == []
