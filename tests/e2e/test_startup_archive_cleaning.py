"""The start-up archive's cache stays bounded (Linux, real JVM; the last case with the
stand-in JVM on every target): a start cleans it once a day, and the start that puts an
archive in place at once. Each start ends as one with
the archive off and writes nothing outside the cache; what a live launch writes stays,
and no link is ever followed. Time is moved by the files' own times, never by waiting."""
import fcntl
import os
import shutil
import subprocess
import time
from pathlib import Path

import pytest

from test_startup_archive import (JDK17, archive_state, archived, copy_of_valid_cache, files_outside,  # noqa: F401
                                  make_archive_app, only, outcome, real_jvm, run_without_archive, set_archive,
                                  starts_as_without_archive, stub_app)
from tovir_harness import native_path

DAY = 24 * 60 * 60
STAMP = "cleaning.stamp"
MIB = 1 << 20


def age(path, seconds):
    """Sets a file's (or a link's own) times back by seconds."""
    then = time.time() - seconds
    os.utime(path, (then, then), follow_symlinks=False)


def cleaning_due(folder):
    age(folder / STAMP, 2 * DAY)


def stem_of(folder):
    return only(folder, "*.jsa").name[:-len(".jsa")]


def plant_archive(folder, stem, since_use, good, size=None):
    """A complete archive under another stem: the good one's files, its record last used
    since_use seconds ago; size makes the archive a sparse file of that size."""
    folder.mkdir(mode=0o700, exist_ok=True)
    shutil.copy(good / f"{stem_of(good)}.jsa", folder / f"{stem}.jsa")
    shutil.copy(good / f"{stem_of(good)}.record", folder / f"{stem}.record")
    if size:
        os.truncate(folder / f"{stem}.jsa", size)
    age(folder / f"{stem}.jsa", 3 * DAY)
    age(folder / f"{stem}.record", since_use)


def other_application(cache, name):
    """Another application's folder, as the launcher marks it."""
    folder = cache / name
    folder.mkdir(mode=0o700)
    (folder / STAMP).touch(mode=0o600)
    return folder


def cleaned_start(app, cache, root):
    """A start whose cleaning is due; as a start with the archive off."""
    cleaning_due(cache / app.name)
    starts_as_without_archive(app, cache, root, starts=1)


def stems(folder):
    return sorted({p.name[:16] for p in folder.iterdir() if p.name != STAMP})


@real_jvm
def test_an_application_keeps_its_three_most_recently_used_archives(archived, tmp_path):
    app, good = archived
    cache = tmp_path / "cache"
    copy_of_valid_cache(archived, cache)
    folder = cache / app.name
    own = stem_of(folder)
    for number, hours in enumerate([5, 1, 9, 2]):
        plant_archive(folder, f"{number:016x}", hours * 3600, good / app.name)
    cleaned_start(app, cache, tmp_path)
    # This start's archive and the two used last; the others whole, their locks too.
    assert stems(folder) == sorted([own, f"{1:016x}", f"{3:016x}"])
    assert archive_state(app, cache)["state"] == "valid"


@real_jvm
def test_the_whole_cache_keeps_within_its_size_least_recently_used_first(archived, tmp_path):
    app, good = archived
    cache = tmp_path / "cache"
    copy_of_valid_cache(archived, cache)
    first, second = other_application(cache, "first"), other_application(cache, "second")
    plant_archive(first, "a" * 16, 3 * DAY, good / app.name, size=300 * MIB)
    plant_archive(second, "b" * 16, 2 * DAY, good / app.name, size=300 * MIB)
    (cache / "notmarked").mkdir(mode=0o700)
    plant_archive(cache / "notmarked", "c" * 16, 9 * DAY, good / app.name, size=300 * MIB)
    cleaned_start(app, cache, tmp_path)
    # Over 512 MiB: the least recently used goes, and then it fits.
    assert stems(first) == [] and stems(second) == ["b" * 16]
    # A folder the launcher did not mark is never entered.
    assert stems(cache / "notmarked") == ["c" * 16]
    assert archive_state(app, cache)["state"] == "valid"


OTHER = "0" * 15 + "1"
NOT_AN_ARCHIVE = b"not an archive, header and all"


def hold_lock(folder, stem):
    """A live launch: the archive's lock held, as a listing start or a background maker holds it."""
    lock = open(folder / f"{stem}.lock", "a+")
    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    return lock


