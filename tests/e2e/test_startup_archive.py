"""tovir.startup.archive with real JVMs (Linux): one start lists the classes it loads, the
next has the archive made in the background, and the starts after it use it; a damaged,
stale or foreign archive is never given to the VM; the program's status and output never
change. Then the cache folder and its lock with the stand-in JVM, on every target."""
import fcntl
import os
import re
import shutil
import subprocess
import time
import zipfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, App, native_path, run_check, wine_env

CLASSES = os.environ.get("TOVIR_JAVA_CLASSES", "")
JDK17 = Path(os.environ.get("TOVIR_JAVA_HOME", "/nonexistent"))
JDK25 = Path("/usr/lib/jvm/temurin-25-jdk-amd64")
real_jvm = pytest.mark.skipif(IS_WINDOWS or not CLASSES, reason="the real JVM runs on Linux")
EXPECTED_OUT = "exiting with 7\nshutdown hook ran\n"


# Every name the launcher or the JVM it starts writes in the cache folder.
CACHE_NAMES = [".jsa", ".record", ".lock", ".pending", ".jsa.part", ".classlist", ".log", ".failed"]


def make_jar(path, edit=lambda name, data: data):
    """The test programs as one jar, stored uncompressed with fixed entry times, so that a
    jar with a class's text changed (edit) has the same size."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as jar:
        for file in sorted((Path(CLASSES) / "tovir" / "test").glob("*.class")):
            name = f"tovir/test/{file.name}"
            jar.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0)), edit(name, file.read_bytes()))
    return path


def make_archive_app(root, home, main="tovir.test.Exit7", options=()):
    app = App(root)
    jar = make_jar(root / "app.jar")
    app.class_log = root / "classes.log"
    app.debug = root / "debug.txt"
    app.jar = jar
    app.settings = [f"tovir.jvm.path={home / 'lib' / 'server' / 'libjvm.so'}", f"tovir.main.class={main}",
                    f"tovir.debug.file={app.debug}", f"-Djava.class.path={jar}",
                    # No rotation: starts at once would race renaming the log and one would fail.
                    f"-Xlog:class+load=info:file={app.class_log}::filecount=0", *options]
    set_archive(app, "on")
    return app


def set_archive(app, value):
    app.write_lap("\n".join([*app.settings, f"tovir.startup.archive={value}"]) + "\n")


def start(app, cache):
    """One start: the program's own status and output, whatever the archive did."""
    result = app.run(env={"TOVIR_CACHE_DIR": str(cache)})
    assert (result.status, result.stdout) == (7, EXPECTED_OUT), result.stderr
    assert "cds" not in result.stderr and "AOT" not in result.stderr, result.stderr
    assert not list(app.root.glob("hs_err*")) and not list(app.bin.glob("hs_err*"))
    return result


def classes_from_archive(app):
    text = app.class_log.read_text()
    return "tovir.test.Exit7 source: shared objects file" in text


def archive_state(app, cache):
    plan = run_check(["--json", str(app.exe)], env={"TOVIR_CACHE_DIR": str(cache)}).json()["plan"]
    return plan["startupArchive"]


def only(folder, pattern):
    found = list(Path(folder).glob(pattern))
    assert len(found) == 1, found
    return found[0]


def wait_for_lock(folder, timeout=120):
    """Until no process holds an archive's lock: the background java has ended."""
    assert list(Path(folder).glob("*.lock"))
    deadline = time.monotonic() + timeout
    for path in Path(folder).glob("*.lock"):
        if path.is_symlink():
            continue
        with open(path, "r+") as lock:
            while True:
                try:
                    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                    fcntl.flock(lock, fcntl.LOCK_UN)
                    break
                except BlockingIOError:
                    assert time.monotonic() < deadline, "the background java did not end"
                    time.sleep(0.2)


