#include "launch/ArchiveCleaning.h"

#include <cwchar>

namespace {

// In the order of ArchiveFileKind. A name that starts with another (.jsa.part) is taken
// when the shorter one is followed by neither the end nor ".new".
constexpr const wchar_t* fileNames[temporaryFile] = {L".jsa",      L".record",    L".lock", L".pending",
                                                     L".jsa.part", L".classlist", L".log",  L".failed",
                                                     L".aot",      L".aot.part",  L".aotconf"};

constexpr unsigned bit(int kind) {
    return 1u << kind;
}

constexpr unsigned completeKinds = bit(archiveFile) | bit(recordFile);

bool isComplete(const CachedArchive& archive) {
    return (archive.kinds & completeKinds) == completeKinds;
}

// Seconds since its last use: a start that uses an archive touches its record; else the
// newest file's write.
std::int64_t sinceUse(const CachedArchive& archive) {
    if (archive.kinds & bit(recordFile)) return archive.ages[recordFile];
    std::int64_t newest = INT64_MAX;
    for (int kind = 0; kind < fileKinds; ++kind)
        if (archive.kinds & bit(kind) && archive.ages[kind] < newest) newest = archive.ages[kind];
    return newest;
}

// What is left over of an archive that stays.
unsigned leftovers(const CachedArchive& archive) {
    unsigned kinds = bit(olderFile) | bit(olderFile + 1) | bit(olderFile + 2) | bit(temporaryFile);
    if (archive.ages[logFile] > oneDay) kinds |= bit(logFile);
    if (isComplete(archive)) kinds |= bit(pendingFile) | bit(classListFile) | bit(partFile);
    // A background maker that ended without a complete archive; the .pending stays, so
    // that the next start counts the failure.
    if (!archive.partComplete) kinds |= bit(partFile);
    return archive.kinds & kinds;
}

// The least recently used complete archive that may go, of one application or (npos) of
// any; null when none may.
CachedArchive* leastRecentlyUsed(std::vector<CachedArchive>& archives, std::size_t application) {
    CachedArchive* found = nullptr;
    for (CachedArchive& archive : archives)
        if (!archive.busy && !archive.current && !archive.whole && isComplete(archive) &&
            (application == std::size_t(-1) || archive.application == application) &&
            (!found || sinceUse(archive) > sinceUse(*found)))
            found = &archive;
    return found;
}

// The archive of a file of an application's folder, by its stem; null when there is none.
const CachedArchive* archiveOf(const std::vector<CachedArchive>& archives, std::size_t application,
                               const wchar_t* name) {
    for (const CachedArchive& archive : archives)
        if (archive.application == application && std::wcsncmp(name, archive.stem, archiveStemLength) == 0)
            return &archive;
    return nullptr;
}

}  // namespace

int archiveFileKind(const wchar_t* name) {
    for (std::size_t i = 0; i < archiveStemLength; ++i)
        if (!((name[i] >= L'0' && name[i] <= L'9') || (name[i] >= L'a' && name[i] <= L'f'))) return -1;
    for (int kind = 0; kind < temporaryFile; ++kind) {
        const std::size_t length = std::wcslen(fileNames[kind]);
        const wchar_t* rest = name + archiveStemLength + length;
        if (std::wcsncmp(name + archiveStemLength, fileNames[kind], length) != 0) continue;
        if (!*rest) return kind;
        if (std::wcsncmp(rest, L".new", 4) == 0) return temporaryFile;
    }
    return -1;
}

void addCachedFile(std::vector<CachedArchive>& archives, std::size_t application, const wchar_t* name,
                   std::uint64_t size, std::int64_t ageSeconds) {
    const int kind = archiveFileKind(name);
    if (kind < 0) return;
    auto* archive = const_cast<CachedArchive*>(archiveOf(archives, application, name));
    if (!archive) {
        archive = &archives.emplace_back();
        archive->application = application;
        std::wmemcpy(archive->stem, name, archiveStemLength);
    }
    if (!(archive->kinds & bit(kind)) || ageSeconds < archive->ages[kind]) archive->ages[kind] = ageSeconds;
    archive->kinds |= bit(kind);
    archive->sizes[kind] += size;
}

void chooseRemovals(std::vector<CachedArchive>& archives) {
    for (CachedArchive& archive : archives) {
        if (archive.busy) continue;
        archive.whole = !archive.current && (archive.jvmGone || (!isComplete(archive) && sinceUse(archive) > oneDay));
        archive.remove = archive.whole ? archive.kinds : leftovers(archive);
    }
    // The least recently used go first: an application's beyond the archives it keeps,
    // then any application's beyond the cache's size.
    for (;;) {
        CachedArchive* oldest = nullptr;
        std::uint64_t size = 0;
        for (const CachedArchive& archive : archives) {
            std::size_t kept = 0;
            for (const CachedArchive& other : archives)
                kept += other.application == archive.application && isComplete(other) && !other.whole;
            if (!oldest && kept > archivesPerApplication) oldest = leastRecentlyUsed(archives, archive.application);
            for (int kind = 0; kind < fileKinds; ++kind)
                if (!(archive.remove & bit(kind))) size += archive.sizes[kind];
        }
        if (!oldest && size > cacheSizeLimit) oldest = leastRecentlyUsed(archives, std::size_t(-1));
        if (!oldest) break;
        oldest->whole = true;
        oldest->remove = oldest->kinds;
    }
    for (CachedArchive& archive : archives) archive.whole = !archive.busy && archive.remove == archive.kinds;
}

bool isRemoved(const std::vector<CachedArchive>& archives, std::size_t application, const wchar_t* name) {
    const int kind = archiveFileKind(name);
    const CachedArchive* archive = kind < 0 ? nullptr : archiveOf(archives, application, name);
    return archive && kind != lockFile && archive->remove & bit(kind);
}
