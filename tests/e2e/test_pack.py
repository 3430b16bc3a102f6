"""tovir-pack end to end: from a jar to a ready application folder per target. On Linux the
packed application runs its jar as java -jar does (the real OpenJDK 17) and the Windows
executables it rewrites read back with pefile; under Wine the executable shows its icon and
version to Windows' own calls, runs its jar with the stub JVM, and the folder made under
Wine is the one made on Linux, byte for byte."""
import os
import shutil
import struct
import subprocess
import zipfile
from pathlib import Path

import pytest

from test_config import registered_jre  # noqa: F401 (a fixture)
from test_launch_stub import read_transcript
from test_main_jar import FULL, JAVA_HOME, make_jar
from tovir_harness import IS_WINDOWS, TARGET, WINE, target_command, user_options_property, wine, wine_env, winpath

SOURCE = Path(os.environ.get("TOVIR_SOURCE_DIR", "."))
PACK = os.environ.get("TOVIR_PACK", "")
# The launchers of the other builds of this tree, as a package would carry them.
BUILT = {"win32": SOURCE / "build/win32/src/tovir.exe", "win64": SOURCE / "build/win64/src/tovir.exe",
         "linux": SOURCE / "build/linux/src/tovir"}
LINUX_PACK = SOURCE / "build/linux/src/tovir-pack"
ICON_COLOUR = (0x20, 0x80, 0xE0)


def needs_builds(*names):
    missing = [name for name in names if not BUILT[name].exists()]
    return pytest.mark.skipif(bool(missing), reason=f"the {', '.join(missing)} build of this tree is missing")


def launchers(tmp_path, *targets):
    folder = tmp_path / "launchers"
    for target in targets:
        (folder / target).mkdir(parents=True, exist_ok=True)
        shutil.copy2(BUILT[target], folder / target / BUILT[target].name)
    return folder


def png(width, height, pixel):
    """An RGBA PNG: the top-left 8x8 corner transparent, every other pixel of pixel's colour."""
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"".join(bytes(4) if x < 8 and y < 8 else bytes([*pixel, 255]) for x in range(width))
                    for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def pack(args, cwd, native=False):
    """Runs tovir-pack of this build (under Wine for Windows builds), or the Linux build's."""
    if IS_WINDOWS and not native:
        proc = subprocess.run([WINE, PACK, *map(str, args)], cwd=cwd, env=wine_env(), capture_output=True, timeout=300)
    else:
        program = LINUX_PACK if native else PACK
        proc = subprocess.run(target_command(program, *args), cwd=cwd, capture_output=True, timeout=300)
    return proc.returncode, proc.stdout.decode().replace("\r\n", "\n"), proc.stderr.decode().replace("\r\n", "\n")


def files(folder):
    return sorted(str(p.relative_to(folder)) for p in Path(folder).rglob("*") if p.is_file())


def manifest_jar(path, lines):
    """A jar of a manifest and a made-up class, where no Java classes are built (Windows)."""
    path.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(path, "w") as jar:
        jar.writestr("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n" + "".join(f"{line}\r\n" for line in lines) + "\r\n")
        jar.writestr("com/example/App.class", b"\xca\xfe\xba\xbe")


def app_jar(folder):
    make_jar(folder / "app.jar", FULL + ["Implementation-Title: Demo App", "Implementation-Vendor: Example Ltd",
                                         "Implementation-Version: 2.3.1-SNAPSHOT"], "JarApp", "JarAgent")
    make_jar(folder / "lib" / "helper.jar", [], "JarHelper")
    return folder / "app.jar"


on_linux = pytest.mark.skipif(IS_WINDOWS or "TOVIR_JAVA_CLASSES" not in os.environ, reason="the real JVM runs on Linux")