def make_and_use(app, cache):
    """From a start that lists the classes: the next start has the archive made in the
    background, and the one after it uses it."""
    start(app, cache)
    wait_for_lock(cache / app.name)
    app.class_log.unlink(missing_ok=True)
    start(app, cache)
    assert classes_from_archive(app)


@pytest.fixture(scope="module")
def archived(tmp_path_factory):
    """An app whose classes its first start listed and whose third start used the archive."""
    root = tmp_path_factory.mktemp("archived")
    app = make_archive_app(root, JDK17)
    cache = root / "cache"
    start(app, cache)
    assert not classes_from_archive(app)
    assert archive_state(app, cache)["state"] == "listed"
    make_and_use(app, cache)
    return app, cache


@real_jvm
def test_the_third_start_uses_the_archive_made_in_the_background(archived):
    app, cache = archived
    folder = cache / app.name
    assert archive_state(app, cache)["state"] == "valid"
    assert only(folder, "*.jsa").name.endswith(".jsa") and only(folder, "*.record")
    assert not list(folder.glob("*.part")) and not list(folder.glob("*.pending"))
    assert "Startup archive: put in place: " in app.debug.read_text()
    # The cache is the user's alone.
    for entry in [folder, *folder.iterdir()]:
        assert entry.stat().st_uid == os.geteuid() and entry.stat().st_mode & 0o022 == 0, entry


