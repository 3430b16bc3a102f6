#pragma once
// What the cleaning of the start-up archive's cache removes: pure rules over the files
// that the cache's folders hold, grouped by the archive they belong to.
#include <cstdint>
#include <string>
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

struct CachedFile {
    std::wstring name;
    std::uint64_t size = 0;
    std::int64_t ageSeconds = 0;
};

// One archive's files (those whose names start with its stem) and what the cleaning
// learned of it; `remove` is what it chose to remove.
struct CachedArchive {
    std::size_t application = 0;  // which folder
    std::wstring stem;
    std::vector<CachedFile> files;
    bool busy = false;          // a live launch or background maker holds its lock
    bool jvmGone = false;       // the JVM build it was made for is no longer installed
    bool partComplete = false;  // its .jsa.part has a complete archive's header
    bool current = false;       // the archive of the start that cleans
    std::vector<std::wstring> remove;
};

// The stem of a file the launcher names after an archive (16 hex digits, then a dot);
// empty for any other name.
std::wstring archiveStemOf(const std::wstring& name);

// A folder's files grouped by stem; other names are left out.
std::vector<CachedArchive> archivesIn(std::size_t application, const std::vector<CachedFile>& files);

// Whether `remove` holds all of its files: the archive goes, its lock file with it.
bool removesWhole(const CachedArchive& archive);

// Fills each archive's `remove`: nothing of a busy one or of the current one as a
// whole; an archive of a JVM build no longer installed, or unfinished and not written
// for a day, whole; temporary files, files of the launcher's older naming, logs not
// written for a day, and what is left of the making beside a complete archive; then,
// least recently used first, complete archives beyond archivesPerApplication in each
// application and beyond cacheSizeLimit in all.
void chooseRemovals(std::vector<CachedArchive>& archives);
