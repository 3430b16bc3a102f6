"""The release package of this build unpacks into a working layout.

The package is made with cpack from the build under test, unpacked, and on Linux its
launcher, renamed and given the package's example .lap unchanged, starts a small Java
program with the machine's JVM, and its tovir-check finds that launch sound.
"""
import json
import os
import shutil
import subprocess
import tarfile
import zipfile
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, TARGET

BUILD_DIR = Path(os.environ.get("TOVIR_BUILD_DIR", "."))
JAVA_HOME = Path(os.environ.get("TOVIR_JAVA_HOME", "/usr/lib/jvm/default-java"))
DOCS = {"configuration.md", "troubleshooting.md", "check.md", "linux.md", "building.md", "shipping.md"}
PLATFORM = {"linux": "linux-x86_64", "linux-aarch64": "linux-aarch64", "win32": "windows-x86", "win64": "windows-x64"}

# The example .lap names this class and takes every jar of lib/.
EXAMPLE_MAIN = """
package com.example;
public class Main {
    public static void main(String[] args) {
        System.out.println("example main: " + String.join(",", args));
        System.out.println("app.home=" + System.getProperty("app.home"));
        System.out.println("max heap MB=" + Runtime.getRuntime().maxMemory() / (1024 * 1024));
    }
}
"""


@pytest.fixture(scope="module")
def package(tmp_path_factory):
    """The unpacked package folder."""
    out = tmp_path_factory.mktemp("package")
    subprocess.run(["cpack", "--config", str(BUILD_DIR / "CPackConfig.cmake"), "-B", str(out)],
                   check=True, capture_output=True, timeout=300)
    [archive] = [path for path in out.iterdir() if path.name.startswith("tovir-") and path.is_file()]
    if IS_WINDOWS:
        assert archive.name.endswith(f"-{PLATFORM[TARGET]}.zip")
        with zipfile.ZipFile(archive) as zipped:
            zipped.extractall(out / "unpacked")
    else:
        assert archive.name.endswith(f"-{PLATFORM[TARGET]}.tar.gz")
        with tarfile.open(archive) as tarred:
            tarred.extractall(out / "unpacked")
    [folder] = (out / "unpacked").iterdir()
    assert folder.name == archive.name.rsplit(".zip", 1)[0].rsplit(".tar.gz", 1)[0]
    return folder


@pytest.mark.win32("the 32-bit build's own package, named windows-x86")
def test_package_holds_launcher_check_tool_example_docs_licence_and_readme(package):
    programs = ({"tovir.exe", "tovirc.exe", "tovir-check.exe", "tovir-pack.exe"} if IS_WINDOWS
                else {"tovir", "tovir-check", "tovir-pack"})
    names = {path.name for path in package.iterdir()}
    assert programs | {"example.lap", "LICENSE", "README.md", "docs"} <= names
    assert DOCS <= {path.name for path in (package / "docs").iterdir()}
    assert "MIT License" in (package / "LICENSE").read_text()
    if IS_WINDOWS:
        # As built: the console launcher stays the launcher with its subsystem field changed.
        for program in programs:
            assert (package / program).read_bytes() == (BUILD_DIR / "src" / program).read_bytes(), program
    else:
        assert all(os.access(package / program, os.X_OK) for program in programs)
        # Shipped stripped: the symbol table is a fifth of the launcher, and nobody needs it.
        for program in programs:
            sections = subprocess.run(["readelf", "-S", str(package / program)], check=True, capture_output=True,
                                      text=True).stdout
            assert ".symtab" not in sections, program


@pytest.mark.skipif(IS_WINDOWS, reason="the packaged Windows launcher needs a Windows JVM")
def test_renamed_launcher_with_example_lap_runs_a_program(package, tmp_path):
    app = tmp_path / "myapp"
    (app / "bin").mkdir(parents=True)
    (app / "lib").mkdir()
    shutil.copy2(package / "tovir", app / "bin" / "myapp")
    shutil.copy2(package / "example.lap", app / "bin" / "myapp.lap")

    source = tmp_path / "src" / "com" / "example" / "Main.java"
    source.parent.mkdir(parents=True)
    source.write_text(EXAMPLE_MAIN)
    classes = tmp_path / "classes"
    subprocess.run([str(JAVA_HOME / "bin" / "javac"), "-d", str(classes), str(source)], check=True, timeout=120)
    with zipfile.ZipFile(app / "lib" / "myapp.jar", "w") as jar:  # a jar needs no manifest
        jar.write(classes / "com" / "example" / "Main.class", "com/example/Main.class")

    result = subprocess.run([str(app / "bin" / "myapp"), "one", "two"], cwd=tmp_path, capture_output=True,
                            text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[0] == "example main: one,two"
    assert lines[1] == f"app.home={app}"
    # Half the memory, kept between 64 MB and 2 GB by the example's limits.
    assert 50 <= int(lines[2].split("=")[1]) <= 2048

    checked = subprocess.run([str(package / "tovir-check"), "--json", str(app / "bin" / "myapp"), "one", "two"],
                             cwd=tmp_path, capture_output=True, text=True, timeout=120)
    assert checked.returncode == 0, checked.stderr
    report = json.loads(checked.stdout)
    assert report["mainClass"]["foundIn"] == "lib/myapp.jar"
    outcome = dict(report["outcome"])
    # What only a created VM can tell (whether it takes every option and finds main).
    assert "--deep" in outcome.pop("onlyTheVmKnows")
    assert outcome == {"status": 0, "warnings": 0, "errors": 0, "failure": None, "detail": None, "reason": None,
                       "endedBy": None, "error": None}


@pytest.mark.skipif(IS_WINDOWS, reason="the packaged Linux tool runs here; Windows packing is tested under Wine")
def test_packaged_tovir_pack_finds_the_launcher_beside_it(package, tmp_path):
    with zipfile.ZipFile(tmp_path / "app.jar", "w") as jar:
        jar.writestr("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nMain-Class: com.example.Main\r\n\r\n")
    packed = subprocess.run([str(package / "tovir-pack"), "-n", "myapp", "-t", TARGET, "app.jar"], cwd=tmp_path,
                            capture_output=True, text=True, timeout=120)
    # The jar holds no class: the check, run by the packaged tool, says so.
    assert packed.returncode == 1, packed.stderr
    assert "the launch would fail: Error occurred while attempting to find Java class com/example/Main" in packed.stdout
    assert (tmp_path / "dist" / TARGET / "bin" / "myapp").read_bytes() == (package / "tovir").read_bytes()
