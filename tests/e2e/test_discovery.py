"""Finding the Java that people have today, end to end: the further sources that the
launcher reads when the classic scan finds nothing acceptable (tovir.jvm.search), with
fake Java homes that hold the stub JVM. Under Wine the vendors' registry keys are real
keys in the target's view; on Linux the real OpenJDK 17 is launched once through
JAVA_HOME."""
import json
import os
import shutil
from pathlib import Path

import pytest

from tovir_harness import (IS_WINDOWS, REG_VIEW, TARGET, native_path, real_runtime_copy, reg_add, reg_delete,
                           reg_exists, run_check, wine, wine_env, winpath)

pytestmark = pytest.mark.skipif("TOVIR_STUBJVM" not in os.environ, reason="the stub JVM was not built")

STUB_HOME = Path(os.environ.get("TOVIR_STUBJVM", "/nonexistent")).parents[2]
LIBRARY = Path("bin", "server", "jvm.dll") if IS_WINDOWS else Path("lib", "server", "libjvm.so")
JAVAC = "javac.exe" if IS_WINDOWS else "javac"
JAVA = "java.exe" if IS_WINDOWS else "java"
NONE_FOUND = "Error in Java launcher. No acceptable JVMs were found."


@pytest.fixture
def java_home(tmp_path):
    """java_home(name, version, sdk=True, library=None): a fake Java home holding the stub
    JVM (or the given library file instead), with a release file naming the version. On
    Windows the stub imports a DLL that only the home's bin folder holds: a launch from
    any source shows that bin is in the DLL search."""
    def make(name, version, sdk=True, library=None):
        home = tmp_path / name
        shutil.copytree(STUB_HOME, home)
        (home / "release").write_text(f'IMPLEMENTOR="Test"\nJAVA_VERSION="{version}"\n')
        (home / "bin").mkdir(exist_ok=True)
        if sdk:
            (home / "bin" / JAVAC).write_bytes(b"")
        if library is not None:
            shutil.copyfile(library, home / LIBRARY)
        return home

    return make


@pytest.fixture
def registry():
    """registry(key, value, data, kind="REG_SZ") adds a value in the target's view;
    whatever it creates is removed afterwards."""
    created = []

    def add(key, value, data, kind="REG_SZ"):
        parts = key.split("\\")
        for depth in range(3, len(parts) + 1):  # below HKxx\SOFTWARE
            prefix = "\\".join(parts[:depth])
            if prefix in created or not reg_exists(prefix):
                if prefix not in created:
                    created.append(prefix)
                break
        if kind == "REG_SZ":
            reg_add(key, value, data)
        else:
            wine("reg", "add", key, "/f", REG_VIEW, "/v", value, "/t", kind, "/d", data)

    yield add
    for key in reversed(created):
        reg_delete(key)


@pytest.fixture
def launch(app, tmp_path):
    """launch(lines, env) runs the app against whatever JVM it finds; gives the result and
    the home it chose (None when the stub did not run)."""
    transcript = tmp_path / "transcript.txt"

    def run(lines=(), env=None):
        head = ["tovir.main.class=com.example.App", "tovir.error.show.detail=true", "-Dfound=${FOUND_JAVA_HOME}"]
        app.write_lap("\n".join(head + list(lines)) + "\n")
        transcript.unlink(missing_ok=True)
        # Nothing of the machine that runs the tests: no JAVA_HOME or JDK_HOME, and on
        # Linux no java on PATH and no home folder of JDKs.
        quiet = {"JAVA_HOME": "", "JDK_HOME": ""}
        if not IS_WINDOWS:
            quiet.update({"PATH": "/nonexistent", "HOME": str(tmp_path / "nobody")})
        result = app.run(env={**quiet, "TOVIR_STUB_TRANSCRIPT": native_path(transcript), **(env or {})})
        found = None
        if transcript.exists():
            for line in transcript.read_text().splitlines():
                event, _, rest = line.partition(" ")
                if event == "option" and bytes.fromhex(rest).startswith(b"-Dfound="):
                    found = bytes.fromhex(rest)[len(b"-Dfound="):].decode()
        return result, found

    return run


