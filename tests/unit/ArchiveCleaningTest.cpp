#include <gtest/gtest.h>

#include <algorithm>

#include "launch/ArchiveCleaning.h"
#include "platform/CacheFolder.h"
#include "platform/Files.h"
#include "TempDir.h"

namespace {

constexpr std::int64_t hour = 60 * 60;
const std::wstring a = L"0123456789abcdef", b = L"1123456789abcdef", c = L"2123456789abcdef", d = L"3123456789abcdef",
                   e = L"4123456789abcdef";

std::vector<CachedFile> complete(const std::wstring& stem, std::int64_t sinceUse, std::uint64_t size = 1000) {
    return {{stem + L".jsa", size, 3 * oneDay}, {stem + L".record", 200, sinceUse}, {stem + L".lock", 0, 3 * oneDay}};
}

std::vector<CachedFile> operator+(std::vector<CachedFile> one, const std::vector<CachedFile>& other) {
    one.insert(one.end(), other.begin(), other.end());
    return one;
}

CachedArchive& find(std::vector<CachedArchive>& archives, const std::wstring& stem) {
    return *std::find_if(archives.begin(), archives.end(), [&](const CachedArchive& x) { return x.stem == stem; });
}

TEST(ArchiveCleaning, OnlyTheLaunchersOwnNamesBelongToAnArchive) {
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {a + L".jsa", a},
        {a + L".jsa.part", a},
        {a + L".record.new.Xy12Ab", a},
        {a + L".pending.new4242", a},
        {a + L".aotconf", a},
        {a + L".aot.part", a},
        {a + L".txt", L""},
        {a + L".new", L""},
        {L"0123456789ABCDEF.jsa", L""},
        {L"0123456789abcde.jsa", L""},
        {L"cleaning.stamp", L""},
        {L"notes.jsa", L""},
    };
    for (const auto& [name, stem] : cases)
        EXPECT_EQ(archiveStemOf(name), stem) << std::string(name.begin(), name.end());
}

