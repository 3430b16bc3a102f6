import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, SANITIZED, TARGET, App, sanitizer_environment, wine_desktops

# Where the sanitized build's processes write their reports, one file a process.
_reports = Path(tempfile.mkdtemp(prefix="tovir-sanitizer-")) if SANITIZED else None
_reported = set()


def pytest_configure(config):
    for mark, build in MARKED_ONLY.values():
        config.addinivalue_line("markers", f"{mark}(reason): a case whose behaviour the {build} build changes; "
                                           "the reason says how")
    if SANITIZED:
        os.environ.update(sanitizer_environment(_reports / "report"))


# Under emulation every program start costs seconds, so the suites of the emulated targets
# run the cases marked as changed by their build; the others run on win64 and Linux x86-64.
# TOVIR_WIN32_ALL=1 (scripts/test --all-win32) or TOVIR_AARCH64_ALL=1 runs every case.
# Target: (mark, the build it names).
MARKED_ONLY = {"win32": ("win32", "32-bit Windows"), "linux-aarch64": ("aarch64", "Linux aarch64")}


def pytest_collection_modifyitems(config, items):
    for mark, _ in MARKED_ONLY.values():
        for item in items:
            marker = item.get_closest_marker(mark)
            if marker and not (marker.args and str(marker.args[0]).strip()):
                raise pytest.UsageError(f"{item.nodeid}: the {mark} mark needs its reason")
    if TARGET not in MARKED_ONLY:
        return
    mark = MARKED_ONLY[TARGET][0]
    if os.environ.get(f"TOVIR_{mark.upper()}_ALL") == "1":
        return
    kept = [item for item in items if item.get_closest_marker(mark)]
    config.hook.pytest_deselected(items=[item for item in items if not item.get_closest_marker(mark)])
    items[:] = kept


def pytest_unconfigure(config):
    if SANITIZED:
        shutil.rmtree(_reports, ignore_errors=True)


@pytest.fixture(autouse=True)
def no_sanitizer_report():
    """A sanitizer report from any process a case started fails that case, even when
    the case expected the process to fail."""
    yield
    if SANITIZED:
        new = sorted(set(_reports.iterdir()) - _reported)
        _reported.update(new)
        if new:
            pytest.fail("sanitizer report:\n" + "\n".join(path.read_text(errors="replace") for path in new),
                        pytrace=False)


@pytest.fixture
def make_app(tmp_path):
    """make_app(name="myapp", in_bin=True) copies the launcher into a new app folder."""
    count = [0]

    def make(name="myapp", in_bin=True, root=None):
        count[0] += 1
        return App(root or tmp_path / f"app{count[0]}", name, in_bin)

    return make


@pytest.fixture
def app(make_app):
    return make_app()


@pytest.fixture
def stub_home(tmp_path):
    """A fake Java home holding the stub JVM (and, on Windows, the DLL it imports)."""
    home = tmp_path / "java home"
    shutil.copytree(Path(os.environ["TOVIR_STUBJVM"]).parents[2], home)
    return home


SCREEN_SIZE = (640, 480)


@pytest.fixture
def display():
    """A private Xvfb for this test; its display name. Stopped afterwards."""
    if not shutil.which("Xvfb"):
        pytest.skip("needs Xvfb")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               f"{SCREEN_SIZE[0]}x{SCREEN_SIZE[1]}x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        server.kill()
        pytest.skip("Xvfb did not start")
    if IS_WINDOWS:
        # Windows are made on the desktop of the Wine prefix. One that an earlier program
        # started without a display gives every window no driver, so that no window can be
        # found; it ends a moment after its last program, and the next starts one on this display.
        deadline = time.monotonic() + 60
        while wine_desktops():
            if time.monotonic() > deadline:
                server.kill()
                pytest.fail(f"the Wine desktop of another display is still there: {wine_desktops()}")
            time.sleep(0.1)
    yield ":" + number
    server.terminate()
    server.wait(30)