def truncate(archive, record):
    archive.write_bytes(archive.read_bytes()[:archive.stat().st_size // 2])


def flip_a_byte(archive, record):
    data = bytearray(archive.read_bytes())
    data[len(data) // 3] ^= 0x40
    archive.write_bytes(bytes(data))


def record_of_another_build(archive, record):
    lines = record.read_text().splitlines()
    record.write_text("\n".join(("library 1 1" if line.startswith("library ") else line) for line in lines) + "\n")


def archive_without_record(archive, record):
    record.unlink()


# Each damage to a valid archive, and the reason the launcher gives for not using it.
DAMAGES = [
    (truncate, "its size is not the size recorded"),
    (flip_a_byte, "its content is not the content recorded"),
    (record_of_another_build, "it was made by another JVM build"),
    (archive_without_record, "there is no record of its making"),
]


@real_jvm
@pytest.mark.parametrize("damage,why", DAMAGES, ids=[d.__name__ for d, _ in DAMAGES])
def test_a_damaged_or_foreign_archive_is_never_given_to_the_vm(archived, tmp_path, damage, why):
    app, good = archived
    cache = tmp_path / "cache"
    shutil.copytree(good, cache)
    folder = cache / app.name
    damage(only(folder, "*.jsa"), only(folder, "*.record") if list(folder.glob("*.record")) else None)
    state = archive_state(app, cache)
    assert state["state"] == "stale" and why in state["description"], state
    app.class_log.unlink(missing_ok=True)
    start(app, cache)
    # Not used: deleted, and this start listed the classes for a new one.
    assert not classes_from_archive(app)
    assert not list(folder.glob("*.jsa")) and only(folder, "*.classlist").stat().st_size > 0
    make_and_use(app, cache)


@real_jvm
def test_a_jar_replaced_with_the_same_size_and_time_makes_it_stale(archived, tmp_path):
    app, good = archived
    cache = tmp_path / "cache"
    shutil.copytree(good, cache)
    saved = tmp_path / "saved.jar"
    shutil.copy2(app.jar, saved)
    try:
        make_jar(app.jar, lambda name, data: data.replace(b"exiting with 7", b"exiting WITH 7"))
        assert app.jar.stat().st_size == saved.stat().st_size
        shutil.copystat(saved, app.jar)  # touch -r
        assert archive_state(app, cache)["description"].startswith(
            f"stale, the jar {app.jar} has other content with the same size and time")
        result = app.run(env={"TOVIR_CACHE_DIR": str(cache)})
        assert (result.status, result.stdout) == (7, "exiting WITH 7\nshutdown hook ran\n"), result.stderr
    finally:
        shutil.copy2(saved, app.jar)


@real_jvm
def test_a_read_only_cache_folder_runs_without_an_archive(archived, tmp_path):
    app, _ = archived
    cache = tmp_path / "cache"
    folder = cache / app.name
    folder.mkdir(parents=True)
    # Permissions do not stop root: for root only the immutable flag makes a folder
    # read-only, which some file systems and user namespaces do not allow.
    if os.geteuid() != 0:
        folder.chmod(0o555)
    elif subprocess.run(["chattr", "+i", str(folder)], capture_output=True).returncode != 0:
        pytest.skip("root cannot make a folder read-only here: chattr +i is refused")
    try:
        start(app, cache)
        start(app, cache)
        assert not list(folder.iterdir())
        assert "not made: the cache folder is not writable" in app.debug.read_text()
    finally:
        if os.geteuid() == 0:
            subprocess.run(["chattr", "-i", str(folder)])
        folder.chmod(0o755)


# HotSpot's own race among JVMs of one user that start at once: a JVM checks whether the
# files in /tmp/hsperfdata_<user> are stale by taking their lock, and another JVM that meets
# its own new file locked so prints this warning and goes on without it. java does the same.
PERF_DATA_RACE = re.compile(r"^\[[0-9.]+s\]\[warning\]\[perf,memops\] Cannot use file /tmp/hsperfdata_\S+ "
                            r"because it is locked by another process \(errno = 11\)\n", re.M)


def without_perf_data_race(output):
    return PERF_DATA_RACE.sub("", output)


@real_jvm
def test_twenty_first_starts_at_once_each_end_as_the_program_does(archived, tmp_path):
    app, _ = archived
    cache = tmp_path / "cache"
    with ThreadPoolExecutor(20) as pool:
        results = list(pool.map(lambda _: app.run(env={"TOVIR_CACHE_DIR": str(cache)}), range(20)))
    for result in results:
        assert (result.status, without_perf_data_race(result.stdout)) == (7, EXPECTED_OUT), result.stderr
        assert "cds" not in result.stderr
    assert not list(app.root.glob("hs_err*"))
    # One of them listed the classes; the next starts make the archive and use it.
    assert only(cache / app.name, "*.classlist").stat().st_size > 0
    make_and_use(app, cache)


@real_jvm
@pytest.mark.skipif(not (JDK25 / "release").exists(), reason=f"no JDK 24 or later at {JDK25} on this machine")
def test_on_jdk_24_and_later_the_archive_holds_linked_classes(tmp_path):
    app = make_archive_app(tmp_path, JDK25)
    cache = tmp_path / "cache"
    start(app, cache)
    assert archive_state(app, cache)["state"] == "listed"
    make_and_use(app, cache)
    assert archive_state(app, cache)["state"] == "valid"


# The stand-in JVM, on every target: the per-user cache folder, and a start that never
# finishes its archive (the stub writes none) retried only a few times.
@pytest.fixture
def stub_app(app, stub_home):
    (stub_home / "release").write_text('JAVA_VERSION="17.0.9"\n')
    library = next(p for p in stub_home.rglob("*") if p.name in ("libjvm.so", "jvm.dll"))
    app.write_lap(f"tovir.jvm.path={native_path(library)}\ntovir.main.class=com.example.App\n"
                  f"tovir.startup.archive=on\ntovir.debug.file={native_path(app.root / 'debug.txt')}\n"
                  "-Djava.class.path=app.jar\n")
    return app


def users_cache_folder(tmp_path):
    """The folder a start of myapp uses, and the environment that gives it: Linux follows
    XDG_CACHE_HOME; Wine sets LOCALAPPDATA itself, to the prefix's user profile."""
    env = {"TOVIR_CACHE_DIR": "", "TOVIR_STUB_TRANSCRIPT": native_path(tmp_path / "transcript.txt")}
    if not IS_WINDOWS:
        env["XDG_CACHE_HOME"] = str(tmp_path / "user cache")
        return tmp_path / "user cache" / "tovir" / "myapp", native_path(tmp_path / "user cache/tovir/myapp"), env
    prefix = Path(wine_env()["WINEPREFIX"])
    user = next((prefix / "drive_c" / "users").glob("*/AppData/Local")).parent.parent.name
    folder = prefix / "drive_c" / "users" / user / "AppData" / "Local" / "tovir" / "myapp"
    shutil.rmtree(folder, ignore_errors=True)  # the prefix outlives the test
    return folder, f"C:\\users\\{user}\\AppData\\Local\\tovir\\myapp", env


def test_the_cache_folder_is_the_users_and_making_is_given_up_after_unfinished_tries(stub_app, tmp_path):
    folder, shown, env = users_cache_folder(tmp_path)
    for attempt in range(5):
        (tmp_path / "transcript.txt").unlink(missing_ok=True)
        result = stub_app.run(env=env)
        assert result.status == 0, result.stderr
        options = (tmp_path / "transcript.txt").read_text(errors="replace")
        made = "-XX:DumpLoadedClassList=".encode().hex() in options
        assert made == (attempt < 4), attempt
    assert only(folder, "*.lock") and only(folder, "*.failed").read_text().startswith("3\n")
    debug = (stub_app.root / "debug.txt").read_text()
    assert "Startup archive: none yet: this start lists the classes it loads, in " + shown + "\n" in debug
    assert "Startup archive: disabled: making it did not finish 3 times" in debug



def test_a_cache_folder_others_may_write_is_refused_and_links_in_it_are_never_followed(stub_app, tmp_path):
    """On every target: Wine presents a Unix folder writable by all as one with a write
    entry for everyone in its DACL, and a Unix link as the file it names (with no reparse
    point; deleting or moving it by name reaches that file)."""
    cache = tmp_path / "cache"
    folder = cache / stub_app.name
    folder.mkdir(parents=True)
    env = {"TOVIR_CACHE_DIR": native_path(cache)}
    folder.chmod(0o777)
    check = run_check([native_path(stub_app.exe)], env=env).text
    assert f"startup archive: disabled: the cache folder {native_path(folder)} is writable by other users" in check
    assert stub_app.run(env=env).status == 0
    assert not list(folder.iterdir())
    # Private now: a start lists the classes; then links at every name it writes.
    folder.chmod(0o700)
    assert stub_app.run(env=env).status == 0
    base = only(folder, "*.pending").name[:-len(".pending")]
    for entry in folder.iterdir():
        entry.unlink()
    # One file behind each link: one held open through the lock's link must not hide
    # what the others do to theirs.
    victims = tmp_path / "victims"
    victims.mkdir()
    for name in CACHE_NAMES:
        (victims / ("victim" + name)).write_text("not the launcher's\n")
        (folder / (base + name)).symlink_to(victims / ("victim" + name))
    # And a link to no file, where the lock is taken: nothing is made where it points.
    (folder / (base + ".lock")).unlink()
    (folder / (base + ".lock")).symlink_to(victims / "made.lock")
    (victims / "victim.lock").unlink()
    for _ in range(3):
        assert stub_app.run(env=env).status == 0
    assert {v.name: v.read_text() for v in victims.iterdir()} == {
        "victim" + name: "not the launcher's\n" for name in CACHE_NAMES if name != ".lock"}
    # Each link itself removed or replaced (Windows: replaced by a file of the user's,
    # which then goes), never what it names.
    assert not any(p.is_symlink() for p in folder.iterdir())


# What a start with the archive on must never change: the program's status and output
# are those of a start with it off, and nothing outside the cache is written.
def outcome(result):
    return result.status, result.stdout, result.stderr


def run_without_archive(app, args=(), env=None):
    set_archive(app, "off")
    try:
        return app.run(list(args), env=env)
    finally:
        set_archive(app, "on")


def files_outside(root, cache, app):
    """Every file under root but the cache and what the program itself writes: its path,
    kind, and content."""
    seen = {}
    for path in sorted(Path(root).rglob("*")):
        if cache in path.parents or path == cache or path == app.debug or path.name.startswith(app.class_log.name):
            continue  # the cache, and the debug file and class log (rotated by the JVM)
        if path.is_symlink():
            seen[path] = ("link", os.readlink(path))
        elif path.is_file():
            seen[path] = ("file", path.read_bytes(), path.stat().st_mode)
    return seen


def starts_as_without_archive(app, cache, root, starts=3, args=(), env=None, same=outcome):
    """The starts that list, have made and use the archive, each with the outcome of a
    start without it; nothing outside the cache changed. Returns the debug file's text."""
    env = {"TOVIR_CACHE_DIR": str(cache), **(env or {})}
    expected = same(run_without_archive(app, args, env))
    before = files_outside(root, cache, app)
    app.debug.unlink(missing_ok=True)
    for number in range(starts):
        assert same(app.run(list(args), env=env)) == expected, number
        if (cache / app.name / "").is_dir() and list((cache / app.name).glob("*.lock")):
            wait_for_lock(cache / app.name)
    assert files_outside(root, cache, app) == before
    return app.debug.read_text() if app.debug.exists() else ""


def copy_of_valid_cache(archived, cache):
    _, good = archived
    shutil.copytree(good, cache, symlinks=True)


NOBODY = 65534


def foreign_folder(folder):
    for path in [folder, *folder.iterdir()]:
        os.chown(path, NOBODY, NOBODY)


def group_writable_folder(folder):
    folder.chmod(0o770)


def others_may_rename_it(folder):
    folder.parent.chmod(0o777)  # writable by all and not sticky


def foreign_record(folder):
    os.chown(only(folder, "*.record"), NOBODY, NOBODY)


def writable_archive(folder):
    only(folder, "*.jsa").chmod(0o666)


# A cache that someone else could have written, holding a valid archive and record:
# (how, what the launcher does, the reason it gives).
UNTRUSTED = [
    (foreign_folder, "disabled", "belongs to another user"),
    (group_writable_folder, "disabled", "is writable by other users"),
    (others_may_rename_it, "disabled", "above the cache folder may be changed by other users"),
    (foreign_record, "stale", "belongs to another user"),
    (writable_archive, "stale", "is writable by other users"),
]


@real_jvm
@pytest.mark.skipif(os.geteuid() != 0, reason="only root can give a file to another user")
@pytest.mark.parametrize("untrust,state,why", UNTRUSTED, ids=[u.__name__ for u, _, _ in UNTRUSTED])
def test_an_archive_in_a_cache_others_could_write_is_never_used(archived, tmp_path, untrust, state, why):
    app, _ = archived
    cache = tmp_path / "cache"
    copy_of_valid_cache(archived, cache)
    folder = cache / app.name
    untrust(folder)
    found = archive_state(app, cache)
    assert found["state"] == state and why in found["description"], found
    app.class_log.unlink(missing_ok=True)
    debug = starts_as_without_archive(app, cache, tmp_path, starts=1)
    assert not classes_from_archive(app)
    assert why in debug


@real_jvm
@pytest.mark.parametrize("name", [*CACHE_NAMES, "all"])
def test_a_link_at_a_name_the_launcher_writes_changes_nothing_it_names(archived, tmp_path, name):
    app, good = archived
    base = only(good / app.name, "*.jsa").name[:-len(".jsa")]
    cache = tmp_path / "cache"
    folder = cache / app.name
    folder.mkdir(parents=True, mode=0o700)
    victims = tmp_path / "victims"
    victims.mkdir()
    for each in CACHE_NAMES if name == "all" else [name]:
        victim = victims / ("victim" + each)
        victim.write_text("not the launcher's\n")
        (folder / (base + each)).symlink_to(victim)
    # Through listing, making and using: the links are removed or replaced, never followed.
    starts_as_without_archive(app, cache, tmp_path, starts=4)
    assert all(v.read_text() == "not the launcher's\n" for v in victims.iterdir())
    assert not any(p.is_symlink() for p in folder.iterdir())


@real_jvm
def test_the_cache_folder_and_its_files_are_made_private_whatever_the_umask(archived, tmp_path):
    app, _ = archived
    cache = tmp_path / "cache"
    old = os.umask(0)
    try:
        for _ in range(3):
            start(app, cache)
            wait_for_lock(cache / app.name)
    finally:
        os.umask(old)
    folder = cache / app.name
    assert folder.stat().st_mode & 0o777 == 0o700
    for entry in folder.iterdir():
        assert entry.stat().st_uid == os.geteuid() and entry.stat().st_mode & 0o077 == 0 or \
            entry.name.endswith(".jsa") and entry.stat().st_mode & 0o222 == 0, (entry, oct(entry.stat().st_mode))
    assert archive_state(app, cache)["state"] == "valid"


JDKS = [pytest.param(JDK17, id="jdk17"),
        pytest.param(JDK25, id="jdk25", marks=pytest.mark.skipif(not (JDK25 / "release").exists(),
                                                                 reason=f"no JDK 24 or later at {JDK25}"))]


def without_lines(prefix):
    """The outcome with the lines that name the options themselves left out."""
    return lambda result: (result.status, [line for line in result.stdout.splitlines() if not line.startswith(prefix)],
                           result.stderr)


# The user's own options and programs: (main class, options, environment, outcome compared).
USERS_CHOICES = {
    "share-off": ("tovir.test.Exit7", ["-Xshare:off"], {}, outcome),
    "own-archive": ("tovir.test.Exit7", ["-XX:SharedArchiveFile={home}/lib/server/classes.jsa"], {}, outcome),
    "tool-options": ("tovir.test.Exit7", [], {"JAVA_TOOL_OPTIONS": "-Xshare:off"}, outcome),
    "failing-option": ("tovir.test.Exit7", ["-XX:+NoSuchOptionAnywhere"], {}, outcome),
    "restarts-itself": ("tovir.test.SelfRestart", [], {}, outcome),
    # Both print the options, ours among them when it is on: the rest is the same.
    "print-flags": ("tovir.test.Exit7", ["-XX:+PrintCommandLineFlags"], {}, without_lines("-XX:")),
}


@real_jvm
@pytest.mark.parametrize("home", JDKS)
@pytest.mark.parametrize("choice", USERS_CHOICES)
def test_the_users_own_options_and_programs_end_as_without_the_archive(tmp_path, home, choice):
    main, options, env, same = USERS_CHOICES[choice]
    app = make_archive_app(tmp_path, home, main, [option.format(home=home) for option in options])
    cache = tmp_path / "cache"
    debug = starts_as_without_archive(app, cache, tmp_path, starts=4, env=env, same=same)
    if choice in ("share-off", "own-archive", "tool-options"):
        assert "disabled: the JVM options already choose class sharing: " in debug
        assert not (cache / app.name).exists()
    if choice == "print-flags":
        assert "-XX:+PrintCommandLineFlags" in app.run(env={"TOVIR_CACHE_DIR": str(cache)}).stdout


@real_jvm
@pytest.mark.parametrize("home", JDKS)
def test_the_users_own_class_sharing_log_still_prints(tmp_path, home):
    app = make_archive_app(tmp_path, home, options=["-Xlog:cds"])
    cache = tmp_path / "cache"
    for _ in range(4):
        result = app.run(env={"TOVIR_CACHE_DIR": str(cache)})
        assert result.status == 7 and result.stdout.endswith(EXPECTED_OUT), result.stderr
        assert "][info][cds]" in result.stdout
        if list((cache / app.name).glob("*.lock")):
            wait_for_lock(cache / app.name)
    assert archive_state(app, cache)["state"] == "valid"


@pytest.fixture
def small_file_system(tmp_path):
    """A 1 MiB file system for the cache, owned by this user and private."""
    if os.geteuid() != 0:
        pytest.skip("only root can mount a file system here")
    mount = tmp_path / "cache"
    mount.mkdir(mode=0o700)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m,mode=0700", "tmpfs", str(mount)],
                      capture_output=True).returncode != 0:
        pytest.skip("tmpfs cannot be mounted here")
    yield mount
    subprocess.run(["umount", "-l", str(mount)])


def fill(folder, leave):
    """Fills the file system of folder but for about `leave` bytes."""
    with open(folder / "filler", "wb", buffering=0) as filler:
        try:
            while True:
                filler.write(b"\0" * 4096)
        except OSError:
            pass
    if leave:
        os.truncate(folder / "filler", max(0, (folder / "filler").stat().st_size - leave))


@real_jvm
@pytest.mark.parametrize("home", JDKS)
@pytest.mark.parametrize("leave", [0, 16384], ids=["full", "nearly-full"])
def test_a_cache_without_room_changes_no_outcome(small_file_system, home, leave):
    root = small_file_system.parent
    app = make_archive_app(root, home)
    fill(small_file_system, leave)
    starts_as_without_archive(app, small_file_system, root, starts=4)


def processes_running(text):
    """The ids of the processes whose command line holds text."""
    found = []
    for entry in Path("/proc").iterdir():
        try:
            if entry.name.isdigit() and text.encode() in (entry / "cmdline").read_bytes():
                found.append(int(entry.name))
        except OSError:
            pass
    return found


@real_jvm
def test_the_background_maker_is_no_child_and_carries_no_program_argument(tmp_path):
    app = make_archive_app(tmp_path, JDK17, main="tovir.test.CtrlWait")
    cache = tmp_path / "cache"
    env = {"TOVIR_CACHE_DIR": str(cache)}
    assert app.run(["--password", "s3cret"], env=env, input=b"\n").status == 0  # lists
    running = app.start(["--password", "s3cret"], env=env)  # has it made
    try:
        deadline = time.monotonic() + 60
        while not (makers := processes_running(f"-XX:SharedClassListFile={cache}")):
            assert time.monotonic() < deadline and running.process.poll() is None, running.text("stderr")
        maker = makers[0]
        status = Path(f"/proc/{maker}/status").read_text()
        assert f"PPid:\t{running.pid}\n" not in status
        assert b"s3cret" not in Path(f"/proc/{maker}/cmdline").read_bytes()
        assert int(Path(f"/proc/{maker}/stat").read_text().rsplit(")", 1)[1].split()[16]) == 19  # nice
        # The program goes on while the maker ends; nothing of it is left to reap.
        wait_for_lock(cache / app.name)
        assert running.wait_for("waiting") and running.process.poll() is None
        assert Path(f"/proc/{running.pid}/task/{running.pid}/children").read_text().split() == []
    finally:
        running.finish(input=b"\n")
    assert archive_state(app, cache)["state"] == "made"


@real_jvm
def test_a_long_program_that_lists_its_classes_lets_the_next_start_have_the_archive_made(tmp_path):
    app = make_archive_app(tmp_path, JDK17, main="tovir.test.CtrlWait")
    cache = tmp_path / "cache"
    env = {"TOVIR_CACHE_DIR": str(cache)}
    running = app.start([], env=env)  # lists, and goes on running
    try:
        assert running.wait_for("waiting"), running.text("stderr")
        app.debug.unlink()
        assert app.run([], env=env, input=b"\n").status == 0
        assert "Startup archive: being made in the background" in app.debug.read_text()
        wait_for_lock(cache / app.name)
        assert archive_state(app, cache)["state"] == "made"
    finally:
        running.finish(input=b"\n")
    app.class_log.unlink(missing_ok=True)
    assert app.run([], env=env, input=b"\n").status == 0
    assert "tovir.test.CtrlWait source: shared objects file" in app.class_log.read_text()