// One archive's files, and which of them the cleaning removes: (what, files, busy, JVM gone,
// part complete, current, removed).
TEST(ArchiveCleaning, LeftoversGoAndWhatALiveLaunchWritesStays) {
    struct Case {
        const char* name;
        std::vector<CachedFile> files;
        bool busy, jvmGone, partComplete, current;
        std::vector<std::wstring> removed;
    } cases[] = {
        {"a complete archive stays", complete(a, hour), false, false, false, false, {}},
        {"temporaries of a start that ended",
         complete(a, hour) + std::vector<CachedFile>{{a + L".record.new.Ab12Cd", 5, 1}},
         false,
         false,
         false,
         false,
         {a + L".record.new.Ab12Cd"}},
        {"what the making left beside a complete archive",
         complete(a, hour) +
             std::vector<CachedFile>{{a + L".pending", 5, 1}, {a + L".classlist", 5, 1}, {a + L".jsa.part", 5, 1}},
         false,
         false,
         true,
         false,
         {a + L".pending", a + L".classlist", a + L".jsa.part"}},
        {"an older launcher's AOT files",
         complete(a, hour) + std::vector<CachedFile>{{a + L".aot", 5, 1}, {a + L".aotconf", 5, 1}},
         false,
         false,
         false,
         false,
         {a + L".aot", a + L".aotconf"}},
        {"a log not written for a day",
         complete(a, hour) + std::vector<CachedFile>{{a + L".log", 5, oneDay + 1}},
         false,
         false,
         false,
         false,
         {a + L".log"}},
        {"a recent log",
         complete(a, hour) + std::vector<CachedFile>{{a + L".log", 5, hour}},
         false,
         false,
         false,
         false,
         {}},
        {"an unfinished archive nobody came back to for a day",
         {{a + L".pending", 5, oneDay + 1}, {a + L".classlist", 5, oneDay + 2}, {a + L".lock", 0, 3 * oneDay}},
         false,
         false,
         false,
         false,
         {a + L".pending", a + L".classlist", a + L".lock"}},
        {"a class list being written",
         {{a + L".pending", 5, hour}, {a + L".classlist", 5, 1}, {a + L".lock", 0, oneDay * 3}},
         false,
         false,
         false,
         false,
         {}},
        {"a complete dump waiting to be put in place",
         {{a + L".pending", 5, hour}, {a + L".jsa.part", 5, hour}, {a + L".lock", 0, hour}},
         false,
         false,
         true,
         false,
         {}},
        {"a dump that ended unfinished: the .pending stays to count it",
         {{a + L".pending", 5, hour}, {a + L".jsa.part", 5, hour}, {a + L".lock", 0, hour}},
         false,
         false,
         false,
         false,
         {a + L".jsa.part"}},
        {"a live launch's files, however old",
         {{a + L".pending", 5, 3 * oneDay},
          {a + L".jsa.part", 5, 3 * oneDay},
          {a + L".record.new.Ab12Cd", 5, 3 * oneDay}},
         true,
         true,
         false,
         false,
         {}},
        {"an archive of a JVM build no longer installed",
         complete(a, 1),
         false,
         true,
         false,
         false,
         {a + L".jsa", a + L".record", a + L".lock"}},
        {"this start's archive is never removed whole",
         {{a + L".pending", 5, 3 * oneDay}},
         false,
         true,
         false,
         true,
         {}},
    };
    for (const Case& x : cases) {
        std::vector<CachedArchive> archives = archivesIn(0, x.files);
        ASSERT_EQ(archives.size(), 1u) << x.name;
        archives[0].busy = x.busy;
        archives[0].jvmGone = x.jvmGone;
        archives[0].partComplete = x.partComplete;
        archives[0].current = x.current;
        chooseRemovals(archives);
        std::vector<std::wstring> removed = archives[0].remove, expected = x.removed;
        std::sort(removed.begin(), removed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(removed, expected) << x.name;
        EXPECT_EQ(removesWhole(archives[0]), !x.removed.empty() && x.removed.size() == x.files.size()) << x.name;
    }
}

TEST(ArchiveCleaning, AnApplicationKeepsItsMostRecentlyUsedArchives) {
    std::vector<CachedArchive> archives =
        archivesIn(0, complete(a, 5 * hour) + complete(b, 1 * hour) + complete(c, 9 * hour) + complete(d, 2 * hour) +
                          complete(e, 7 * hour));
    std::vector<CachedArchive> other = archivesIn(1, complete(a, 10 * hour));
    archives.insert(archives.end(), other.begin(), other.end());
    find(archives, e).current = true;  // kept, and counted first
    chooseRemovals(archives);
    for (const auto& [stem, whole] : {std::pair{a, true}, {b, false}, {c, true}, {d, false}, {e, false}})
        EXPECT_EQ(removesWhole(find(archives, stem)), whole) << std::string(stem.begin(), stem.end());
    EXPECT_TRUE(archives.back().remove.empty());  // another application's
}

TEST(ArchiveCleaning, TheCacheKeepsWithinItsSizeLeastRecentlyUsedFirst) {
    const std::uint64_t twoFifths = cacheSizeLimit / 5 * 2;
    std::vector<CachedArchive> archives =
        archivesIn(0, complete(a, 3 * hour, twoFifths) + complete(b, 1 * hour, twoFifths));
    for (const auto& [application, stem, since] : {std::tuple{1u, c, 4 * hour}, {2u, d, 2 * hour}}) {
        std::vector<CachedArchive> more = archivesIn(application, complete(stem, since, twoFifths));
        archives.insert(archives.end(), more.begin(), more.end());
    }
    chooseRemovals(archives);
    // Eight fifths: the least recently used (c, then a) go until it fits.
    for (const auto& [stem, whole] : {std::pair{a, true}, {b, false}, {c, true}, {d, false}})
        EXPECT_EQ(removesWhole(find(archives, stem)), whole) << std::string(stem.begin(), stem.end());
}

TEST(CacheFolder, RemovesOnlyRegularFilesInsideIt) {
    TempDir dir;
    const std::wstring file = dir.file(L"a.log", "x");
    ASSERT_TRUE(platform::makeFolders(dir.at(L"sub")));
    platform::CacheFolder folder(dir.path());
    ASSERT_TRUE(folder.opened());
    std::vector<std::wstring> names;
    for (const platform::CacheEntry& entry : folder.entries())
        names.push_back(entry.name + (entry.isFolder ? L"/" : L""));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a.log", L"sub/"}));
    EXPECT_FALSE(folder.remove(L"sub"));
    EXPECT_FALSE(folder.remove(L"sub" + std::wstring(1, platform::pathSeparator) + L"x"));
    EXPECT_TRUE(folder.remove(L"a.log"));
    EXPECT_FALSE(platform::fileFacts(file).isFile);
    EXPECT_TRUE(platform::fileFacts(dir.at(L"sub")).isFolder);
    EXPECT_FALSE(platform::CacheFolder(dir.at(L"missing")).opened());
}

TEST(CacheFolder, AHeldLockFileIsRemovedAndNoLongerTaken) {
    TempDir dir;
    platform::CacheFolder folder(dir.path());
    platform::FileLock held(dir.at(L"x.lock"));
    ASSERT_TRUE(held.held());
    EXPECT_TRUE(folder.removeHeldLock(L"x.lock", held));
    EXPECT_FALSE(held.held());
    EXPECT_FALSE(platform::fileFacts(dir.at(L"x.lock")).isFile);
}

}  // namespace
