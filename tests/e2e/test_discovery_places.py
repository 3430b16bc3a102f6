"""The places on Linux where distributions, installers, version managers, Homebrew and
Maven's toolchains keep JDKs, end to end: one fake home (the stub JVM) laid out in each,
in the user's home or in the system's own folders, and the launcher must run it while
tovir-check lists it once, with the place that named it, as the chosen JVM. The system's
folders (/usr, /opt, /home) are the machine's own with the layout put over them in a
mount namespace of the launcher's own, so nothing of the machine changes."""
import json
import os
import re
import shutil
import subprocess
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, fail_on_ubsan_report, real_runtime_copy, target_command

pytestmark = [pytest.mark.skipif(IS_WINDOWS, reason="the places Linux keeps JDKs in"),
              pytest.mark.skipif("TOVIR_STUBJVM" not in os.environ, reason="the stub JVM was not built")]

STUB_HOME = Path(os.environ.get("TOVIR_STUBJVM", "/nonexistent")).parents[2]
SYSTEM_PLACES = ("usr", "opt", "home")
BREW = "home/linuxbrew/.linuxbrew"

# In a mount namespace: a tmpfs at $1 holds, for each system place, the upper layer of an
# overlay over the real folder, filled from the same place below the layout root $2.
_OVER_SYSTEM = """
stage="$1"; root="$2"; shift 2
wanted="$PATH"; PATH=/usr/sbin:/usr/bin:/sbin:/bin
mount -t tmpfs tovir-layout "$stage" || exit 125
for place in %s; do
  mkdir "$stage/$place" "$stage/$place-work"
  if [ -d "$root/$place" ]; then cp -a "$root/$place/." "$stage/$place/" || exit 125; fi
  mount -t overlay overlay -o "lowerdir=/$place,upperdir=$stage/$place,workdir=$stage/$place-work" "/$place" \
    || exit 125
done
PATH="$wanted" exec "$@"
""" % " ".join(SYSTEM_PLACES)


@pytest.fixture(scope="module")
def laid_out(tmp_path_factory):
    """laid_out(root, command, env) runs the command, with root's usr, opt and home laid
    over the system's folders when root holds any; skips such a case only where this
    machine refuses a mount namespace or an overlay."""
    unshare = shutil.which("unshare")
    probe_root = tmp_path_factory.mktemp("probe")
    (probe_root / "stage").mkdir()
    probe = subprocess.run([unshare, "-m", "--", "/bin/bash", "-c", _OVER_SYSTEM, "over-system",
                            str(probe_root / "stage"), str(probe_root), "/bin/true"],
                           capture_output=True) if unshare else None
    refused = None if probe is not None and probe.returncode == 0 else (
        "this machine refuses a mount namespace with overlays: " +
        (probe.stderr.decode(errors="replace").strip() if probe else "no unshare"))

    def run(root, command, env):
        if not any((root / place).exists() for place in SYSTEM_PLACES):
            result = subprocess.run(command, env=env, capture_output=True, timeout=120)
        else:
            if refused:
                pytest.skip(refused)
            (root / "stage").mkdir(exist_ok=True)
            result = subprocess.run([unshare, "-m", "--", "/bin/bash", "-c", _OVER_SYSTEM, "over-system",
                                     str(root / "stage"), str(root), *command], env=env, capture_output=True,
                                    timeout=120)
        fail_on_ubsan_report(result.stderr.decode(errors="replace"))
        assert result.returncode == 0, result.stderr.decode(errors="replace")
        return result

    return run


def quiet_environment(user, **more):
    """The environment of a user whose home is user and who has set none of the variables
    that name Java or the places of JDKs."""
    versioned = re.compile(r"JAVA\d+_HOME|JAVA_HOME_\d+_\w+")
    env = {name: value for name, value in os.environ.items() if not versioned.fullmatch(name)}
    env.update({"JAVA_HOME": "", "JDK_HOME": "", "PATH": "/nonexistent", "HOME": str(user), **more})
    for variable in ("SDKMAN_DIR", "SDKMAN_CANDIDATES_DIR", "GRADLE_USER_HOME", "JENV_ROOT", "JABBA_HOME",
                     "ASDF_DATA_DIR", "MISE_DATA_DIR", "MISE_INSTALLS_DIR", "XDG_DATA_HOME", "JBANG_DIR",
                     "JBANG_CACHE_DIR", "HOMEBREW_PREFIX"):
        env.pop(variable, None)
    return env


def folders(tmp_path):
    """The layout's root (below it usr, opt, home), the user's home, a folder elsewhere."""
    made = tmp_path / "root", tmp_path / "user", tmp_path / "elsewhere"
    for folder in made:
        folder.mkdir()
    return made