# A leftover planted beside a valid archive: (files as (stem, suffix, age in seconds, content),
# whether the test holds that stem's lock, the names expected to stay afterwards).
OWN = "{own}"
LEFTOVERS = {
    "temporary-of-an-ended-start": ([(OWN, ".record.new.Ab12Cd", 60, b"x")], False, []),
    "making-left-beside-the-archive": ([(OWN, ".pending", 60, b"x"), (OWN, ".classlist", 60, b"x"),
                                        (OWN, ".jsa.part", 60, NOT_AN_ARCHIVE)], False, []),
    "older-naming": ([(OWN, ".aotconf", 60, b"x"), (OWN, ".aot", 60, b"x")], False, []),
    "log-not-written-for-a-day": ([(OTHER, ".jsa", 3 * DAY, None), (OTHER, ".record", 60, None),
                                   (OTHER, ".log", DAY + 60, b"x")], False, [".jsa", ".record", ".lock"]),
    "recent-log": ([(OTHER, ".jsa", 3 * DAY, None), (OTHER, ".record", 60, None), (OTHER, ".log", 60, b"x")], False,
                   [".jsa", ".record", ".lock", ".log"]),
    "abandoned-listing": ([(OTHER, ".pending", DAY + 60, b"x"), (OTHER, ".classlist", DAY + 60, b"x"),
                           (OTHER, ".lock", 3 * DAY, b"")], False, []),
    "dump-ended-unfinished": ([(OTHER, ".pending", 60, b"x"), (OTHER, ".jsa.part", 60, NOT_AN_ARCHIVE)], False,
                              [".pending", ".lock"]),
    "fresh-listing-kept": ([(OTHER, ".pending", 60, b"x"), (OTHER, ".classlist", 1, b"x")], False,
                           [".pending", ".classlist", ".lock"]),
    "live-launch-kept-however-old": ([(OTHER, ".pending", 3 * DAY, b"x"), (OTHER, ".jsa.part", 3 * DAY, NOT_AN_ARCHIVE),
                                      (OTHER, ".pending.new.Ab12Cd", 3 * DAY, b"x")], True,
                                     [".pending", ".jsa.part", ".pending.new.Ab12Cd", ".lock"]),
}


@real_jvm
@pytest.mark.parametrize("case", LEFTOVERS)
def test_leftovers_are_removed_and_what_a_live_launch_writes_stays(archived, tmp_path, case):
    app, good = archived
    files, held, staying = LEFTOVERS[case]
    cache = tmp_path / "cache"
    copy_of_valid_cache(archived, cache)
    folder = cache / app.name
    own = stem_of(folder)
    good_files = {".jsa": good / app.name / f"{own}.jsa", ".record": good / app.name / f"{own}.record"}
    for stem, suffix, seconds, content in files:
        path = folder / (stem.format(own=own) + suffix)
        if content is None:
            shutil.copy(good_files[suffix], path)
        else:
            path.write_bytes(content)
        age(path, seconds)
    if held:
        # The live launch's lock stays held: no waiting for it to be let go.
        env = {"TOVIR_CACHE_DIR": str(cache)}
        expected = outcome(run_without_archive(app, env=env))
        before = files_outside(tmp_path, cache, app)
        cleaning_due(folder)
        with hold_lock(folder, OTHER):
            assert outcome(app.run(env=env)) == expected
        assert files_outside(tmp_path, cache, app) == before
    else:
        cleaned_start(app, cache, tmp_path)
    names = {p.name for p in folder.iterdir()}
    assert {n[16:] for n in names if n.startswith(OTHER)} == set(staying)
    planted_own = {own + suffix for stem, suffix, _, _ in files if stem == OWN}
    assert not planted_own & names
    assert {f"{own}.jsa", f"{own}.record", f"{own}.lock", STAMP} <= names
    assert archive_state(app, cache)["state"] == "valid"


def fake_home(root):
    """A JDK home of its own: the real one's parts linked, its release file a copy, so
    that it can be updated or uninstalled."""
    home = root / "jdk"
    home.mkdir()
    for entry in JDK17.iterdir():
        if entry.name == "release":
            shutil.copy(entry, home / "release")
        else:
            (home / entry.name).symlink_to(entry)
    return home


def version():
    check = subprocess.run([os.environ["TOVIR_CHECK"], "--version"], capture_output=True, text=True)
    return check.stdout.split()[-1]


def fresh(folder, stem, home):
    (folder / f"{stem}.failed").write_text(f"3\n{version()}\n")


def a_day_old(folder, stem, home):
    fresh(folder, stem, home)
    age(folder / f"{stem}.failed", DAY + 60)


def another_launcher_version(folder, stem, home):
    (folder / f"{stem}.failed").write_text("3\n0.9.0\n")


def an_older_launchers_marker(folder, stem, home):
    (folder / f"{stem}.failed").write_text("3\n")


def another_jvm_build(folder, stem, home):
    fresh(folder, stem, home)
    with open(home / "release", "a") as release:
        release.write('BUILD_NUMBER="2"\n')


# A marker of making that failed three times: (how it was left, whether the making is tried again).
FAILED = [(fresh, False), (a_day_old, True), (another_launcher_version, True), (an_older_launchers_marker, True),
          (another_jvm_build, True)]


@real_jvm
@pytest.mark.parametrize("leave,retried", FAILED, ids=[f.__name__ for f, _ in FAILED])
def test_failed_making_is_tried_again_after_a_day_or_a_change_of_jvm_or_launcher(tmp_path, leave, retried):
    home = fake_home(tmp_path)
    app = make_archive_app(tmp_path, home)
    cache = tmp_path / "cache"
    folder = cache / app.name
    starts_as_without_archive(app, cache, tmp_path, starts=1)
    stem = only(folder, "*.pending").name[:16]
    for path in folder.iterdir():
        if path.name != f"{stem}.lock":
            path.unlink()
    leave(folder, stem, home)
    state = archive_state(app, cache)
    assert state["state"] == ("none" if retried else "disabled"), state
    debug = starts_as_without_archive(app, cache, tmp_path, starts=1)
    assert ("making it did not finish 3 times" in debug) != retried
    assert bool(list(folder.glob("*.classlist"))) == retried


