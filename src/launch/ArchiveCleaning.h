#pragma once
// What the cleaning of the start-up archive's cache removes: pure rules over the files
// that the cache's folders hold, grouped by the archive whose stem their names start with.
#include <cstdint>
#include <vector>

// Complete archives kept per application, the least recently used removed first.
constexpr std::size_t archivesPerApplication = 3;
// The whole cache's size (every application's archive files), beyond which the least
// recently used archives are removed.
constexpr std::uint64_t cacheSizeLimit = std::uint64_t(512) << 20;
// A file not written for this long is old: a log, an unfinished archive nobody came
// back to, a marker of failed making.
constexpr std::int64_t oneDay = 24 * 60 * 60;

// The file in each application's folder whose time says when it was last cleaned, and
// whose lock one cleaning holds at a time; it also marks the folder as the launcher's.
constexpr wchar_t cleaningMarker[] = L"cleaning.stamp";

// An archive's stem: 16 hexadecimal digits, before the first dot.
constexpr std::size_t archiveStemLength = 16;

// Which of an archive's files a name is, after its stem: the names the launcher gives,
// then (olderFile and the two after it) those of an earlier launcher, and any of them
// written whole under a fresh name (`<name>.new…`) by a start that ended before renaming it.
enum ArchiveFileKind {
    archiveFile, recordFile, lockFile, pendingFile, partFile, classListFile, logFile, failedFile, olderFile,
    temporaryFile = olderFile + 3, fileKinds
};

// The kind of a file of the cache, by its name; -1 for a name the launcher never gives.
int archiveFileKind(const wchar_t* name);

// One archive of one application's folder: what its files are, and what the cleaning
// learned of it.
struct CachedArchive {
    std::size_t application;
    wchar_t stem[archiveStemLength + 1];
    unsigned kinds;  // a bit for each kind of file it has
    std::uint64_t sizes[fileKinds];
    std::int64_t ages[fileKinds];  // seconds since each was written (the newest temporary's)
    bool busy;          // a live launch or background maker holds its lock
    bool jvmGone;       // the JVM build it was made for is no longer installed
    bool partComplete;  // its .jsa.part has a complete archive's header
    bool current;       // the archive of the start that cleans
    unsigned remove;    // chosen: the kinds of its files that go
    bool whole;         // chosen: none of its files stays, and its lock goes
};

// Adds a file of an application's folder to its archive, added with its first file; a
// file of no archive is left out.
void addCachedFile(std::vector<CachedArchive>& archives, std::size_t application, const wchar_t* name,
                   std::uint64_t size, std::int64_t ageSeconds);

// Chooses what goes: nothing of a busy archive, nor the current one as a whole; an
// archive of a JVM build no longer installed, or unfinished and not written for a day,
// whole; temporary files, files of an earlier launcher's naming, logs not written for a
// day, and what is left of the making beside a complete archive; then, least recently
// used first, complete archives beyond archivesPerApplication in each application and
// beyond cacheSizeLimit in all.
void chooseRemovals(std::vector<CachedArchive>& archives);

// Whether the file of that name in an application's folder was chosen to go; an
// archive's lock never is (it goes with its holder, when the archive goes whole).
bool isRemoved(const std::vector<CachedArchive>& archives, std::size_t application, const wchar_t* name);
