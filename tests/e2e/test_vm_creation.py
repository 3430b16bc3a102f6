"""A VM that cannot be created ends in the launcher's failure, "Cannot create Java VM."
with what the VM printed as the reason: whether JNI_CreateJavaVM returns an error or the
VM ends the process itself while it is being created (HotSpot prints "Error occurred
during initialization of VM" and its reason, then ends with status 1). Once the VM
exists its ends are its own: System.exit(n) ends with n. What the VM prints always
reaches the stream it was meant for."""
import os
import signal

import pytest

from test_launch import lap
from test_launch_stub import launch  # noqa: F401  (fixture)
from tovir_harness import IS_WINDOWS

real_jvm = pytest.mark.skipif(IS_WINDOWS or "TOVIR_JAVA_CLASSES" not in os.environ,
                              reason="the real JVM runs on Linux")
stub_jvm = pytest.mark.skipif("TOVIR_STUBJVM" not in os.environ, reason="the stub JVM was not built")

INIT_ERROR = "Error occurred during initialization of VM"
STUB_REASON = "Stub heap of 512k is too small"


@real_jvm
@pytest.mark.parametrize("options, reason", [
    (["-Xmx512"], "Too small maximum heap"),
    (["-XX:+UseSerialGC", "-XX:+UseG1GC"], "Multiple garbage collectors selected"),
    (["-XX:MaxMetaspaceSize=1k"], "OutOfMemoryError: Metaspace"),
])
def test_vm_ending_the_process_while_created_shows_the_failure_with_its_reason(app, options, reason):
    app.write_lap(lap("tovir.test.Hello", *options))
    result = app.run()
    assert result.status == 1
    assert result.dialog_text == f"Error in Java launcher. Cannot create Java VM. {INIT_ERROR} {reason}"
    assert result.stdout == f"{INIT_ERROR}\n{reason}\n"


@real_jvm
def test_vm_error_after_printing_a_reason_carries_it(app):
    app.write_lap(lap("tovir.test.Hello", "-XX:MaxHeapFreeRatio=10", "-XX:MinHeapFreeRatio=50"))
    result = app.run()
    assert result.status == 1
    reason = "MinHeapFreeRatio (50) must be less than or equal to MaxHeapFreeRatio (10)"
    assert result.dialog_text.startswith(f"Error in Java launcher. Cannot create Java VM. {reason} ")
    assert result.stderr.splitlines()[0] == reason


@real_jvm
def test_vm_log_reaches_its_stream_during_creation_and_after(app):
    app.write_lap(lap("tovir.test.Hello", "-Xlog:gc,gc+heap+exit:stdout"))
    result = app.run()
    assert result.status == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[0].endswith("[gc] Using G1")
    assert lines[1] == "Hello"
    assert lines[2].endswith("[gc,heap,exit] Heap")


@real_jvm
def test_thread_dump_reaches_standard_output(app):
    app.write_lap(lap("tovir.test.CtrlWait"))
    program = app.start()
    try:
        assert program.wait_for("waiting\n"), program.text("stderr")
        os.kill(program.pid, signal.SIGQUIT)
        assert program.wait_for("Full thread dump"), program.text("stderr")
        assert program.finish(input=b"\n") == 0
    finally:
        program.kill()
    # The dump may still be printing while main ends: only its presence is certain.
    assert program.text().startswith("waiting\n")
    assert "main ended\n" in program.text()


@stub_jvm
@pytest.mark.parametrize("fail, hook", [("create-exit", ("exit", "hook 1")), ("create-abort", ("abort", "hook"))])
@pytest.mark.parametrize("detail", [True, False], ids=["detail", "no-detail"])
def test_vm_ending_the_process_while_created_shows_the_failure(launch, fail, hook, detail):
    result, events = launch([] if detail else ["tovir.error.show.detail=false"], fail=fail)
    assert result.status == 1
    shown = f"Error in Java launcher. Cannot create Java VM. {INIT_ERROR} {STUB_REASON}"
    assert result.dialog_text == (shown if detail else "Error in Java launcher.")
    # Still printed where the VM meant it to go (a text-mode stream on Windows).
    assert result.stdout.replace("\r\n", "\n") == f"{INIT_ERROR}\n{STUB_REASON}\n"
    # The hook was called, and the launcher ended the process before the VM could.
    assert hook in events
    assert (hook[0], "hook returned") not in events


@stub_jvm
def test_vm_ending_the_process_once_created_keeps_its_status(launch):
    result, events = launch(fail="main-exit")
    assert result.status == 7
    assert result.dialogs == []
    assert "stub main says goodbye" in result.stderr.splitlines()
    assert ("exit", "hook returned") in events
