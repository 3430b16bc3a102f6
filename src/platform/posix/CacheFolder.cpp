#include "platform/CacheFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/Text.h"

namespace platform {

namespace {

bool usersOwn(const struct stat& info) {
    return info.st_uid == geteuid() && !(info.st_mode & (S_IWGRP | S_IWOTH));
}

std::int64_t nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

CacheFolder::CacheFolder(const std::wstring& path)
    : m_path(path), m_handle(open(toNarrow(path).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {}

CacheFolder::~CacheFolder() {
    if (m_handle >= 0) close(static_cast<int>(m_handle));
}

bool CacheFolder::isPrivate() const {
    struct stat info {};
    return opened() && fstat(static_cast<int>(m_handle), &info) == 0 && S_ISDIR(info.st_mode) && usersOwn(info);
}

void CacheFolder::listEntries(void (*visit)(const void* context, const CacheEntry& entry), const void* context) const {
    const int copy = opened() ? fcntl(static_cast<int>(m_handle), F_DUPFD_CLOEXEC, 3) : -1;
    if (copy < 0) return;
    DIR* listing = fdopendir(copy);
    if (!listing) {
        close(copy);
        return;
    }
    // The copy shares the folder's read position with every earlier listing.
    rewinddir(listing);
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (name == "." || name == ".." ||
            fstatat(static_cast<int>(m_handle), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
            continue;
        const std::wstring wide = fromUtf8(name);
        if (toNarrow(wide) != name) continue;  // a name this folder's launcher never makes
        visit(context, {wide.c_str(), static_cast<std::uint64_t>(info.st_size),
                        (nanoseconds(now) - nanoseconds(info.st_mtim)) / 1000000000, S_ISDIR(info.st_mode)});
    }
    closedir(listing);
}

bool CacheFolder::remove(const std::wstring& name) const {
    const std::string narrow = toNarrow(name);
    struct stat info {};
    // The folder is the user's alone: nobody can swap the name between the look and the
    // removal, and unlinkat removes a link itself anyway, never what it names.
    if (!opened() || narrow.find('/') != std::string::npos ||
        fstatat(static_cast<int>(m_handle), narrow.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
           unlinkat(static_cast<int>(m_handle), narrow.c_str(), 0) == 0;
}

bool CacheFolder::removeHeldLock(const std::wstring& name, FileLock& lock) const {
    // Removed while still held: a process that opened it meanwhile finds, once it has
    // the lock, that it is no longer the file at the path, and goes without.
    const bool removed = lock.held() && remove(name);
    lock.release();
    return removed;
}

std::int64_t secondsSince(std::int64_t modified) {
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (nanoseconds(now) - modified) / 1000000000;
}

bool touchFile(const std::wstring& path) {
    return utimensat(AT_FDCWD, toNarrow(path).c_str(), nullptr, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace platform