@real_jvm
def test_the_archive_of_a_jvm_no_longer_installed_is_removed(tmp_path):
    home = fake_home(tmp_path)
    app = make_archive_app(tmp_path, home)
    cache = tmp_path / "cache"
    folder = cache / app.name
    starts_as_without_archive(app, cache, tmp_path, starts=3)
    gone = stem_of(folder)
    assert archive_state(app, cache)["state"] == "valid"
    # The JDK is uninstalled; the program now runs on another.
    shutil.rmtree(home)
    app.settings[0] = f"tovir.jvm.path={JDK17 / 'lib' / 'server' / 'libjvm.so'}"
    set_archive(app, "on")
    cleaned_start(app, cache, tmp_path)
    assert not [p for p in folder.iterdir() if p.name.startswith(gone)]
    assert archive_state(app, cache)["state"] == "listed"


@real_jvm
def test_a_link_among_the_names_is_never_followed(archived, tmp_path):
    app, good = archived
    cache = tmp_path / "cache"
    copy_of_valid_cache(archived, cache)
    folder = cache / app.name
    victims = tmp_path / "victims"
    victims.mkdir()
    # A folder elsewhere that looks like an application's, with files long abandoned.
    for name in [STAMP, f"{OTHER}.pending", f"{OTHER}.classlist", f"{OTHER}.log"]:
        (victims / name).write_text("not the launcher's\n")
        age(victims / name, 3 * DAY)
    (cache / "linked").symlink_to(victims)
    links = {f"{OTHER}.log": victims / f"{OTHER}.log", f"{OTHER}.pending": victims / f"{OTHER}.pending",
             f"{OTHER}.jsa.part": victims / f"{OTHER}.classlist", f"{stem_of(folder)}.aotconf": victims / STAMP,
             "2" * 16 + ".lock": victims / f"{OTHER}.log"}
    for name, target in links.items():
        (folder / name).symlink_to(target)
        age(folder / name, 3 * DAY)
    # Behind the linked lock, an abandoned listing: never removed, as its lock is not taken.
    for suffix in [".pending", ".classlist"]:
        (folder / ("2" * 16 + suffix)).write_text("x")
        age(folder / ("2" * 16 + suffix), 3 * DAY)
    before = {p.name: (p.read_text(), p.stat().st_mtime) for p in victims.iterdir()}
    cleaned_start(app, cache, tmp_path)
    assert {p.name: (p.read_text(), p.stat().st_mtime) for p in victims.iterdir()} == before
    assert all((folder / name).is_symlink() for name in links)
    assert (folder / ("2" * 16 + ".pending")).exists()
    assert archive_state(app, cache)["state"] == "valid"


@real_jvm
def test_a_linked_stamp_stops_the_cleaning(archived, tmp_path):
    app, _ = archived
    cache = tmp_path / "cache"
    copy_of_valid_cache(archived, cache)
    folder = cache / app.name
    victim = tmp_path / "victim"
    victim.write_text("not the launcher's\n")
    age(victim, 3 * DAY)
    (folder / STAMP).unlink()
    (folder / STAMP).symlink_to(victim)
    (folder / f"{OTHER}.pending").write_text("x")
    age(folder / f"{OTHER}.pending", 3 * DAY)
    before = victim.stat().st_mtime
    starts_as_without_archive(app, cache, tmp_path, starts=1)
    assert victim.read_text() == "not the launcher's\n" and victim.stat().st_mtime == before
    assert (folder / f"{OTHER}.pending").exists()


def test_abandoned_files_go_and_a_link_stays_on_every_target(stub_app, tmp_path):
    """Wine presents a Unix link as the file it names, without a reparse point, and a
    delete by name or handle removes what it names: the cleaning tells it by where the
    file it opens really is."""
    cache = tmp_path / "cache"
    env = {"TOVIR_CACHE_DIR": native_path(cache)}
    assert stub_app.run(env=env).status == 0  # makes the folder, and cleans it first
    folder = cache / stub_app.name
    victim = tmp_path / "victim"
    victim.write_text("not the launcher's\n")
    age(victim, 3 * DAY)
    for suffix in [".pending", ".classlist"]:
        (folder / (OTHER + suffix)).write_text("x")
        age(folder / (OTHER + suffix), 3 * DAY)
    (folder / (OTHER + ".log")).symlink_to(victim)
    fresh_listing = folder / ("2" * 16 + ".pending")
    fresh_listing.write_text("x")
    cleaning_due(folder)
    assert stub_app.run(env=env).status == 0
    assert not (folder / (OTHER + ".pending")).exists() and not (folder / (OTHER + ".classlist")).exists()
    assert fresh_listing.exists()
    assert victim.read_text() == "not the launcher's\n" and (folder / (OTHER + ".log")).is_symlink()
