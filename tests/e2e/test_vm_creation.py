"""A VM that cannot be created. The launch gives the VM no invocation hooks, so the VM
prints its own reason where it always does, as with java. When JNI_CreateJavaVM returns a
failure, the launcher's failure "Cannot create Java VM." follows. When the VM ends the
process itself while it is created (HotSpot prints "Error occurred during initialization
of VM" and its reason, then ends with status 1 on the creating thread), the launcher's
exit handler shows the failure where the C run-time runs it: on Windows (the C exit),
not on Linux, where HotSpot ends with _exit, exactly as java ends. Where the VM's output
is not seen (the Windows dialog), a probe run of the launcher hears the reason again and
the failure carries it. An end that Java code asks for while the VM is created (its
handler of Ctrl+C: 130; System.exit(n)) or once it exists is the VM's own, silent."""
import os
import signal
import subprocess
from pathlib import Path

import pytest

from test_launch import lap
from test_launch_stub import launch  # noqa: F401  (fixture)
from tovir_harness import IS_WINDOWS

real_jvm = pytest.mark.skipif(IS_WINDOWS or "TOVIR_JAVA_CLASSES" not in os.environ,
                              reason="the real JVM runs on Linux")
def stub_jvm(case):
    """A case of the stand-in VM, which calls the launcher's print, exit and abort hooks: on
    win32 through the 32-bit calling convention."""
    case = pytest.mark.win32("the VM calls the launcher's hooks through the 32-bit calling convention")(case)
    return pytest.mark.skipif("TOVIR_STUBJVM" not in os.environ, reason="the stub JVM was not built")(case)

INIT_ERROR = "Error occurred during initialization of VM"
STUB_REASON = "Stub heap of 512k is too small"


def java(*options, main="tovir.test.Hello"):
    home = Path(os.environ["TOVIR_JAVA_HOME"])
    return subprocess.run([str(home / "bin" / "java"), *options, "-cp", os.environ["TOVIR_JAVA_CLASSES"], main],
                          capture_output=True, text=True, timeout=120)


@real_jvm
@pytest.mark.parametrize("options, reason", [
    (["-Xmx512"], "Too small maximum heap"),
    (["-XX:+UseSerialGC", "-XX:+UseG1GC"], "Multiple garbage collectors selected"),
    (["-XX:MaxMetaspaceSize=1k"], "OutOfMemoryError: Metaspace"),
])
def test_vm_ending_the_process_while_created_ends_as_with_java(app, options, reason):
    # HotSpot on Linux ends with _exit(1): no exit handler runs, the VM's words stand alone.
    app.write_lap(lap("tovir.test.Hello", *options))
    result = app.run()
    assert result.status == 1
    assert result.dialogs == []
    assert result.stdout == f"{INIT_ERROR}\n{reason}\n"
    with_java = java(*options)
    assert (with_java.returncode, with_java.stdout, with_java.stderr) == (1, result.stdout, result.stderr)


@real_jvm
def test_vm_error_returned_after_printing_a_reason_is_followed_by_the_failure(app):
    app.write_lap(lap("tovir.test.Hello", "-XX:MaxHeapFreeRatio=10", "-XX:MinHeapFreeRatio=50"))
    result = app.run()
    assert result.status == 1
    reason = "MinHeapFreeRatio (50) must be less than or equal to MaxHeapFreeRatio (10)"
    assert result.stderr.splitlines()[0] == reason
    assert result.stderr.endswith(f"{app.exe_path}: Error in Java launcher. Cannot create Java VM.\n")
    assert result.dialog_text == "Error in Java launcher. Cannot create Java VM."


@real_jvm
def test_a_long_reason_is_printed_whole_by_the_vm(app):
    # The name comes back in the error, its cause and their stack traces: some 4 KB.
    name = "tovir.test." + "N" * 1500
    options = ["-Xshare:off", f"-Djava.system.class.loader={name}"]
    app.write_lap(lap("tovir.test.Hello", *options))
    result = app.run()
    assert result.status == 1
    printed = " ".join(result.stdout.split())
    assert printed.startswith(f"{INIT_ERROR} java.lang.Error: {name} at java.lang.ClassLoader")
    assert len(printed) > 2 * len(name)  # the name at its start and again further on
    assert result.stdout == java(*options).stdout


