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

// A file of an application's folder: its name, size and seconds since it was written.
struct File {
    std::wstring name;
    std::uint64_t size;
    std::int64_t age;
};

std::vector<File> complete(const std::wstring& stem, std::int64_t sinceUse, std::uint64_t size = 1000) {
    return {{stem + L".jsa", size, 3 * oneDay}, {stem + L".record", 200, sinceUse}, {stem + L".lock", 0, 3 * oneDay}};
}

std::vector<File> operator+(std::vector<File> one, const std::vector<File>& other) {
    one.insert(one.end(), other.begin(), other.end());
    return one;
}

// The cache as the cleaning sees it: each application's files grouped by archive.
struct Cache {
    std::vector<CachedArchive> archives;
    std::vector<std::pair<std::size_t, std::wstring>> names;

    void add(std::size_t application, const std::vector<File>& folder) {
        for (const File& file : folder) {
            addCachedFile(archives, application, file.name.c_str(), file.size, file.age);
            names.emplace_back(application, file.name);
        }
    }
    // The archive of a file, in an application's folder or (npos) the first of any.
    CachedArchive& of(std::size_t application, const std::wstring& name) {
        for (CachedArchive& archive : archives)
            if ((application == std::size_t(-1) || archive.application == application) &&
                name.compare(0, archiveStemLength, archive.stem) == 0)
                return archive;
        throw name;
    }
    CachedArchive& operator[](const std::wstring& stem) { return of(std::size_t(-1), stem); }
    // The names that go, a whole archive's lock with them.
    std::vector<std::wstring> removed() {
        std::vector<std::wstring> gone;
        for (const auto& [application, name] : names)
            if (archiveFileKind(name.c_str()) == lockFile ? of(application, name).whole
                                                          : isRemoved(archives, application, name.c_str()))
                gone.push_back(name);
        std::sort(gone.begin(), gone.end());
        return gone;
    }
};

TEST(ArchiveCleaning, OnlyTheLaunchersOwnNamesBelongToAnArchive) {
    const std::vector<std::pair<std::wstring, int>> cases = {
        {a + L".jsa", archiveFile},
        {a + L".jsa.part", partFile},
        {a + L".record.new.Xy12Ab", temporaryFile},
        {a + L".pending.new4242", temporaryFile},
        {a + L".jsa.part.new.Xy12Ab", temporaryFile},
        {a + L".aot.new.Xy12Ab", temporaryFile},
        {a + L".aotconf", olderFile + 2},
        {a + L".aot.part", olderFile + 1},
        {a + L".txt", -1},
        {a + L".new", -1},
        {a + L".jsa.partial", -1},
        {L"0123456789ABCDEF.jsa", -1},
        {L"0123456789abcde.jsa", -1},
        {L"cleaning.stamp", -1},
        {L"notes.jsa", -1},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(archiveFileKind(name.c_str()), kind) << std::string(name.begin(), name.end());
}

// One archive's files, and which of them the cleaning removes: (what, files, busy, JVM gone,
// part complete, current, removed).
TEST(ArchiveCleaning, LeftoversGoAndWhatALiveLaunchWritesStays) {
    struct Case {
        const char* name;
        std::vector<File> files;
        bool busy, jvmGone, partComplete, current;
        std::vector<std::wstring> removed;
    } cases[] = {
        {"a complete archive stays", complete(a, hour), false, false, false, false, {}},
        {"temporaries of a start that ended",
         complete(a, hour) + std::vector<File>{{a + L".record.new.Ab12Cd", 5, 1}},
         false,
         false,
         false,
         false,
         {a + L".record.new.Ab12Cd"}},
        {"what the making left beside a complete archive",
         complete(a, hour) +
             std::vector<File>{{a + L".pending", 5, 1}, {a + L".classlist", 5, 1}, {a + L".jsa.part", 5, 1}},
         false,
         false,
         true,
         false,
         {a + L".pending", a + L".classlist", a + L".jsa.part"}},
        {"an older launcher's AOT files",
         complete(a, hour) + std::vector<File>{{a + L".aot", 5, 1}, {a + L".aotconf", 5, 1}},
         false,
         false,
         false,
         false,
         {a + L".aot", a + L".aotconf"}},
        {"a log not written for a day",
         complete(a, hour) + std::vector<File>{{a + L".log", 5, oneDay + 1}},
         false,
         false,
         false,
         false,
         {a + L".log"}},
        {"a recent log",
         complete(a, hour) + std::vector<File>{{a + L".log", 5, hour}},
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
        Cache cache;
        cache.add(0, x.files);
        ASSERT_EQ(cache.archives.size(), 1u) << x.name;
        CachedArchive& archive = cache.archives[0];
        archive.busy = x.busy;
        archive.jvmGone = x.jvmGone;
        archive.partComplete = x.partComplete;
        archive.current = x.current;
        chooseRemovals(cache.archives);
        std::vector<std::wstring> expected = x.removed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(cache.removed(), expected) << x.name;
        EXPECT_EQ(archive.whole, !x.removed.empty() && x.removed.size() == x.files.size()) << x.name;
    }
}

TEST(ArchiveCleaning, AnApplicationKeepsItsMostRecentlyUsedArchives) {
    Cache cache;
    cache.add(0, complete(a, 5 * hour) + complete(b, 1 * hour) + complete(c, 9 * hour) + complete(d, 2 * hour) +
                     complete(e, 7 * hour));
    cache.add(1, complete(a, 10 * hour));
    cache[e].current = true;  // kept, and counted first
    chooseRemovals(cache.archives);
    for (const auto& [stem, whole] : {std::pair{a, true}, {b, false}, {c, true}, {d, false}, {e, false}})
        EXPECT_EQ(cache[stem].whole, whole) << std::string(stem.begin(), stem.end());
    EXPECT_FALSE(cache.of(1, a).whole);  // another application's
    EXPECT_EQ(cache.removed().size(), 6u);
}

TEST(ArchiveCleaning, TheCacheKeepsWithinItsSizeLeastRecentlyUsedFirst) {
    const std::uint64_t twoFifths = cacheSizeLimit / 5 * 2;
    Cache cache;
    cache.add(0, complete(a, 3 * hour, twoFifths) + complete(b, 1 * hour, twoFifths));
    cache.add(1, complete(c, 4 * hour, twoFifths));
    cache.add(2, complete(d, 2 * hour, twoFifths));
    chooseRemovals(cache.archives);
    // Eight fifths: the least recently used (c, then a) go until it fits.
    for (const auto& [stem, whole] : {std::pair{a, true}, {b, false}, {c, true}, {d, false}})
        EXPECT_EQ(cache[stem].whole, whole) << std::string(stem.begin(), stem.end());
}

TEST(CacheFolder, RemovesOnlyRegularFilesInsideIt) {
    TempDir dir;
    const std::wstring file = dir.file(L"a.log", "x");
    ASSERT_TRUE(platform::makeFolders(dir.at(L"sub")));
    platform::CacheFolder folder(dir.path());
    ASSERT_TRUE(folder.opened());
    // Listed again as whole: the cleaning lists a folder once to choose, once to remove.
    for (int listing = 0; listing < 2; ++listing) {
        std::vector<std::wstring> names;
        folder.forEachEntry([&](const platform::CacheEntry& entry) {
            names.push_back(entry.name + std::wstring(entry.isFolder ? L"/" : L""));
        });
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::wstring>{L"a.log", L"sub/"})) << listing;
    }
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