def chose(outcome, home):
    """The launch ran the stub of the home (a path as the launcher sees it, or a Path)."""
    result, found = outcome
    assert result.status == 0, result.dialog_text
    assert found == (home if isinstance(home, str) else native_path(home))


def refused(outcome):
    result, found = outcome
    assert result.status == 1
    assert result.dialog_text == NONE_FOUND
    assert found is None


# Versions no real machine has: on Linux the JVM folders of /usr/lib/jvm stay unacceptable.
ONLY_FAKES = ["tovir.min.java.version=99"]


def test_java_home_is_found_without_a_final_separator(java_home, launch):
    home = java_home("jdk-99", "99.0.1")
    chose(launch(ONLY_FAKES, env={"JAVA_HOME": native_path(home) + ("\\" if IS_WINDOWS else "/")}), home)


def test_the_first_java_on_path_gives_its_home(java_home, launch, tmp_path):
    first, second = java_home("jre-99", "99.0.1", sdk=False), java_home("jdk-99", "99.0.2")
    for home in (first, second):
        (home / "bin" / JAVA).write_bytes(b"")
        (home / "bin" / JAVA).chmod(0o755)
    if IS_WINDOWS:
        env = {"WINEPATH": f"{winpath(first / 'bin')};{winpath(second / 'bin')}"}
    else:
        # /usr/bin/java -> /etc/alternatives/java -> the home's bin/java
        links = tmp_path / "usr" / "bin"
        alternatives = tmp_path / "etc" / "alternatives"
        links.mkdir(parents=True)
        alternatives.mkdir(parents=True)
        (alternatives / "java").symlink_to(first / "bin" / "java")
        (links / "java").symlink_to(alternatives / "java")
        env = {"PATH": f"{tmp_path / 'empty'}:{links}:{second / 'bin'}"}
    chose(launch(ONLY_FAKES, env=env), first)


def test_an_early_access_build_is_chosen_only_when_allowed(java_home, launch):
    # It used to pass a minimum of its own feature release, compared as text.
    home = java_home("jdk-99-ea", "99-ea")
    env = {"JAVA_HOME": native_path(home)}
    refused(launch(ONLY_FAKES, env=env))
    refused(launch(["tovir.min.java.version=98", "tovir.jvm.prerelease=refuse"], env=env))
    chose(launch(["tovir.min.java.version=98", "tovir.jvm.prerelease=allow"], env=env), home)


def test_nothing_acceptable_anywhere_is_still_refused(java_home, launch):
    home = java_home("jdk-99", "99.0.1")
    refused(launch(["tovir.min.java.version=100"], env={"JAVA_HOME": native_path(home)}))


@pytest.mark.skipif(IS_WINDOWS, reason="the folders where SDKMAN and IDEs keep JDKs on Linux")
def test_sdkman_and_ide_folders_of_the_home_folder(java_home, launch, tmp_path):
    user = tmp_path / "user"
    sdkman = user / ".sdkman" / "candidates" / "java"
    ide = user / ".jdks"
    sdkman.mkdir(parents=True)
    ide.mkdir(parents=True)
    tem = java_home("tem", "99.0.1")
    jbr = java_home("jbr", "99.0.3")
    (sdkman / "99.0.1-tem").symlink_to(tem)
    (sdkman / "current").symlink_to(tem)
    (ide / "jbr-99").symlink_to(jbr)
    # Each home as its folder lists it; the link "current" names a home already listed.
    chose(launch(ONLY_FAKES, env={"HOME": str(user)}), str(ide / "jbr-99"))
    chose(launch(ONLY_FAKES + ["tovir.max.java.version=99.0.2"], env={"HOME": str(user)}), str(sdkman / "99.0.1-tem"))


