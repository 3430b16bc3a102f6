"""The demo's application folder, as scripts/demo lays it out, launches and reports.

Guards demo/tovir-demo.lap and the demo program against drift from the launcher.
"""
import os
import re
import shutil
import subprocess
import zipfile
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS

pytestmark = pytest.mark.skipif(IS_WINDOWS, reason="the demo runs the Linux launcher with the machine's JVM")

SOURCE_DIR = Path(os.environ.get("TOVIR_SOURCE_DIR", Path(__file__).resolve().parents[2]))
JAVA_HOME = Path(os.environ.get("TOVIR_JAVA_HOME", "/usr/lib/jvm/default-java"))


def report(stdout):
    return dict(re.findall(r"^  ([\w. ]+?):\s+(.*)$", stdout, flags=re.MULTILINE))


def test_demo_app_folder_launches_and_reports(tmp_path):
    app = tmp_path / "app"
    (app / "bin").mkdir(parents=True)
    (app / "lib").mkdir()
    shutil.copy2(os.environ["TOVIR_EXE"], app / "bin" / "tovir-demo")
    shutil.copy2(SOURCE_DIR / "demo" / "tovir-demo.lap", app / "bin" / "tovir-demo.lap")
    classes = tmp_path / "classes"
    subprocess.run([str(JAVA_HOME / "bin" / "javac"), "--release", "11", "-d", str(classes),
                    str(SOURCE_DIR / "demo" / "src" / "example" / "demo" / "DemoApp.java")], check=True, timeout=120)
    with zipfile.ZipFile(app / "lib" / "tovir-demo.jar", "w") as jar:
        jar.write(classes / "example" / "demo" / "DemoApp.class", "example/demo/DemoApp.class")

    result = subprocess.run([str(app / "bin" / "tovir-demo"), "from-the-command-line"], cwd=tmp_path,
                            capture_output=True, text=True, timeout=120)

    assert result.returncode == 0, result.stderr
    fields = report(result.stdout)
    assert fields["process"].endswith(str(app / "bin" / "tovir-demo"))
    assert fields["app.home"] == str(app)
    assert fields["class path"].endswith(str(app / "lib" / "tovir-demo.jar"))
    assert fields["arguments"] == "2 from-the-command-line | --greeting=hello-from-the-lap"
    # The version bounds of the demo: 11 up to every 21.x.
    major = int(fields["version"].split(".")[0])
    assert 11 <= major <= 21
    # A quarter of the memory, kept between 64 MB and 1 GB; the initial size at most 128 MB.
    max_heap = int(re.search(r"-Xmx(\d+)k", fields["JVM options"]).group(1))
    assert 65536 <= max_heap <= 1048576
    assert int(re.search(r"-Xms(\d+)k", fields["JVM options"]).group(1)) <= min(131072, max_heap)
    records = (app / "tovir-demo-debug.txt").read_text().splitlines()
    assert [record.split(": ")[0] for record in records] == ["The chosen JVM", "The properties chosen"]


def test_packed_demo_as_scripts_demo_pack_makes_it(tmp_path):
    """demo/packed: the demo's manifest and icon, packed for Linux as docs/shipping.md shows."""
    classes = tmp_path / "classes"
    subprocess.run([str(JAVA_HOME / "bin" / "javac"), "--release", "11", "-d", str(classes),
                    str(SOURCE_DIR / "demo" / "src" / "example" / "demo" / "DemoApp.java")], check=True, timeout=120)
    manifest = (SOURCE_DIR / "demo" / "packed" / "MANIFEST.MF").read_text().replace("\n", "\r\n") + "\r\n"
    with zipfile.ZipFile(tmp_path / "tovir-demo.jar", "w") as jar:
        jar.writestr("META-INF/MANIFEST.MF", manifest)
        jar.write(classes / "example" / "demo" / "DemoApp.class", "example/demo/DemoApp.class")

    packed = subprocess.run([os.environ["TOVIR_PACK"], "--name", "tovir-demo", "--target", "linux",
                             "--icon", str(SOURCE_DIR / "demo" / "packed" / "tovir-demo.png"),
                             "--min-java", "11", "--max-heap-percent", "25", "tovir-demo.jar"],
                            cwd=tmp_path, capture_output=True, text=True, timeout=120)
    assert packed.returncode == 0, packed.stderr
    assert packed.stdout.splitlines()[-1].endswith("the launch would go ahead (0 warnings, 0 errors)")
    app = tmp_path / "dist" / "linux"
    assert "Name=tovir demo\n" in (app / "tovir-demo.desktop").read_text()
    result = subprocess.run([str(app / "bin" / "tovir-demo"), "from-the-command-line"], cwd=tmp_path,
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    fields = report(result.stdout)
    assert fields["class path"] == "lib/tovir-demo.jar"
    assert fields["arguments"] == "1 from-the-command-line"