@on_linux
def test_the_packed_linux_application_runs_its_jar_as_java_jar(tmp_path):
    app_jar(tmp_path)
    status, out, err = pack(["--name", "Demo", "-t", "linux", "--min-java", "17", "--max-java", "17.999", "app.jar"],
                            tmp_path)
    folder = tmp_path / "dist" / "linux"
    assert status == 0, err
    assert out.splitlines() == [
        f"tovir-pack: made {folder} for linux: bin/Demo, its .lap and 2 jars in lib",
        f"tovir-pack: checked {folder}/bin/Demo: the launch would go ahead (0 warnings, 0 errors)"]
    assert files(folder) == ["Demo.desktop", "bin/Demo", "bin/Demo.lap", "lib/app.jar", "lib/lib/helper.jar"]
    assert (folder / "bin/Demo").read_bytes() == Path(os.environ["TOVIR_EXE"]).read_bytes()
    assert os.access(folder / "bin/Demo", os.X_OK) and not os.access(folder / "bin/Demo.lap", os.X_OK)
    assert (folder / "bin/Demo.lap").read_text().splitlines()[2:] == [
        "tovir.error.show.detail=true", "tovir.main.jar=lib/app.jar",
        "tovir.min.java.version=17", "tovir.max.java.version=17.999"]
    assert (folder / "Demo.desktop").read_text() == (
        "[Desktop Entry]\nType=Application\nName=Demo App\nExec=/opt/Demo/bin/Demo\nTerminal=false\n")

    tovir = subprocess.run(target_command(folder / "bin/Demo", "one", "two"), cwd=tmp_path, capture_output=True,
                           text=True, timeout=120)
    java = subprocess.run([JAVA_HOME / "bin/java", "-jar", "lib/app.jar", "one", "two"], cwd=folder,
                          capture_output=True, text=True, timeout=120)
    assert tovir.returncode == java.returncode == 0, tovir.stderr
    expected = [f"inputArguments=[{user_options_property('Demo')}]" if line == "inputArguments=[]" else line
                for line in java.stdout.splitlines()]
    assert tovir.stdout.splitlines() == expected
    assert "helper=JarHelper" in expected and "sun.java.command=lib/app.jar one two" in expected


@on_linux
def test_options_become_lap_lines_desktop_entry_and_icon(tmp_path):
    jars = tmp_path / "jars"
    make_jar(jars / "hello.jar", ["Created-By: test"], "Hello")
    make_jar(jars / "other.jar", [], "JarHelper")
    (tmp_path / "splash.png").write_bytes(png(16, 16, ICON_COLOUR))
    (tmp_path / "icon.png").write_bytes(png(64, 64, ICON_COLOUR))
    status, out, err = pack(["jars", "-n", "Hello Tool", "-t", "linux", "--main-class", "tovir.test.Hello",
                             "--max-heap", "64m", "--max-heap-percent", "25", "--splash", "splash.png",
                             "--startup-archive", "--java-download-url", "https://example.com/java", "--console",
                             "--icon", "icon.png", "--install-folder", "/opt/my tools", "--description", "Says 100%"],
                            tmp_path)
    folder = tmp_path / "dist" / "linux"
    assert status == 0, err
    assert "the launch would go ahead" in out.splitlines()[-1]
    assert files(folder) == ["Hello Tool.desktop", "Hello Tool.png", "bin/Hello Tool", "bin/Hello Tool.lap",
                             "lib/hello.jar", "lib/other.jar", "lib/splash.png"]
    assert (folder / "bin/Hello Tool.lap").read_text().splitlines()[2:] == [
        "tovir.error.show.detail=true", "tovir.main.class=tovir.test.Hello", "tovir.classpath.jars.dir=lib",
        "tovir.jvm.download.url=https://example.com/java", "tovir.memory.max.total.percent=25", "-Xmx64m",
        "tovir.splash=lib/splash.png", "tovir.startup.archive=on"]
    assert (folder / "Hello Tool.desktop").read_text() == (
        "[Desktop Entry]\nType=Application\nName=Hello Tool\nComment=Says 100%\n"
        "Exec=\"/opt/my tools/bin/Hello Tool\"\nIcon=/opt/my tools/Hello Tool.png\nTerminal=true\n")
    assert (folder / "Hello Tool.png").read_bytes() == (tmp_path / "icon.png").read_bytes()


