#include "launch/ArchiveCleaning.h"

#include <algorithm>

namespace {

constexpr std::size_t stemLength = 16;

// The names the launcher gives an archive's files, after the stem.
bool isCurrentName(const std::wstring& suffix) {
    for (const wchar_t* name :
         {L".jsa", L".record", L".lock", L".pending", L".jsa.part", L".classlist", L".log", L".failed"})
        if (suffix == name) return true;
    return false;
}

// An earlier launcher's AOT cache, its temporary file and its recording.
bool isOlderName(const std::wstring& suffix) {
    return suffix == L".aot" || suffix == L".aot.part" || suffix == L".aotconf";
}

// A file written whole under a fresh name, left by a start that ended before renaming it.
bool isTemporary(const std::wstring& suffix) {
    const std::size_t at = suffix.find(L".new");
    if (at == std::wstring::npos) return false;
    const std::wstring of = suffix.substr(0, at);
    return isCurrentName(of) || isOlderName(of);
}

std::wstring suffixOf(const std::wstring& name) {
    return name.substr(stemLength);
}

bool has(const CachedArchive& archive, const wchar_t* suffix) {
    for (const CachedFile& file : archive.files)
        if (suffixOf(file.name) == suffix) return true;
    return false;
}

bool isComplete(const CachedArchive& archive) {
    return has(archive, L".jsa") && has(archive, L".record");
}

// Seconds since its last use: a start that uses an archive touches its record.
std::int64_t sinceUse(const CachedArchive& archive) {
    std::int64_t newest = INT64_MAX;
    for (const CachedFile& file : archive.files) {
        if (suffixOf(file.name) == L".record") return file.ageSeconds;
        newest = std::min(newest, file.ageSeconds);
    }
    return newest;
}

void removeWhole(CachedArchive& archive) {
    archive.remove.clear();
    for (const CachedFile& file : archive.files) archive.remove.push_back(file.name);
}

std::uint64_t keptSize(const CachedArchive& archive) {
    std::uint64_t size = 0;
    for (const CachedFile& file : archive.files)
        if (std::find(archive.remove.begin(), archive.remove.end(), file.name) == archive.remove.end())
            size += file.size;
    return size;
}

// What is left over of an archive that stays.
void chooseLeftovers(CachedArchive& archive) {
    const bool complete = isComplete(archive);
    for (const CachedFile& file : archive.files) {
        const std::wstring suffix = suffixOf(file.name);
        const bool leftover =
            isTemporary(suffix) || isOlderName(suffix) || (suffix == L".log" && file.ageSeconds > oneDay) ||
            (complete && (suffix == L".pending" || suffix == L".classlist" || suffix == L".jsa.part")) ||
            // A background maker that ended without a complete archive; the .pending
            // stays, so that the next start counts the failure.
            (suffix == L".jsa.part" && !archive.partComplete);
        if (leftover) archive.remove.push_back(file.name);
    }
}

bool isEvictable(const CachedArchive& archive) {
    return !archive.busy && !archive.current && !removesWhole(archive) && isComplete(archive);
}

// The least recently used archive that may go, of one application or (npos) any; null
// when none may.
CachedArchive* leastRecentlyUsed(std::vector<CachedArchive>& archives, std::size_t application) {
    CachedArchive* found = nullptr;
    for (CachedArchive& archive : archives)
        if (isEvictable(archive) && (application == std::size_t(-1) || archive.application == application) &&
            (!found || sinceUse(archive) > sinceUse(*found)))
            found = &archive;
    return found;
}

std::size_t completeArchives(const std::vector<CachedArchive>& archives, std::size_t application) {
    std::size_t count = 0;
    for (const CachedArchive& archive : archives)
        if (archive.application == application && isComplete(archive) && !removesWhole(archive)) ++count;
    return count;
}

}  // namespace

bool removesWhole(const CachedArchive& archive) {
    return !archive.remove.empty() && archive.remove.size() == archive.files.size();
}

std::wstring archiveStemOf(const std::wstring& name) {
    if (name.size() <= stemLength || name[stemLength] != L'.') return std::wstring();
    for (std::size_t i = 0; i < stemLength; ++i)
        if (!((name[i] >= L'0' && name[i] <= L'9') || (name[i] >= L'a' && name[i] <= L'f'))) return std::wstring();
    const std::wstring suffix = suffixOf(name);
    if (!isCurrentName(suffix) && !isOlderName(suffix) && !isTemporary(suffix)) return std::wstring();
    return name.substr(0, stemLength);
}

std::vector<CachedArchive> archivesIn(std::size_t application, const std::vector<CachedFile>& files) {
    std::vector<CachedArchive> archives;
    for (const CachedFile& file : files) {
        const std::wstring stem = archiveStemOf(file.name);
        if (stem.empty()) continue;
        std::size_t at = 0;
        while (at < archives.size() && archives[at].stem != stem) ++at;
        if (at == archives.size()) {
            archives.emplace_back();
            archives.back().application = application;
            archives.back().stem = stem;
        }
        archives[at].files.push_back(file);
    }
    return archives;
}

void chooseRemovals(std::vector<CachedArchive>& archives) {
    for (CachedArchive& archive : archives) {
        if (archive.busy) continue;
        const bool abandoned = !isComplete(archive) && sinceUse(archive) > oneDay;
        if (!archive.current && (archive.jvmGone || abandoned))
            removeWhole(archive);
        else
            chooseLeftovers(archive);
    }
    // Per application, then in all: the least recently used go first.
    for (const CachedArchive& archive : archives)
        while (completeArchives(archives, archive.application) > archivesPerApplication)
            if (CachedArchive* oldest = leastRecentlyUsed(archives, archive.application))
                removeWhole(*oldest);
            else
                break;
    std::uint64_t total = 0;
    for (const CachedArchive& archive : archives) total += keptSize(archive);
    while (total > cacheSizeLimit)
        if (CachedArchive* oldest = leastRecentlyUsed(archives, std::size_t(-1))) {
            total -= keptSize(*oldest);
            removeWhole(*oldest);
        } else {
            break;
        }
}
