import os
import shutil
import subprocess
from pathlib import Path

import pytest

from tovir_harness import App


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
    yield ":" + number
    server.terminate()
    server.wait(30)