def elf_header(bits, machine):
    """The start of a shared object for another width or processor: enough to be told."""
    header = bytearray(64)
    header[0:4] = b"\x7fELF"
    header[4] = 2 if bits == 64 else 1
    header[5] = 1  # little-endian
    header[6] = 1
    header[18:20] = machine.to_bytes(2, "little")
    return bytes(header)


@pytest.mark.skipif(IS_WINDOWS, reason="ELF libraries")
@pytest.mark.parametrize("bits, machine", [(32, 3), (64, 183)], ids=["32-bit x86", "64-bit ARM"])
def test_a_libjvm_for_another_width_or_processor_is_skipped(java_home, launch, tmp_path, bits, machine):
    foreign = tmp_path / "foreign-libjvm.so"
    foreign.write_bytes(elf_header(bits, machine))
    newer = java_home("jdk-99.0.2", "99.0.2", library=foreign)
    older = java_home("jdk-99.0.1", "99.0.1")
    (older / "bin" / JAVA).write_bytes(b"")
    (older / "bin" / JAVA).chmod(0o755)
    chose(launch(ONLY_FAKES, env={"JAVA_HOME": str(newer), "PATH": str(older / "bin")}), older)
    refused(launch(ONLY_FAKES, env={"JAVA_HOME": str(newer)}))


real_jvm_only = pytest.mark.skipif(IS_WINDOWS or "TOVIR_JAVA_CLASSES" not in os.environ,
                                   reason="the real JVM runs on Linux")


def run_report(app, tmp_path, lines=(), env=None):
    """Runs tovir.test.Report on whichever real JVM the launcher chooses: its home and its
    java.version."""
    app.write_lap(f"tovir.main.class=tovir.test.Report\n-Djava.class.path={os.environ['TOVIR_JAVA_CLASSES']}\n"
                  "tovir.error.show.detail=true\n-Dfound=${FOUND_JAVA_HOME}\n" + "".join(f"{line}\n" for line in lines))
    result = app.run(env={"JAVA_HOME": "", "JDK_HOME": "", "PATH": "/nonexistent", "HOME": str(tmp_path / "nobody"),
                          **(env or {})})
    assert result.status == 0, result.stderr
    properties = json.loads(result.stdout)["properties"]
    return properties["found"], properties["java.version"]


@real_jvm_only
def test_the_real_openjdk_through_java_home_when_the_jvm_folders_offer_nothing(app, tmp_path):
    # /usr/lib/jvm holds development kits only, so a .lap that requires a runtime finds
    # nothing there; JAVA_HOME names a runtime made of the real OpenJDK 17's files.
    runtime = real_runtime_copy(tmp_path / "jre-17")
    found, version = run_report(app, tmp_path, ["tovir.java.bundle=require_jre"], env={"JAVA_HOME": str(runtime)})
    assert found == str(runtime)
    assert version.split(".")[0] == "17"


@real_jvm_only
@pytest.mark.parametrize("variable", ["JAVA_HOME", "JDK_HOME", "PATH"])
def test_the_java_the_user_chose_wins_over_the_jvm_folders(app, tmp_path, variable):
    # /usr/lib/jvm holds acceptable JVMs (the system's 17 and Temurin 25): the Java that
    # the user's environment names is still the one java runs, so the launcher runs it.
    runtime = real_runtime_copy(tmp_path / "sdkman" / "17.0-tem")
    value = str(runtime / "bin") if variable == "PATH" else str(runtime)
    found, version = run_report(app, tmp_path, env={variable: value})
    assert found == str(runtime)
    assert version.split(".")[0] == "17"