def fake_home(home, version):
    """A development kit holding the stub JVM, its release file naming the version."""
    shutil.copytree(STUB_HOME, home, symlinks=True)
    (home / "release").write_text(f'IMPLEMENTOR="Test"\nJAVA_VERSION="{version}"\n')
    (home / "bin").mkdir(exist_ok=True)
    (home / "bin" / "javac").write_bytes(b"")
    return home


def link(at, target):
    at.parent.mkdir(parents=True, exist_ok=True)
    at.symlink_to(target)


def toolchains(*homes):
    """A toolchains file as Maven's documentation writes one, a JDK toolchain per home."""
    entries = "".join(f"""  <toolchain>
    <type>jdk</type>
    <provides><version>99</version><vendor>test</vendor></provides>
    <configuration>
      <jdkHome>{home}</jdkHome>
    </configuration>
  </toolchain>
""" for home in homes)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<toolchains xmlns="http://maven.apache.org/TOOLCHAINS/1.1.0">\n'
            f"{entries}</toolchains>\n")


# Each row lays out one JDK 99.0.1 below root (system places) or user (the home folder)
# and gives the home as the launcher lists it and the place tovir-check names.
def usr_lib64(root, user, elsewhere):
    fake_home(root / "usr/lib64/jvm/java-99-openjdk", "99.0.1")
    return "/usr/lib64/jvm/java-99-openjdk", "/usr/lib64/jvm"


def usr_java(root, user, elsewhere):
    # Oracle's RPMs: the versioned folder and the links default -> latest -> it, one JDK
    # listed by the first name, the one Oracle gives as its JAVA_HOME.
    fake_home(root / "usr/java/jdk-99.0.1-oracle-x64", "99.0.1")
    link(root / "usr/java/latest", "jdk-99.0.1-oracle-x64")
    link(root / "usr/java/default", "/usr/java/latest")
    return "/usr/java/default", "/usr/java"


def opt_java(root, user, elsewhere):
    fake_home(root / "opt/java/openjdk", "99.0.1")  # the official images' JAVA_HOME
    return "/opt/java/openjdk", "/opt/java"


def homebrew(root, user, elsewhere):
    # The keg in the Cellar, linked as opt/<formula>, its home in libexec; two formulae
    # (openjdk and openjdk@99) linked to one keg are one JDK, found in opt and the Cellar.
    fake_home(root / BREW / "Cellar/openjdk/99.0.1/libexec", "99.0.1")
    link(root / BREW / "opt/openjdk", "../Cellar/openjdk/99.0.1")
    link(root / BREW / "opt/openjdk@99", "../Cellar/openjdk/99.0.1")
    return f"/{BREW}/opt/openjdk/libexec", f"/{BREW}/opt; /{BREW}/Cellar"


def homebrew_unlinked_keg(root, user, elsewhere):
    # A version kept installed that opt/ does not lead to: a keg in the Cellar alone.
    fake_home(root / BREW / "Cellar/openjdk@99/99.0.1/libexec", "99.0.1")
    return f"/{BREW}/Cellar/openjdk@99/99.0.1/libexec", f"/{BREW}/Cellar"


def homebrew_of_the_user(root, user, elsewhere):
    fake_home(user / ".linuxbrew/Cellar/openjdk@99/99.0.1/libexec", "99.0.1")
    link(user / ".linuxbrew/opt/openjdk@99", "../Cellar/openjdk@99/99.0.1")
    return f"{user}/.linuxbrew/opt/openjdk@99/libexec", f"{user}/.linuxbrew/opt; {user}/.linuxbrew/Cellar"


def jenv(root, user, elsewhere):
    # jenv's versions are links to the homes it was given, under several names.
    home = fake_home(elsewhere / "jdk-99.0.1", "99.0.1")
    for name in ("99", "99.0", "99.0.1", "openjdk64-99.0.1"):
        link(user / ".jenv/versions" / name, home)
    return f"{user}/.jenv/versions/99", f"{user}/.jenv/versions"


def version_manager(manager, folder, name):
    def lay_out(root, user, elsewhere):
        fake_home(user / folder / name, "99.0.1")
        return f"{user}/{folder}/{name}", f"{user}/{folder}"
    lay_out.__name__ = manager
    return lay_out


def maven_toolchains(root, user, elsewhere):
    home = fake_home(elsewhere / "jdk-99.0.1", "99.0.1")
    (user / ".m2").mkdir(parents=True)
    (user / ".m2/toolchains.xml").write_text(toolchains(home, "jdk-99.0.1"))  # a relative home is passed over
    return str(home), f"{user}/.m2/toolchains.xml"


