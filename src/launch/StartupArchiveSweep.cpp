#include "launch/StartupArchiveSweep.h"

#include <memory>
#include <utility>

#include "common/Hash64.h"
#include "common/Text.h"
#include "launch/ArchiveCleaning.h"
#include "launch/StartupArchiveCache.h"
#include "platform/CacheFolder.h"
#include "platform/Files.h"

namespace {

constexpr wchar_t sep = platform::pathSeparator;

struct Folder {
    std::unique_ptr<platform::CacheFolder> folder;
    std::unique_ptr<platform::FileLock> cleaning;
};

// The folder, when it is private and its cleaning lock is free.
Folder openFolder(const std::wstring& path) {
    Folder opened{std::make_unique<platform::CacheFolder>(path), nullptr};
    if (!opened.folder->isPrivate()) return {};
    opened.cleaning = std::make_unique<platform::FileLock>(path + sep + cleaningMarker);
    if (!opened.cleaning->held()) return {};
    return opened;
}

std::string lineAfter(const std::string& text, const char* prefix) {
    const std::string start = std::string("\n") + prefix;
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + start.size();
    return text.substr(from, text.find('\n', from) - from);
}

// Whether the record (or the .pending, which begins with the same key) names a JVM home
// that is gone or whose release file is no longer the one it was made with.
bool jvmGone(const std::string& key, std::vector<std::pair<std::wstring, std::wstring>>& releases) {
    const std::string home = lineAfter(key, "jvm ");
    const std::string release = lineAfter(key, "release ");
    if (home.empty() || release.empty()) return false;
    const std::wstring path = decodeText(home.data(), home.size(), TextEncoding::utf8);
    std::size_t at = 0;
    while (at < releases.size() && releases[at].first != path) ++at;
    if (at == releases.size()) {
        const bool installed = platform::fileFacts(path).isFolder;
        releases.emplace_back(path, installed ? hex64(hash64(readSmallFile(path + sep + L"release"))) : L"");
    }
    return releases[at].second != decodeText(release.data(), release.size(), TextEncoding::utf8);
}

}  // namespace

void cleanStartupArchiveCache(const std::wstring& folder, const std::wstring& currentStem, bool now) {
    const platform::FileFacts marker = platform::fileFacts(folder + sep + cleaningMarker);
    if (!now && marker.isFile && platform::secondsSince(marker.modified) <= oneDay) return;
    const std::size_t at = folder.find_last_of(sep);
    if (at == std::wstring::npos) return;
    std::vector<Folder> folders;
    folders.push_back(openFolder(folder));
    if (!folders.back().folder) return;  // another start cleans it now
    // The other applications' folders: only those the launcher marked.
    const platform::CacheFolder root(folder.substr(0, at));
    for (const platform::CacheEntry& entry : root.entries()) {
        if (!entry.isFolder || entry.name == folder.substr(at + 1)) continue;
        const std::wstring path = root.path() + sep + entry.name;
        if (!platform::fileFacts(path + sep + cleaningMarker).isFile) continue;
        Folder other = openFolder(path);
        if (other.folder) folders.push_back(std::move(other));
    }

    std::vector<CachedArchive> archives;
    std::vector<std::unique_ptr<platform::FileLock>> locks;
    std::vector<std::pair<std::wstring, std::wstring>> releases;
    for (std::size_t index = 0; index < folders.size(); ++index) {
        std::vector<CachedFile> files;
        for (const platform::CacheEntry& entry : folders[index].folder->entries())
            if (!entry.isFolder) files.push_back({entry.name, entry.size, entry.ageSeconds});
        for (CachedArchive& archive : archivesIn(index, files)) {
            const std::wstring stem = folders[index].folder->path() + sep + archive.stem;
            locks.push_back(std::make_unique<platform::FileLock>(stem + L".lock"));
            archive.busy = !locks.back()->held();
            archive.current = index == 0 && archive.stem == currentStem;
            if (!archive.busy) {
                const std::string record = readSmallFile(stem + L".record");
                archive.jvmGone = jvmGone(record.empty() ? readSmallFile(stem + L".pending") : record, releases);
                archive.partComplete = isCompleteArchiveStart(firstWord(stem + L".jsa.part"));
            }
            archives.push_back(std::move(archive));
        }
    }
    chooseRemovals(archives);
    for (std::size_t i = 0; i < archives.size(); ++i) {
        const CachedArchive& archive = archives[i];
        const platform::CacheFolder& in = *folders[archive.application].folder;
        const std::wstring lock = archive.stem + L".lock";
        for (const std::wstring& name : archive.remove)
            if (name != lock) in.remove(name);
        if (removesWhole(archive)) in.removeHeldLock(lock, *locks[i]);
    }
    platform::touchFile(folder + sep + cleaningMarker);
}