@real_jvm_only
@pytest.mark.skipif(not os.path.exists("/etc/alternatives/java"), reason="no system default Java")
def test_the_system_default_wins_over_a_higher_jvm(app, tmp_path):
    default = Path(os.path.realpath("/etc/alternatives/java")).parents[1]
    found, _ = run_report(app, tmp_path)
    assert found == str(default)
    found, version = run_report(app, tmp_path, ["tovir.jvm.prefer=highest"])
    assert found != str(default) and version.split(".")[0] == "25"


JAVA_HOME_FORMS = ['"{home}"', '  {home}  ', '{home}{sep}bin', ' "{home}{sep}bin{sep}" ']


@pytest.mark.parametrize("form", JAVA_HOME_FORMS, ids=["quoted", "blanks", "bin", "quoted bin"])
def test_java_home_is_read_as_a_person_means_it(java_home, launch, form):
    home = java_home("jdk-99", "99.0.1")
    value = form.format(home=native_path(home), sep="\\" if IS_WINDOWS else "/")
    chose(launch(ONLY_FAKES, env={"JAVA_HOME": value}), home)


def test_a_stub_first_on_path_is_passed_over(java_home, launch, tmp_path):
    # asdf's or jenv's shim on Linux, a java.exe copied into System32 or javapath's
    # target folder on Windows: no Java home around it.
    shims = tmp_path / "shims"
    shims.mkdir()
    (shims / JAVA).write_bytes(b"#!/bin/sh\nexec asdf exec java \"$@\"\n")
    (shims / JAVA).chmod(0o755)
    home = java_home("jdk-99", "99.0.1")
    (home / "bin" / JAVA).write_bytes(b"")
    (home / "bin" / JAVA).chmod(0o755)
    env = ({"WINEPATH": f"{winpath(shims)};{winpath(home / 'bin')}"} if IS_WINDOWS
           else {"PATH": f"{shims}:{home / 'bin'}"})
    chose(launch(ONLY_FAKES, env=env), home)


def test_a_link_first_on_path_leads_to_the_home_it_links_into(java_home, launch, tmp_path):
    # Oracle's javapath folder first on PATH: links to a JDK's programs. Wine follows a
    # Unix link on its Z: drive as Windows follows a symbolic link (Wine's own mklink
    # makes none), and GetFinalPathNameByHandleW names the file linked to.
    home = java_home("jdk-99", "99.0.1")
    (home / "bin" / JAVA).write_bytes(b"")
    (home / "bin" / JAVA).chmod(0o755)
    javapath = tmp_path / "Common Files" / "Oracle" / "Java" / "javapath"
    javapath.mkdir(parents=True)
    (javapath / JAVA).symlink_to(home / "bin" / JAVA)
    env = {"WINEPATH": winpath(javapath)} if IS_WINDOWS else {"PATH": str(javapath)}
    chose(launch(ONLY_FAKES, env=env), home)


def test_gradle_provisioned_jdks_in_either_layout(java_home, launch, tmp_path):
    # GRADLE_USER_HOME/jdks: the home itself (Gradle 8.9 and later), or the archive's
    # folder inside one named after the archive (earlier releases).
    jdks = tmp_path / "gradle" / "jdks"
    jdks.mkdir(parents=True)
    ready = java_home("eclipse_adoptium-99-amd64.2", "99.0.1")
    unpacked = java_home("jdk-99.0.2+9", "99.0.2")
    ready.rename(jdks / ready.name)
    (jdks / "OpenJDK99U-jdk_x64_hotspot_99.0.2_9").mkdir()
    unpacked.rename(jdks / "OpenJDK99U-jdk_x64_hotspot_99.0.2_9" / unpacked.name)
    env = {"GRADLE_USER_HOME": native_path(tmp_path / "gradle")}
    chose(launch(ONLY_FAKES, env=env), jdks / "OpenJDK99U-jdk_x64_hotspot_99.0.2_9" / unpacked.name)
    chose(launch(ONLY_FAKES + ["tovir.max.java.version=99.0.1"], env=env), jdks / ready.name)