@real_jvm
@pytest.mark.parametrize("status", [1, 3])
def test_system_exit_while_the_vm_is_created_ends_silently_with_its_status(app, status):
    # Made by the VM's own thread, not the creating one: no refusal, even with status 1.
    options = [f"-Dtovir.test.exit={status}", "-Djava.system.class.loader=tovir.test.ExitingSystemLoader"]
    app.write_lap(lap("tovir.test.Hello", *options))
    result = app.run()
    with_java = java(*options)
    assert with_java.returncode == status
    assert (result.status, result.stdout, result.stderr) == (status, with_java.stdout, with_java.stderr)
    assert result.dialogs == []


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


def shown_after(reason):
    """The launcher's failure: carrying the probe's reason where the VM's output is not
    seen with it (the Windows dialog), alone where the VM's own words are seen first."""
    return "Error in Java launcher. Cannot create Java VM." + (f" {reason}" if IS_WINDOWS else "")


@stub_jvm
@pytest.mark.parametrize("detail", [True, False], ids=["detail", "no-detail"])
def test_vm_ending_the_process_while_created_shows_the_failure(launch, detail):
    result, events = launch([] if detail else ["tovir.error.show.detail=false"], fail="create-abort")
    assert result.status == 1
    shown = shown_after(f"{INIT_ERROR} {STUB_REASON}")
    assert result.dialog_text == (shown if detail else "Error in Java launcher.")
    # Printed where the VM meant it to go (a text-mode stream on Windows), once: the
    # probe's streams lead nowhere.
    assert result.stdout.replace("\r\n", "\n") == f"{INIT_ERROR}\n{STUB_REASON}\n"
    # No hooks: the VM made its own end, which the launcher let run.
    assert ("abort", "hook returned") in events
    # The probe created the VM again, with the hooks first; without the detail, no probe ran.
    creations = [e for e in events if e[0] == "JNI_CreateJavaVM"]
    assert len(creations) == (2 if IS_WINDOWS and detail else 1)


@stub_jvm
def test_a_long_reason_keeps_the_vms_first_words(launch):
    result, events = launch(fail="create-long-reason")
    assert result.status == 1
    # Wine's trace of the dialog keeps only its first 300 or so characters; on Linux the
    # VM's own lines come first, whole.
    assert result.dialog_text.startswith(shown_after(f"{INIT_ERROR} Stub reason line 00001 of a reason long enough"
                                                     if IS_WINDOWS else ""))
    assert result.stdout.replace("\r\n", "\n").endswith("Stub reason line 01000 of a reason long enough that a "
                                                          "thousand of its lines fill about a hundred kilobytes\n"
                                                          "Stub reason ends\n")


@stub_jvm
@pytest.mark.parametrize("status", [130, 143, 129, 1])
def test_an_end_asked_for_while_the_vm_is_created_keeps_its_status_without_a_failure(launch, status):
    # As the VM's handler of SIGINT, SIGTERM or SIGHUP ends it while it starts (Wine
    # delivers no Ctrl+C to a program without a console), or a System.exit(1) then.
    result, events = launch(fail="create-exit", env={"TOVIR_STUB_EXIT_STATUS": str(status)})
    assert result.status == status
    assert result.dialogs == []
    assert ("exit", f"hook {status}") in events
    assert ("exit", "hook returned") in events
    # No refusal, so no probe.
    assert len([e for e in events if e[0] == "JNI_CreateJavaVM"]) == 1


@stub_jvm
def test_vm_ending_the_process_once_created_keeps_its_status(launch):
    result, events = launch(fail="main-exit")
    assert result.status == 7
    assert result.dialogs == []
    assert "stub main says goodbye" in result.stderr.splitlines()
    assert ("exit", "hook returned") in events
