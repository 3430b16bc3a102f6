"""A whole launch against the stub JVM library, on every target: the stub's transcript
shows what the launcher handed over and in which order, and each injected failure gives
its own dialog. Under Wine the stub sits in a fake runtime whose jvm.dll imports a DLL
found only in the runtime's bin folder."""
import os
import re
import subprocess
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, TARGET, WINE, native_path, user_options_property, wine_env

pytestmark = pytest.mark.skipif("TOVIR_STUBJVM" not in os.environ, reason="the stub JVM was not built")

SEP = "\\" if IS_WINDOWS else "/"
LIST = ";" if IS_WINDOWS else ":"
LIBRARY = Path("bin", "server", "jvm.dll") if IS_WINDOWS else Path("lib", "server", "libjvm.so")
MAIN = "com/example/App"


@pytest.fixture
def launch(app, stub_home, tmp_path):
    """launch(lines, args, fail) runs the app against the stub; gives (result, transcript)."""
    transcript = tmp_path / "transcript.txt"

    def run(lines=(), args=(), fail="", env=None, jvm=None):
        head = [f"tovir.jvm.path={native_path(jvm or stub_home / LIBRARY)}", "tovir.main.class=com.example.App",
                "tovir.error.show.detail=true"]
        app.write_lap("\n".join(head + list(lines)) + "\n")
        transcript.unlink(missing_ok=True)
        run_env = {"TOVIR_STUB_TRANSCRIPT": native_path(transcript), "TOVIR_STUB_FAIL": fail, **(env or {})}
        result = app.run(list(args), env=run_env)
        return result, read_transcript(transcript)

    return run


def read_transcript(path):
    """Lines as (event, value): narrow strings as bytes, Java strings as text. Some lines
    hold a class name as its raw modified UTF-8, which need not be UTF-8."""
    if not path.exists():
        return []
    events = []
    for line in path.read_text(errors="surrogateescape").splitlines():
        event, _, rest = line.partition(" ")
        if event in ("option", "FindClass", "GetStaticMethodID", "NewStringUTF"):
            events.append((event, bytes.fromhex(rest)))
        elif event in ("NewString", "SetObjectArrayElement"):
            index, _, units = rest.partition(" ")
            text = bytes.fromhex(units).decode("utf-16-be")  # four hex digits a unit
            events.append((event, int(index), text))
        else:
            events.append((event, rest))
    return events


