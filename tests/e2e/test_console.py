"""Console-control events end to end on Linux: SIGINT, SIGHUP and SIGTERM reach a real
JVM's Java program through initiateExit(0), and while the VM is still being created end
the process as with java; the stub JVM's transcript shows the calls an event makes, and
that an event after DestroyJavaVM is survived."""
import os
import signal
import subprocess
import time
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, Running, native_path, target_command

needs_real_jvm = pytest.mark.skipif(IS_WINDOWS or not os.environ.get("TOVIR_JAVA_CLASSES"),
                                    reason="runs Java programs on the machine's JVM")
# Wine turns a SIGINT into a Ctrl+C event only for a process with a console, and the
# launcher is a GUI program without one; the event table is a unit test there instead.
needs_stub = pytest.mark.skipif(IS_WINDOWS or not os.environ.get("TOVIR_STUBJVM"),
                                reason="needs the stub JVM and a way to send it console events")


def java_lap(main_class, trap):
    home = os.environ["TOVIR_JAVA_HOME"]
    return (f"tovir.java.home.path={home}\ntovir.main.class={main_class}\n"
            f"-Djava.class.path={os.environ['TOVIR_JAVA_CLASSES']}\ntovir.trap.console.ctrl={trap}\n")


@pytest.fixture(autouse=True)
def signals_not_ignored():
    """A shell's background job starts with SIGINT ignored, and children inherit that;
    the JVM then leaves it ignored. Let the launcher start as from a terminal."""
    caught = [signal.SIGINT, signal.SIGHUP, signal.SIGTERM]
    earlier = {number: signal.getsignal(number) for number in caught}
    for number in caught:
        if earlier[number] == signal.SIG_IGN:
            signal.signal(number, signal.default_int_handler if number == signal.SIGINT else signal.SIG_DFL)
    yield
    for number in caught:
        signal.signal(number, earlier[number])


@pytest.fixture
def started():
    """started(app, ...) starts the launcher; whatever still runs at the end is killed."""
    running = []

    def start(app, **kwargs):
        running.append(app.start(**kwargs))
        return running[-1]

    yield start
    for process in running:
        process.kill()


@pytest.mark.aarch64("signal handling with the arm64 JVM")
@needs_real_jvm
@pytest.mark.parametrize("sent", [signal.SIGINT, signal.SIGTERM, signal.SIGHUP], ids=lambda s: s.name)
def test_signal_calls_initiate_exit_on_another_thread_and_the_program_goes_on(app, started, sent):
    app.write_lap(java_lap("tovir.test.CtrlWait", "true"))
    program = started(app)
    assert program.wait_for("waiting\n"), program.text("stderr")
    os.kill(program.pid, sent)
    assert program.wait_for("initiateExit(0) main-thread=false daemon=false\n"), program.text("stderr")
    assert program.finish(b"\n") == 0
    assert program.text().splitlines() == ["waiting", "initiateExit(0) main-thread=false daemon=false",
                                           "main ended", "shutdown hook"]


@needs_real_jvm
def test_each_of_several_signals_gets_its_own_call(app, started):
    app.write_lap(java_lap("tovir.test.CtrlWait", "yes"))
    program = started(app)
    assert program.wait_for("waiting\n")
    call = "initiateExit(0) main-thread=false daemon=false\n"
    for count, sent in enumerate([signal.SIGINT, signal.SIGHUP, signal.SIGINT], start=1):
        os.kill(program.pid, sent)
        assert program.wait_for(call * count)
    assert program.finish(b"\n") == 0


@needs_real_jvm
def test_main_class_without_initiate_exit_describes_the_lookup_failure_and_gets_the_default_action(app, started):
    app.write_lap(java_lap("tovir.test.CtrlWaitNoExit", "true"))
    program = started(app)
    assert program.wait_for("waiting\n")
    os.kill(program.pid, signal.SIGINT)
    assert program.wait_for("java.lang.NoSuchMethodError: initiateExit", "stderr"), program.text("stderr")
    # Undelivered, the event is not swallowed: the JVM's own handling ends the program
    # while main still waits for its input.
    assert program.finish() == 128 + signal.SIGINT
    assert program.text().splitlines() == ["waiting"]
    assert app.exe_path not in program.text("stderr")  # no failure dialog