def maven_toolchains_through_a_variable(root, user, elsewhere):
    home = fake_home(elsewhere / "jdk-99.0.1", "99.0.1")
    (user / ".m2").mkdir(parents=True)
    (user / ".m2/toolchains.xml").write_text(toolchains("${env.TOVIR_TEST_JAVA99_HOME}"))
    return str(home), f"{user}/.m2/toolchains.xml"


def runner_variable(root, user, elsewhere):
    # GitHub's runners name each JDK they carry in JAVA_HOME_<n>_<ARCH>.
    home = fake_home(elsewhere / "jdk-99-runner", "99.0.1")
    return str(home), "JAVA_HOME_99_X64"


PLACES = [runner_variable, usr_lib64, usr_java, opt_java, homebrew, homebrew_unlinked_keg, homebrew_of_the_user, jenv,
          version_manager("jabba", ".jabba/jdk", "temurin@99.0.1"),
          version_manager("asdf", ".asdf/installs/java", "temurin-99.0.1"),
          version_manager("mise", ".local/share/mise/installs/java", "temurin-99.0.1"),
          version_manager("jbang", ".jbang/cache/jdks", "99"), maven_toolchains, maven_toolchains_through_a_variable]


@pytest.mark.parametrize("lay_out", PLACES, ids=[place.__name__ for place in PLACES])
def test_each_place_gives_its_jdk_once_and_the_launcher_runs_it(app, tmp_path, laid_out, lay_out):
    root, user, elsewhere = folders(tmp_path)
    home, place = lay_out(root, user, elsewhere)
    transcript = tmp_path / "transcript.txt"
    # Only the fakes are acceptable: the machine's JVM folders hold nothing of version 99.
    app.write_lap("tovir.main.class=com.example.App\ntovir.error.show.detail=true\n"
                  "tovir.min.java.version=99\n-Dfound=${FOUND_JAVA_HOME}\n")
    env = quiet_environment(user, TOVIR_STUB_TRANSCRIPT=str(transcript),
                            TOVIR_TEST_JAVA99_HOME=str(elsewhere / "jdk-99.0.1"),
                            JAVA_HOME_99_X64=str(elsewhere / "jdk-99-runner"))
    laid_out(root, target_command(app.exe), env)
    options = [bytes.fromhex(line.split(" ", 1)[1]) for line in transcript.read_text().splitlines()
               if line.startswith("option ")]
    assert f"-Dfound={home}".encode() in options

    checked = laid_out(root, target_command(os.environ["TOVIR_CHECK"], "--json", app.exe_path), env)
    jvms = json.loads(checked.stdout)["jvms"]
    mine = [i for i, candidate in enumerate(jvms["candidates"]) if candidate["version"] == "99.0.1"]
    assert len(mine) == 1, jvms["candidates"]
    candidate = jvms["candidates"][mine[0]]
    assert (candidate["home"], candidate["source"], candidate["verdict"]) == (home, place, "acceptable")
    assert jvms["chosen"] == {"index": mine[0], "why": "the only acceptable JVM"}


@pytest.mark.skipif("TOVIR_JAVA_CLASSES" not in os.environ, reason="the real JVM's test classes were not built")
@pytest.mark.parametrize("where", ["homebrew", "maven toolchains"])
def test_the_real_openjdk_from_homebrew_or_maven_toolchains(app, tmp_path, laid_out, where):
    # The machine's JVM folders hold development kits only, so a .lap that requires a
    # runtime finds none there; the real OpenJDK 17's files make one in the place.
    root, user, elsewhere = folders(tmp_path)
    if where == "homebrew":
        real_runtime_copy(root / BREW / "Cellar/openjdk@17/17.0.99/libexec")
        link(root / BREW / "opt/openjdk@17", "../Cellar/openjdk@17/17.0.99")
        home = f"/{BREW}/opt/openjdk@17/libexec"
    else:
        home = str(real_runtime_copy(elsewhere / "jre-17"))
        (user / ".m2").mkdir()
        (user / ".m2/toolchains.xml").write_text(toolchains(home))
    app.write_lap(f"tovir.main.class=tovir.test.Report\n-Djava.class.path={os.environ['TOVIR_JAVA_CLASSES']}\n"
                  "tovir.error.show.detail=true\ntovir.java.bundle=require_jre\n-Dfound=${FOUND_JAVA_HOME}\n")
    result = laid_out(root, target_command(app.exe), quiet_environment(user))
    properties = json.loads(result.stdout)["properties"]
    assert properties["found"] == home
    assert properties["java.version"].split(".")[0] == "17"