def test_a_home_without_a_release_file_is_known_by_its_layout(java_home, launch):
    # Red Hat's OpenJDK 8 packages ship no release file; the folder's name gives the
    # version when the java program carries none.
    home = java_home("java-99.0.5-openjdk", "99.0.5")
    (home / "release").unlink()
    chose(launch(ONLY_FAKES + ["tovir.min.java.version=99.0.5"], env={"JAVA_HOME": native_path(home)}), home)
    refused(launch(["tovir.min.java.version=99.0.6"], env={"JAVA_HOME": native_path(home)}))


# --- Windows: the vendors' registry keys --------------------------------------------------

def windows_only(case):
    """A registry case: it reads the view of the launcher's own width, WOW6432Node for win32."""
    case = pytest.mark.win32("the registry view of the 32-bit launcher (WOW6432Node)")(case)
    return pytest.mark.skipif(not IS_WINDOWS, reason="the Windows registry")(case)

LAYOUTS = [
    # hive, key below SOFTWARE, value, whether the home is written with a final separator
    ("HKLM", "JavaSoft\\JDK\\17.0.9", "JavaHome", False),
    ("HKLM", "JavaSoft\\JRE\\17.0.9", "JavaHome", False),
    ("HKLM", "Eclipse Adoptium\\JDK\\17.0.9.9\\hotspot\\MSI", "Path", True),
    ("HKLM", "Eclipse Adoptium\\JRE\\17.0.9.9\\hotspot\\MSI", "Path", True),
    ("HKLM", "Eclipse Foundation\\JDK\\17.0.9.9\\hotspot\\MSI", "Path", True),
    ("HKLM", "AdoptOpenJDK\\JDK\\11.0.11.9\\openj9\\MSI", "Path", True),
    ("HKLM", "Microsoft\\JDK\\17.0.9.8\\hotspot\\MSI", "Path", True),
    ("HKLM", "Azul Systems\\Zulu\\zulu-17", "InstallationPath", False),
    ("HKLM", "BellSoft\\Liberica\\liberica-17", "InstallationPath", False),
    ("HKCU", "Eclipse Adoptium\\JDK\\17.0.9.9\\hotspot\\MSI", "Path", True),  # a per-user install
    ("HKLM", "Semeru\\JDK\\17.0.9.9\\openj9\\MSI", "Path", True),
    ("HKLM", "AdoptOpenJDK\\JDK\\11.0.2.9\\MSI", "Path", True),  # the first MSI installers: no JVM level
    ("HKLM", "SapMachine\\JDK\\17.0.9", "JavaHome", True),
    ("HKLM", "SapMachine\\JRE\\17.0.9", "JavaHome", True),
]


@windows_only
@pytest.mark.parametrize("hive, key, value, final_separator", LAYOUTS,
                         ids=[f"{hive} {key.split(chr(92))[0]} {key.split(chr(92))[1]}" for hive, key, _, _ in LAYOUTS])
def test_each_vendor_layout_is_found_when_it_is_the_only_java(java_home, registry, launch, hive, key, value,
                                                             final_separator):
    home = java_home("home", "17.0.9", sdk="JRE" not in key)
    registry(f"{hive}\\SOFTWARE\\{key}", value, winpath(home) + ("\\" if final_separator else ""))
    chose(launch(), home)


@windows_only
def test_the_classic_choice_stays_while_it_is_acceptable(java_home, registry, launch):
    classic = java_home("jre-8", "1.8.0_202", sdk=False)
    temurin = java_home("temurin-17", "17.0.9")
    registry(r"HKLM\SOFTWARE\JavaSoft\Java Runtime Environment\1.8.0_202", "JavaHome", winpath(classic))
    registry(r"HKLM\SOFTWARE\Eclipse Adoptium\JDK\17.0.9.9\hotspot\MSI", "Path", winpath(temurin) + "\\")
    chose(launch(), classic)
    chose(launch(["tovir.min.java.version=11"]), temurin)
    chose(launch(["tovir.jvm.search=all"]), temurin)
    refused(launch(["tovir.min.java.version=11", "tovir.jvm.search=classic"]))