@needs_real_jvm
@pytest.mark.parametrize("trap", ["false", None])
def test_without_the_key_the_jvm_handles_sigint_itself(app, started, trap):
    lap = java_lap("tovir.test.CtrlWait", trap)
    app.write_lap(lap if trap else lap.replace("tovir.trap.console.ctrl=None\n", ""))
    program = started(app)
    assert program.wait_for("waiting\n")
    os.kill(program.pid, signal.SIGINT)
    assert program.finish() == 130
    assert program.text().splitlines() == ["waiting", "shutdown hook"]


@needs_real_jvm
@pytest.mark.parametrize("sent", [signal.SIGINT, signal.SIGTERM, signal.SIGHUP], ids=lambda s: s.name)
def test_a_signal_while_the_vm_is_created_ends_as_with_java_without_a_failure(app, started, sent):
    # The VM's own handler asks to end with 128 + the signal while the VM is still being
    # created: no failure to start, and no failure message.
    loader = "-Djava.system.class.loader=tovir.test.SlowSystemLoader"
    app.write_lap(java_lap("tovir.test.Hello", "false") + loader + "\n")
    java = target_command(Path(os.environ["TOVIR_JAVA_HOME"]) / "bin" / "java", "-cp", os.environ["TOVIR_JAVA_CLASSES"],
                          loader, "tovir.test.Hello")
    ended = []
    for program in (started(app), Running(subprocess.Popen(java, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                                           stderr=subprocess.PIPE))):
        try:
            assert program.wait_for("loader waiting\n", "stderr"), program.text("stderr")
            os.kill(program.pid, sent)
            ended.append((program.finish(), program.text("stderr")))
        finally:
            program.kill()
    launcher, java = ended
    assert launcher == java
    assert launcher[0] == 128 + sent
    assert launcher[1].endswith("\nloader waiting\n")  # after the VM's warning about its class cache


def stub_home():
    return Path(os.environ["TOVIR_STUBJVM"]).parents[2]


def transcript_hex(text):
    return text.encode("ascii").hex()


def stub_lap(trap="true"):
    return (f"tovir.java.home.path={native_path(stub_home())}\ntovir.main.class=com.example.App\n"
            f"tovir.trap.console.ctrl={trap}\n")


def lines_after(transcript, marker):
    lines = transcript.read_text(errors="surrogateescape").splitlines()
    return lines[lines.index(marker) + 1:]


def wait_for_transcript(program, transcript, marker):
    """Waits until the stub has written a line starting with the marker."""
    for _ in range(600):
        if transcript.exists() and any(line.startswith(marker) for line in transcript.read_text(errors="surrogateescape").splitlines()):
            return True
        if program.process.poll() is not None:
            return False
        time.sleep(0.1)
    return False


@needs_stub
def test_ctrl_c_makes_the_stub_see_attach_lookup_call_with_zero_and_detach(app, started, tmp_path):
    transcript = tmp_path / "transcript.txt"
    app.write_lap(stub_lap())
    program = started(app, env={"TOVIR_STUB_TRANSCRIPT": str(transcript), "TOVIR_STUB_MAIN_WAITS": "1"})
    assert wait_for_transcript(program, transcript, "CallStaticVoidMethod")
    os.kill(program.pid, signal.SIGINT)
    assert program.finish() == 0, program.text("stderr")
    main_call = next(line for line in transcript.read_text(errors="surrogateescape").splitlines() if line.startswith("CallStaticVoidMethod"))
    after_main = lines_after(transcript, main_call)
    assert after_main[:6] == [
        "AttachCurrentThread",
        "FindClass " + transcript_hex("com/example/App"),
        "GetStaticMethodID " + transcript_hex("com/example/App.initiateExit(I)V"),
        "initiateExit 0",
        "ExceptionOccurred no",
        "DetachCurrentThread",
    ]
    assert "DestroyJavaVM" in after_main[6:]


@needs_stub
def test_an_event_after_destroy_java_vm_finds_no_vm_and_gets_the_default_action(app, started, tmp_path):
    transcript = tmp_path / "transcript.txt"
    app.write_lap(stub_lap())
    program = started(app, env={"TOVIR_STUB_TRANSCRIPT": str(transcript), "TOVIR_STUB_DESTROY_WAITS": "1"})
    assert wait_for_transcript(program, transcript, "DestroyJavaVM")
    os.kill(program.pid, signal.SIGINT)
    # Undeliverable, the event is not swallowed: the stub has no handler of its own, so
    # the signal's default action ends the process.
    assert program.finish() == -signal.SIGINT, program.text("stderr")
    assert lines_after(transcript, "DestroyJavaVM")[:1] == ["AttachCurrentThread"]
    assert not any(line.startswith("FindClass") for line in lines_after(transcript, "DestroyJavaVM"))