def narrow(text):
    if not IS_WINDOWS:
        return text.encode("utf-8")
    # The ANSI code page (1252 here): a UTF-16 unit it cannot hold becomes "?".
    return b"".join(c.encode("cp1252") if c.encode("utf-16-le")[2:] == b"" and c.encode("cp1252", "ignore")
                    else b"?" * (len(c.encode("utf-16-le")) // 2) for c in text)


@pytest.mark.win32("every JNI call crosses the 32-bit calling convention, and the registers of each argument")
def test_launch_hands_over_options_class_and_arguments_in_order(launch, tmp_path):
    jars = tmp_path / "lib"
    jars.mkdir()
    for name in ("b.jar", "a.jar"):
        (jars / name).write_bytes(b"")
    result, events = launch(["-Dfirst=1", "tovir.memory.max.lower.limit=65536",
                             "tovir.memory.init.lower.limit=4096", f"tovir.classpath.jars.dir={native_path(jars)}",
                             "tovir.library.path.dir=native", "-Dsecond=2"],
                            args=["a", "", "\u0436\u20ac\U0001F600"])
    assert result.status == 0, result.stderr
    assert result.dialogs == []
    lib = native_path(jars) + SEP
    assert events == [
        ("JNI_GetDefaultJavaVMInitArgs", ""),  # main's stack size: no -Xss
        # The plan's options and nothing else: no invocation hooks.
        ("JNI_CreateJavaVM", "version=00010002 nOptions=8 ignoreUnrecognized=0"),
        ("option", b"-Dfirst=1"),
        ("option", b"-Dsecond=2"),
        ("option", b"-Xmx65536k"),
        ("option", b"-Xms4096k"),
        ("option", narrow(user_options_property())),
        ("option", narrow(f"-Djava.class.path={lib}a.jar{LIST}{lib}b.jar")),
        ("option", narrow("-Djava.library.path=native")),
        ("option", narrow("-Dsun.java.command=com.example.App a  \u0436\u20ac\U0001F600")),
        ("ExceptionOccurred", "no"),
        ("FindClass", MAIN.encode()),
        ("ExceptionOccurred", "no"),
        # The VM's version decides how main is found.
        ("FindClass", b"java/lang/System"),
        ("GetStaticMethodID", b"java/lang/System.getProperty(Ljava/lang/String;)Ljava/lang/String;"),
        ("NewStringUTF", b"java.specification.version"),
        ("CallStaticObjectMethod", "java/lang/System"),
        ("DeleteLocalRef", ""),
        ("DeleteLocalRef", ""),
        ("GetStaticMethodID", (MAIN + ".main([Ljava/lang/String;)V").encode()),
        ("ExceptionOccurred", "no"),
        ("FindClass", b"java/lang/String"),
        ("NewObjectArray", "3 java/lang/String"),
        ("DeleteLocalRef", ""),
        ("NewString", 1, "a"),
        ("SetObjectArrayElement", 0, "a"),
        ("DeleteLocalRef", ""),
        ("NewString", 0, ""),
        ("SetObjectArrayElement", 1, ""),
        ("DeleteLocalRef", ""),
        ("NewString", 4, "\u0436\u20ac\U0001F600"),
        ("SetObjectArrayElement", 2, "\u0436\u20ac\U0001F600"),
        ("DeleteLocalRef", ""),
        ("CallStaticVoidMethod", MAIN + " 3"),
        ("DetachCurrentThread", ""),
        ("DestroyJavaVM", ""),
        ("unload", ""),
    ]


@pytest.mark.win32("option text is narrowed in the 32-bit process's ANSI code page")
def test_option_text_is_narrowed_in_the_system_encoding(launch):
    result, events = launch(["-Dtext=${env.TOVIR_TEST_TEXT}"], env={"TOVIR_TEST_TEXT": "\u00e9\u20ac\u0436"})
    assert result.status == 0, result.stderr
    options = [e[1] for e in events if e[0] == "option"]
    # Windows: the ANSI code page (1252 here), where the Cyrillic letter has no place.
    assert options == [b"-Dtext=\xe9\x80?" if IS_WINDOWS else "-Dtext=\u00e9\u20ac\u0436".encode(),
                       narrow(user_options_property()), b"-Dsun.java.command=com.example.App"]


@pytest.mark.parametrize("fail, message, described", [
    # The VM printed nothing: where a probe ran, the failure says that it could not tell why.
    ("create", "Cannot create Java VM." + (" (The JVM's reason could not be learned.)" if IS_WINDOWS else ""), False),
    # The VM's reason, heard again by a probe where it is not seen beside the failure.
    ("create-reason", "Cannot create Java VM." + (" Stub option -Xstub is not valid" if IS_WINDOWS else ""), False),
    ("create-exception", "Error occurred while creating Java VM.", True),
    ("find-class-exception", f"Error occurred while attempting to find Java class {MAIN}", True),
    ("class-missing", f"Cannot find main Java class {MAIN}", False),
    ("method-exception", f"Error occurred while getting main method in Java class {MAIN}", True),
    ("method-missing", "Cannot find main method in Java class.", False),
    ("array", "Error creating new object array to hold command line arguments.", False),
    ("arguments-exception", f"Error occurred while setting command line arguments for the Java class {MAIN}", True),
    # Handed to the thread's uncaught-exception handler as it detaches instead.
    ("main-exception", f"Error occured while calling main method in Java class {MAIN}", False),
])
@pytest.mark.win32("each JNI failure returns through the 32-bit calling convention")
def test_each_injected_failure_gives_its_dialog(launch, fail, message, described):
    result, events = launch(args=["x"], fail=fail)
    assert result.status == 1
    assert result.dialog_text == "Error in Java launcher. " + message
    names = [e[0] for e in events]
    assert ("ExceptionDescribe" in names) == described
    assert (("DetachCurrentThread", "uncaught") in events) == (fail == "main-exception")
    # Only after main has run does the VM end in order (other threads, shutdown hooks);
    # otherwise the library stays loaded until the process ends.
    ended_in_order = fail == "main-exception"
    assert ("DestroyJavaVM" in names) == ended_in_order
    if IS_WINDOWS:
        assert ("unload" in names) == ended_in_order
    if fail == "create-reason":
        # Printed by the launch's VM on its own stream, once: the probe's lead nowhere.
        assert result.stderr.splitlines().count("Stub option -Xstub is not valid") == 1


def other_arch_stub():
    return Path(os.environ["TOVIR_STUBJVM"]).parents[3] / "other-arch" / "bin" / "server" / "jvm.dll"


@pytest.mark.win32("the width the launcher names is its own: 32 here")
@pytest.mark.skipif(not IS_WINDOWS, reason="a Windows architecture mismatch")
def test_library_of_the_other_architecture_is_named_with_its_width(launch):
    result, events = launch(jvm=other_arch_stub())
    assert result.status == 1
    # The configured path is stored in lower case on Windows.
    path = native_path(other_arch_stub()).lower()
    own, other = ("64", "32") if TARGET == "win64" else ("32", "64")
    assert result.dialog_text == (f"Error in Java launcher. The JVM library {path} is {other}-bit, this launcher is "
                                  f"{own}-bit: use the {other}-bit launcher or a {own}-bit JVM.")
    assert events == []


@pytest.mark.win32("the heap's cap is the largest free block of a 2 GB address space")
@pytest.mark.skipif(not IS_WINDOWS, reason="the address space is measured on Windows")
def test_a_heap_from_total_memory_is_capped_by_the_address_space_when_limits_are_checked(launch):
    result, events = launch(["tovir.memory.max.total.percent=100", "tovir.memory.check.limits=true"])
    assert result.status == 0, result.stderr
    maximum = [int(e[1][4:-1]) for e in events if e[0] == "option" and e[1].startswith(b"-Xmx")]
    total_kb = int(re.search(r"^MemTotal:\s+(\d+) kB", Path("/proc/meminfo").read_text(), re.M).group(1))
    assert total_kb > 4 * 1024 * 1024, "a machine of more than 4 GB shows the cap"
    # Less 200 MB of room for what the VM maps besides the heap.
    assert maximum[0] < (2 * 1024 - 200) * 1024 if TARGET == "win32" else maximum[0] > 4 * 1024 * 1024


@pytest.mark.skipif(not IS_WINDOWS, reason="the runtime's bin folder is a Windows DLL search matter")
def test_jvm_dll_imports_resolve_from_the_runtime_bin_folder_only(launch, stub_home, app):
    # Launched from elsewhere, the import still resolves: bin is searched.
    result, events = launch()
    assert result.status == 0 and events[-1] == ("unload", "")
    # Without the DLL in bin the load fails, and says so with the path.
    (stub_home / "bin" / "stubhelper.dll").unlink()
    result, events = launch()
    assert result.status == 1
    assert result.dialog_text.lower().startswith(
        ("Error in Java launcher. Cannot load the JVM library " + native_path(stub_home / LIBRARY) + ": ").lower())
    assert events == []


@pytest.mark.skipif(IS_WINDOWS, reason="a shared object without the export")
def test_library_without_the_export_is_named(launch, stub_home):
    helper = stub_home / "lib" / "libstubhelper.so"
    result, events = launch(jvm=helper)
    assert result.status == 1
    assert result.dialog_text.startswith(f"Error in Java launcher. The JVM library {helper} has no JNI_CreateJavaVM: ")
    assert events == []


# --- the probe's variable ---------------------------------------------------------------

SECRET_LIKE = "0123456789abcdef0123456789abcdef"


@pytest.mark.parametrize("suffix, first", [
    ("", ""),                        # two inherited pipes, such as redirected standard streams
    ("", "tovir vm probe 1"),        # even with the start of the probe's request on them
    ("," + SECRET_LIKE, ""),         # a secret that the pipe does not carry
    ("," + SECRET_LIKE, "f" * 32),   # other bytes first
], ids=["pipes", "request", "secret-missing", "secret-wrong"])
def test_a_variable_naming_real_pipes_without_the_parents_secret_runs_main(app, stub_home, tmp_path, suffix, first):
    transcript = tmp_path / "transcript.txt"
    app.write_lap(f"tovir.jvm.path={native_path(stub_home / LIBRARY)}\ntovir.main.class=com.example.App\n")
    env = {"TOVIR_STUB_TRANSCRIPT": native_path(transcript)}
    if IS_WINDOWS:
        parent = Path(os.environ["TOVIR_STUBJVM"]).parents[3] / "pipeparent.exe"
        done = subprocess.run([WINE, str(parent), app.exe_path, suffix, first], env=wine_env(env), cwd=str(app.root),
                              capture_output=True, timeout=120)
        # What the pipe held is left there: the handles could be another program's.
        assert done.stdout.decode().split() == ["left", str(len(first.encode()))]
    else:
        request, answer = os.pipe(), os.pipe()
        os.write(request[1], first.encode())

        def as_three_and_four():
            os.dup2(request[0], 3)
            os.dup2(answer[1], 4)

        done = subprocess.run([str(app.exe)], env={**os.environ, **env, "TOVIR_VM_PROBE": "3,4" + suffix},
                              cwd=str(app.root), capture_output=True, timeout=120, close_fds=False,
                              preexec_fn=as_three_and_four)
        for end in (*request, *answer):
            os.close(end)
    assert done.returncode == 0, done.stderr
    assert any(event == "CallStaticVoidMethod" for event, *_ in read_transcript(transcript))