def other_arch_stub():
    return Path(os.environ["TOVIR_STUBJVM"]).parents[3] / "other-arch" / "bin" / "server" / "jvm.dll"


@windows_only
def test_a_home_of_the_other_width_is_skipped(java_home, registry, launch):
    other = java_home("temurin-21", "21.0.1", library=other_arch_stub())
    own = java_home("temurin-17", "17.0.9")
    registry(r"HKLM\SOFTWARE\Eclipse Adoptium\JDK\21.0.1.12\hotspot\MSI", "Path", winpath(other) + "\\")
    refused(launch())
    registry(r"HKLM\SOFTWARE\Eclipse Adoptium\JDK\17.0.9.9\hotspot\MSI", "Path", winpath(own) + "\\")
    chose(launch(), own)
    # The same library configured explicitly is not skipped but refused, with the reason.
    own_bits, other_bits = ("64", "32") if TARGET == "win64" else ("32", "64")
    result, found = launch([f"tovir.jvm.path={winpath(other / LIBRARY)}"])
    assert result.status == 1 and found is None
    assert result.dialog_text == (f"Error in Java launcher. The JVM library {winpath(other / LIBRARY).lower()} is "
                                  f"{other_bits}-bit, this launcher is {own_bits}-bit: use the {other_bits}-bit "
                                  f"launcher or a {own_bits}-bit JVM.")


@windows_only
def test_temurin_8_javasoft_keys_give_the_homes_own_version(java_home, registry, launch):
    # Temurin 8's optional JavaSoft keys: "1.8" and the product number, homes ending in "\".
    home = java_home("jdk-8.0.392.8-hotspot", "1.8.0_392")
    shutil.copytree(home / "bin", home / "jre" / "bin")  # a Java 8 kit's VM is in its private runtime
    for name in ("1.8", "8.0.392.8"):
        registry(f"HKLM\\SOFTWARE\\JavaSoft\\Java Development Kit\\{name}", "JavaHome", winpath(home) + "\\")
    refused(launch(["tovir.min.java.version=1.8.0_400", "tovir.jvm.search=classic"]))
    chose(launch(["tovir.jvm.search=classic"]), winpath(home))


@windows_only
def test_a_registered_home_written_with_a_variable_is_expanded(java_home, registry, launch, tmp_path):
    # REG_EXPAND_SZ, as a value naming %ProgramFiles% is written: read as Windows reads it.
    home = java_home("temurin-17", "17.0.9")
    registry(r"HKLM\SOFTWARE\Eclipse Adoptium\JDK\17.0.9.9\hotspot\MSI", "Path", "%TOVIR_TEST_JDKS%\\temurin-17\\",
             kind="REG_EXPAND_SZ")
    chose(launch(env={"TOVIR_TEST_JDKS": winpath(tmp_path)}), home)


@windows_only
def test_sapmachine_keys_as_its_installer_writes_them(java_home, registry, launch):
    # Beside the home its MSI keeps numbers in the version's MSI subkey: whether it set
    # PATH and JAVA_HOME. Those name no home.
    home = java_home("sapmachine-17", "17.0.9")
    for value in ("EnvironmentPath", "JavaHome"):
        registry(r"HKLM\SOFTWARE\SapMachine\JDK\17.0.9.0\MSI", value, "1", kind="REG_DWORD")
    refused(launch())
    registry(r"HKLM\SOFTWARE\SapMachine\JDK\17.0.9.0", "JavaHome", winpath(home) + "\\")
    registry(r"HKLM\SOFTWARE\SapMachine\JDK\17.0.9.0", "RuntimeLib", winpath(home / LIBRARY))
    chose(launch(), home)


# --- Windows: folders of the Wine prefix ------------------------------------------------