@on_linux
def test_usage_errors_and_refusals(tmp_path):
    app_jar(tmp_path)
    make_jar(tmp_path / "plain.jar", ["Created-By: test"], "Hello")
    usage = "usage: tovir-pack [options] --name NAME --target TARGET... <jar or folder of jars>\n"
    cases = [
        ([], 2, "", "tovir-pack: error: the jar or folder of jars is missing\n" + usage),
        (["app.jar", "-n", "A", "-t", "macos"], 2, "",
         'tovir-pack: error: unknown target "macos"; the targets are win32, win64, linux and linux-aarch64\n' + usage),
        (["--help"], 0, usage, ""),
        (["--version"], 0, "tovir-pack 1.0.0\n", ""),
        (["missing.jar", "-n", "A", "-t", "linux"], 1, "", "tovir-pack: error: there is no file or folder missing.jar\n"),
        (["plain.jar", "-n", "A", "-t", "linux"], 1, "",
         "tovir-pack: error: no jar's manifest names a Main-Class (no main manifest attribute, in plain.jar); "
         "give --main-class\n"),
        (["app.jar", "-n", "A", "-t", "win64", "--launchers", "none"], 1, "",
         "tovir-pack: error: cannot read the win64 launcher none/win64/tovir.exe\n"),
    ]
    for args, status, out, err in cases:
        result = pack(args, tmp_path)
        assert result[0] == status, (args, result)
        assert result[1].startswith(out) and (out or result[1] == ""), (args, result)
        assert result[2] == err, args

    # A folder that holds something is replaced only when asked; a link inside is removed, not followed.
    folder = tmp_path / "dist" / "linux"
    (tmp_path / "outside").mkdir()
    (tmp_path / "outside" / "keep.txt").write_text("kept")
    folder.mkdir(parents=True)
    (folder / "bin").symlink_to(tmp_path / "outside")
    status, _, err = pack(["app.jar", "-n", "A", "-t", "linux"], tmp_path)
    assert (status, err) == (1, f"tovir-pack: error: {folder} is not empty; give --force to replace what it holds\n")
    status, _, err = pack(["app.jar", "-n", "A", "-t", "linux", "--force"], tmp_path)
    assert status == 0, err
    assert (tmp_path / "outside" / "keep.txt").read_text() == "kept"
    assert files(folder) == ["A.desktop", "bin/A", "bin/A.lap", "lib/app.jar", "lib/lib/helper.jar"]

    # The target folder itself must not be a link.
    shutil.rmtree(tmp_path / "dist")
    (tmp_path / "dist").mkdir()
    (tmp_path / "dist" / "linux").symlink_to(tmp_path / "outside")
    status, _, err = pack(["app.jar", "-n", "A", "-t", "linux", "--force"], tmp_path)
    assert (status, err) == (1, f"tovir-pack: error: {tmp_path}/dist/linux is a link; give a folder of its own\n")
    assert (tmp_path / "outside" / "keep.txt").exists()


@on_linux
def test_a_launch_the_check_refuses_ends_with_status_1(tmp_path):
    app_jar(tmp_path)
    status, out, err = pack(["app.jar", "-n", "A", "-t", "linux", "--min-java", "99"], tmp_path)
    launcher = tmp_path / "dist" / "linux" / "bin" / "A"
    assert (status, err) == (1, "")
    assert out.splitlines()[-1] == (f"tovir-pack: checked {launcher}: the launch would fail: No acceptable JVMs were "
                                    f"found. (0 warnings, 1 error; tovir-check {launcher} tells more)")
    assert (launcher.parent / "A.lap").read_text().splitlines()[-1] == "tovir.min.java.version=99"


