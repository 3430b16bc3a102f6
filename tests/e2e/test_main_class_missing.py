"""Without a main class there is nothing to run: the launch fails before the JVM library
is loaded, and names the file to add tovir.main.class to."""
import os

import pytest

from test_launch import LIBJVM
from test_launch_stub import LIBRARY
from tovir_harness import IS_WINDOWS, native_path

MESSAGE = "No main class is configured: add tovir.main.class to "


@pytest.mark.skipif("TOVIR_STUBJVM" not in os.environ, reason="the stub JVM was not built")
@pytest.mark.parametrize("line", ["", "tovir.main.class=  \n"], ids=["no-key", "empty-value"])
def test_no_main_class_fails_before_the_jvm_library_is_loaded(app, stub_home, tmp_path, line):
    transcript = tmp_path / "transcript.txt"
    app.write_lap(f"tovir.jvm.path={native_path(stub_home / LIBRARY)}\ntovir.error.show.detail=true\n{line}")
    result = app.run(env={"TOVIR_STUB_TRANSCRIPT": native_path(transcript)})
    assert result.status == 1
    assert result.dialog_text == "Error in Java launcher. " + MESSAGE + native_path(app.lap)
    assert not transcript.exists()


@pytest.mark.skipif(IS_WINDOWS or "TOVIR_JAVA_CLASSES" not in os.environ, reason="the real JVM runs on Linux")
@pytest.mark.parametrize("detail", [True, False], ids=["detail", "no-detail"])
def test_no_main_class_gives_the_failure_and_no_java_trace(app, detail):
    app.write_lap(f"tovir.jvm.path={LIBJVM}\ntovir.error.show.detail={str(detail).lower()}\n")
    result = app.run()
    assert result.status == 1
    assert result.dialog_text == "Error in Java launcher." + (" " + MESSAGE + str(app.lap) if detail else "")
    assert result.stderr.splitlines() == [f"{app.exe_path}: {result.dialog_text}"]