@pytest.fixture
def in_prefix():
    """in_prefix(path below C:\\) gives the Linux path of that place in the Wine prefix;
    the first folder made below an existing one is removed afterwards, as the prefix
    outlives the case."""
    drive = Path(wine_env()["WINEPREFIX"]) / "drive_c"
    made = []

    def place(below):
        path = drive.joinpath(*below.split("\\"))
        first = next((p for p in [*reversed(path.parents), path] if drive in p.parents and not p.exists()), None)
        if first is not None and first not in made:
            made.append(first)
        return path

    yield place
    for path in reversed(made):
        shutil.rmtree(path, ignore_errors=True)


def stub_home_at(path, version, sdk=True):
    """A fake Java home at path, as the java_home fixture makes one."""
    shutil.copytree(STUB_HOME, path)
    (path / "release").write_text(f'IMPLEMENTOR="Test"\nJAVA_VERSION="{version}"\n')
    if sdk:
        (path / "bin" / JAVAC).write_bytes(b"")
    return path


def listed(app, env=None):
    """The JVMs tovir-check lists for the app, in the launch fixture's environment."""
    checked = run_check(["--json", app.exe_path], env={"JAVA_HOME": "", "JDK_HOME": "", **(env or {})})
    return checked.json()["jvms"]


# The launcher's own view of Program Files, as %ProgramFiles% names it to the process.
PROGRAM_FILES = "Program Files (x86)" if TARGET == "win32" else "Program Files"
INSTALLER_FOLDERS = [
    "Amazon Corretto\\jdk17.0.9_8",
    "SapMachine\\JDK\\17",
    "SapMachine\\JRE\\17",
    "SapMachine\\11",  # before SapMachine had JDK and JRE installers
]


@windows_only
@pytest.mark.parametrize("below", INSTALLER_FOLDERS)
def test_each_installers_folder_is_found_when_no_key_names_it(in_prefix, launch, app, below):
    version = "11.0.21" if below.endswith("11") else "17.0.9"
    stub_home_at(in_prefix(f"{PROGRAM_FILES}\\{below}"), version, sdk="JRE" not in below)
    home = f"C:\\{PROGRAM_FILES}\\{below}"
    chose(launch(), home)
    mine = [c for c in listed(app)["candidates"] if c["version"] == version]
    assert [(c["home"], c["source"]) for c in mine] == [(home, home.rsplit("\\", 1)[0])]


@pytest.mark.skipif(not IS_WINDOWS, reason="the user's profile folder under Wine")
def test_maven_toolchains_in_the_users_profile(java_home, in_prefix, launch, app):
    declared, through_variable = java_home("jdk-99", "99.0.1"), java_home("jdk-99.0.2", "99.0.2")
    profile = next((Path(wine_env()["WINEPREFIX"]) / "drive_c" / "users").glob("*/AppData/Roaming")).parent.parent
    entries = "".join(f"<toolchain><type>jdk</type><configuration><jdkHome>{home}</jdkHome></configuration>"
                      "</toolchain>\n" for home in (winpath(declared), "${env.TOVIR_TEST_JDK}", "jdk-99"))
    toolchains = in_prefix(f"users\\{profile.name}\\.m2\\toolchains.xml")
    toolchains.parent.mkdir(parents=True)
    toolchains.write_text(f'<?xml version="1.0" encoding="UTF-8"?>\n<toolchains>\n{entries}</toolchains>\n')
    env = {"TOVIR_TEST_JDK": winpath(through_variable)}
    chose(launch(ONLY_FAKES, env=env), through_variable)
    chose(launch(ONLY_FAKES + ["tovir.max.java.version=99.0.1"], env=env), declared)
    source = f"C:\\users\\{profile.name}\\.m2\\toolchains.xml"
    assert sorted((c["home"], c["source"]) for c in listed(app, env)["candidates"]) == [
        (winpath(declared), source), (winpath(through_variable), source)]