@on_linux
def test_class_path_entries_that_cannot_be_copied_are_named(tmp_path):
    make_jar(tmp_path / "app.jar", ["Main-Class: tovir.test.JarApp", "Class-Path: helper.jar missing.jar ../up.jar"],
             "JarApp")
    make_jar(tmp_path / "helper.jar", ["Class-Path: sub/deep.jar"], "JarHelper")
    make_jar(tmp_path / "sub" / "deep.jar", [], "Hello")
    status, _, err = pack(["app.jar", "-n", "A", "-t", "linux"], tmp_path)
    assert status == 0, err
    assert err.splitlines() == [
        "tovir-pack: warning: the Class-Path of app.jar names missing.jar, which is not there",
        "tovir-pack: warning: the Class-Path of app.jar names ../up.jar, which is not copied: it leaves the jar's folder"]
    assert files(tmp_path / "dist" / "linux")[-3:] == ["lib/app.jar", "lib/helper.jar", "lib/sub/deep.jar"]


def ico_file(images):
    """An .ico file of (width, data) images."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset, entries = 6 + 16 * len(images), b""
    for width, data in images:
        entries += struct.pack("<BBBBHHII", width % 256, width % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return head + entries + b"".join(data for _, data in images)


@pytest.mark.skipif(IS_WINDOWS, reason="pefile reads them on Linux; Windows reads them under Wine")
@needs_builds("win32", "win64")
def test_windows_executables_made_on_linux_read_back_with_pefile(tmp_path):
    import pefile
    app_jar(tmp_path)
    (tmp_path / "icon.png").write_bytes(png(64, 64, ICON_COLOUR))
    common = ["app.jar", "-n", "Demo", "-t", "win32,win64", "--launchers", launchers(tmp_path, "win32", "win64"),
              "--copyright", "© 2026 Example", "--product-name", "Démo"]
    status, out, err = pack([*common, "--icon", "icon.png", "--console"], tmp_path)
    assert status == 0, err
    assert out.splitlines()[-2:] == [
        f"tovir-pack: check {tmp_path}/dist/win32 where it runs: tovir-check {tmp_path}/dist/win32/bin/Demo.exe",
        f"tovir-pack: check {tmp_path}/dist/win64 where it runs: tovir-check {tmp_path}/dist/win64/bin/Demo.exe"]
    for target, magic in [("win32", 0x10B), ("win64", 0x20B)]:
        folder = tmp_path / "dist" / target
        assert files(folder) == ["bin/Demo.exe", "bin/Demo.lap", "lib/app.jar", "lib/lib/helper.jar"]
        assert (folder / "bin/Demo.lap").read_bytes().split(b"\r\n")[2:] == [
            b"tovir.error.show.detail=true", b"tovir.main.jar=lib\\app.jar", b""]
        pe = pefile.PE(str(folder / "bin/Demo.exe"))
        assert pe.OPTIONAL_HEADER.Magic == magic
        assert pe.OPTIONAL_HEADER.Subsystem == 3, target  # --console
        assert pe.OPTIONAL_HEADER.CheckSum == pe.generate_checksum() != 0
        last = pe.sections[-1]
        assert pe.OPTIONAL_HEADER.SizeOfImage == last.VirtualAddress + (
            (last.Misc_VirtualSize + pe.OPTIONAL_HEADER.SectionAlignment - 1) // pe.OPTIONAL_HEADER.SectionAlignment *
            pe.OPTIONAL_HEADER.SectionAlignment)
        assert [s.Name.rstrip(b"\0") for s in pe.sections[-2:]] == [b".rsrc", b".reloc"]
        assert pe.OPTIONAL_HEADER.DATA_DIRECTORY[5].VirtualAddress == pe.sections[-1].VirtualAddress
        strings = {k.decode(): v.decode() for info in pe.FileInfo[0] if info.Key == b"StringFileInfo"
                   for table in info.StringTable for k, v in table.entries.items()}
        assert strings == {"CompanyName": "Example Ltd", "FileDescription": "Démo", "FileVersion": "2.3.1-SNAPSHOT",
                           "InternalName": "Demo", "LegalCopyright": "© 2026 Example", "OriginalFilename": "Demo.exe",
                           "ProductName": "Démo", "ProductVersion": "2.3.1-SNAPSHOT"}
        fixed = pe.VS_FIXEDFILEINFO[0]
        assert (fixed.FileVersionMS, fixed.FileVersionLS, fixed.ProductVersionMS, fixed.ProductVersionLS) == (
            0x20003, 0x10000, 0x20003, 0x10000)
        resources = {entry.id: entry for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries}
        assert sorted(resources) == [3, 14, 16, 24]
        group = resources[14].directory.entries[0].directory.entries[0].data.struct
        data = pe.get_data(group.OffsetToData, group.Size)
        assert [data[6 + 14 * i] for i in range(struct.unpack_from("<H", data, 4)[0])] == [16, 24, 32, 48, 0]
        manifest = resources[24].directory.entries[0].directory.entries[0].data.struct
        text = pe.get_data(manifest.OffsetToData, manifest.Size).decode()
        assert 'name="Demo" version="2.3.1.0"' in text and "<description>Démo</description>" in text
        assert "tovir" not in text.split("-->")[-1].split("<assemblyIdentity")[0]

    # The same input gives the same bytes; an .ico is taken as it is.
    ico = ico_file([(16, b"\x89PNG small image"), (256, b"\x89PNG large image")])
    (tmp_path / "icon.ico").write_bytes(ico)
    status, _, err = pack([*common, "--icon", "icon.png", "--console", "-o", "again"], tmp_path)
    assert status == 0, err
    for target in ("win32", "win64"):
        assert (tmp_path / "again" / target / "bin/Demo.exe").read_bytes() == \
            (tmp_path / "dist" / target / "bin/Demo.exe").read_bytes()
    status, _, err = pack([*common, "--icon", "icon.ico", "-o", "ico"], tmp_path)
    assert status == 0, err
    pe = pefile.PE(str(tmp_path / "ico" / "win64" / "bin/Demo.exe"))
    assert pe.OPTIONAL_HEADER.Subsystem == 2
    icons = {entry.id: entry for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries}[3].directory.entries
    images = [pe.get_data(e.directory.entries[0].data.struct.OffsetToData, e.directory.entries[0].data.struct.Size)
              for e in icons]
    assert images == [b"\x89PNG small image", b"\x89PNG large image"]


def probe(exe):
    result = wine(os.environ["TOVIR_RESOURCE_PROBE"], winpath(exe))
    return result.stdout.decode("utf-8").replace("\r\n", "\n").splitlines()


on_wine = pytest.mark.skipif(not IS_WINDOWS or "TOVIR_STUBJVM" not in os.environ,
                             reason="Windows reads the resources under Wine; the stub JVM runs the jar")


@on_wine
@pytest.mark.win32("the 32-bit launcher's PE32 headers and resources are rewritten by the 32-bit tool")
def test_windows_shows_the_icon_and_version_and_the_jar_runs(tmp_path, registered_jre):  # noqa: F811
    _, version = registered_jre()
    manifest_jar(tmp_path / "app.jar", ["Main-Class: com.example.App", "Implementation-Vendor: Example Ltd"])
    (tmp_path / "icon.png").write_bytes(png(64, 64, ICON_COLOUR))
    status, out, err = pack(["app.jar", "-n", "Demo", "-t", TARGET, "--icon", "icon.png", "--app-version", "4.5.6.7",
                             "--product-name", "Démo", "--copyright", "© 2026 Example",
                             "--min-java", version, "--max-java", version], tmp_path)
    exe = tmp_path / "dist" / TARGET / "bin" / "Demo.exe"
    assert status == 0, (out, err)
    assert out.splitlines()[-1] == f"tovir-pack: checked {winpath(exe)}: the launch would go ahead (0 warnings, 0 errors)"
    assert probe(exe) == ["fixed 4.5.6.7 4.5.6.7", "ProductName=Démo", "FileDescription=Démo",
                          "CompanyName=Example Ltd", "LegalCopyright=© 2026 Example", "FileVersion=4.5.6.7",
                          "ProductVersion=4.5.6.7", "icons 1", "large 32x32 2080e0", "small 16x16 2080e0"]

    transcript = tmp_path / "transcript.txt"
    result = subprocess.run([WINE, str(exe), "a"], cwd=tmp_path, capture_output=True, timeout=120,
                            env=wine_env({"TOVIR_STUB_TRANSCRIPT": winpath(transcript)}))
    assert result.returncode == 0, result.stderr
    events = read_transcript(transcript)
    options = [e[1] for e in events if e[0] == "option"]
    assert b"-Djava.class.path=lib\\app.jar" in options and b"-Dsun.java.command=lib\\app.jar a" in options, options
    assert ("CallStaticVoidMethod", "com/example/App 1") in events

    # --console: the same executable but for its subsystem field (and checksum); it prints to a pipe.
    status, out, err = pack(["app.jar", "-n", "Demo", "-t", TARGET, "--icon", "icon.png", "--app-version", "4.5.6.7",
                             "--product-name", "Démo", "--copyright", "© 2026 Example",
                             "--min-java", version, "--max-java", version, "--console", "-o", "console"], tmp_path)
    assert status == 0, (out, err)
    console = tmp_path / "console" / TARGET / "bin" / "Demo.exe"
    gui_bytes, console_bytes = exe.read_bytes(), console.read_bytes()
    header = struct.unpack_from("<I", gui_bytes, 0x3C)[0] + 24
    differing = {i for i in range(len(gui_bytes)) if gui_bytes[i] != console_bytes[i]}
    assert len(gui_bytes) == len(console_bytes) and header + 68 in differing
    assert differing <= set(range(header + 64, header + 70))  # the checksum and the subsystem field
    assert struct.unpack_from("<H", console_bytes, header + 68)[0] == 3
    result = subprocess.run([WINE, str(console), "a"], cwd=tmp_path, capture_output=True, timeout=120,
                            env=wine_env({"TOVIR_STUB_MAIN_PRINTS": "1"}))
    assert (result.returncode, result.stdout.decode().splitlines()) == (0, ["stub main: 1 arguments"]), result.stderr


@pytest.mark.skipif(TARGET != "win64", reason="the 64-bit tool under Wine against the Linux one")
@needs_builds("win32", "win64", "linux")
def test_the_folder_made_under_wine_is_the_one_made_on_linux(tmp_path):
    if not LINUX_PACK.exists():
        pytest.skip("the linux build of this tree is missing")
    manifest_jar(tmp_path / "app.jar", [*FULL, "Implementation-Title: Demo"])
    manifest_jar(tmp_path / "lib" / "helper.jar", [])
    (tmp_path / "icon.png").write_bytes(png(64, 64, ICON_COLOUR))
    (tmp_path / "splash.png").write_bytes(png(16, 16, ICON_COLOUR))
    folder = launchers(tmp_path, "win32", "win64", "linux")
    args = ["app.jar", "-n", "Demo", "-t", "win32,win64,linux", "--icon", "icon.png", "--splash", "splash.png",
            "--company", "Example Ltd", "--app-version", "1.2.3", "--min-java", "17", "--startup-archive"]
    made_on_linux = pack([*args, "--launchers", folder, "-o", "linux-made"], tmp_path, native=True)
    made_on_wine = pack([*args, "--launchers", winpath(folder), "-o", "wine-made"], tmp_path)
    assert "tovir-pack: made" in made_on_linux[1] and "tovir-pack: made" in made_on_wine[1], (made_on_linux, made_on_wine)
    linux_made, wine_made = tmp_path / "linux-made", tmp_path / "wine-made"
    assert files(linux_made) == files(wine_made)
    assert len(files(linux_made)) == 17
    for name in files(linux_made):
        assert (linux_made / name).read_bytes() == (wine_made / name).read_bytes(), name
