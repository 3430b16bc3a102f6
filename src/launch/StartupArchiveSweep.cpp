#include "launch/StartupArchiveSweep.h"

#include "launch/ArchiveCleaning.h"
#include "launch/StartupArchive.h"
#include "launch/StartupArchiveCache.h"
#include "platform/CacheFolder.h"
#include "platform/Files.h"

namespace {

constexpr wchar_t sep = platform::pathSeparator;

// A folder of the cache, held open, and its cleaning's lock.
struct Application {
    platform::CacheFolder folder;
    platform::FileLock cleaning;
};

}  // namespace

void cleanStartupArchiveCache(const StartupArchivePlan& plan, bool now) {
    const std::wstring& folder = plan.folder;
    const std::wstring stamp = folder + sep + cleaningMarker;
    const platform::FileFacts marker = platform::fileFacts(stamp);
    if (!now && marker.isFile && platform::secondsSince(marker.modified) <= oneDay) return;
    std::vector<Application> applications;
    std::vector<CachedArchive> archives;
    // Takes a folder of the cache and lists its archives: this application's, or another
    // that the launcher marked; false when it is not the user's alone or another start
    // cleans it now (this one too, when met again).
    const auto take = [&](const std::wstring& path) {
        const std::wstring marker = path + sep + cleaningMarker;
        if (path != folder && !platform::fileFacts(marker).isFile) return false;
        Application application{platform::CacheFolder(path), platform::FileLock(marker)};
        if (!application.folder.isPrivate() || !application.cleaning.held()) return false;
        application.folder.forEachEntry([&](const platform::CacheEntry& entry) {
            if (!entry.isFolder) addCachedFile(archives, applications.size(), entry.name, entry.size, entry.ageSeconds);
        });
        applications.push_back(std::move(application));
        return true;
    };
    if (!take(folder)) return;
    const std::wstring root = folder.substr(0, folder.find_last_of(sep));
    platform::CacheFolder(root).forEachEntry([&](const platform::CacheEntry& entry) {
        if (entry.isFolder) take(root + sep + entry.name);
    });
    // Each archive under its own lock: one that another process holds (a live launch, a
    // background maker) is left as it is.
    std::vector<platform::FileLock> locks(archives.size());
    for (std::size_t index = 0; index < archives.size(); ++index)
        learnCachedArchive(archives[index], applications[archives[index].application].folder.path(), plan,
                           locks[index]);
    chooseRemovals(archives);
    for (std::size_t index = 0; index < applications.size(); ++index) {
        const platform::CacheFolder& in = applications[index].folder;
        in.forEachEntry([&](const platform::CacheEntry& entry) {
            if (isRemoved(archives, index, entry.name)) in.remove(entry.name);
        });
    }
    for (std::size_t index = 0; index < archives.size(); ++index) {
        const CachedArchive& archive = archives[index];
        if (archive.whole)
            applications[archive.application].folder.removeHeldLock(std::wstring(archive.stem) + L".lock",
                                                                    locks[index]);
    }
    platform::touchFile(stamp);
}
