"""The copied executable starts, reads its own location and ends cleanly."""
from tovir_harness import IS_WINDOWS


def test_copied_launcher_exits_zero(app):
    app.write_lap("")
    result = app.run(["a", "b"])
    assert result.status == 0, result.stderr
    assert result.dialogs == []
