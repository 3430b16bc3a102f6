#pragma once
// A folder of the per-user cache as its cleaning sees it: opened once without following
// a link, its entries listed and removed by name inside it, and only regular files the
// user owns, so that nothing outside the folder is ever reached or removed.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/CacheFiles.h"

namespace platform {

struct CacheEntry {
    const wchar_t* name;  // valid during the visit
    std::uint64_t size = 0;
    std::int64_t ageSeconds = 0;  // since its last write
    bool isFolder = false;  // else a regular file; links and other kinds are never listed
};

class CacheFolder {
public:
    explicit CacheFolder(const std::wstring& path);
    ~CacheFolder();
    CacheFolder(CacheFolder&& other) noexcept : m_path(std::move(other.m_path)), m_handle(other.m_handle) {
        other.m_handle = -1;
    }
    CacheFolder& operator=(const CacheFolder&) = delete;
    // Opened: a folder, not a link.
    bool opened() const { return m_handle != -1; }
    const std::wstring& path() const { return m_path; }
    // Opened, the user's own and writable by nobody else, so that its files may be trusted.
    bool isPrivate() const;
    // Calls visit(const CacheEntry&) for each of its regular files and folders, not links;
    // for none when it cannot be read.
    template <class Visit>
    void forEachEntry(const Visit& visit) const {
        listEntries([](const void* context, const CacheEntry& entry) { (*static_cast<const Visit*>(context))(entry); },
                    &visit);
    }
    // Removes the named entry only when it is a regular file of this user; a link, a
    // folder or anyone else's file stays. True when it is gone.
    bool remove(const std::wstring& name) const;
    // Removes the lock file of that name that `lock` holds, so that no other process
    // takes the lock meanwhile; the lock is released either way.
    bool removeHeldLock(const std::wstring& name, FileLock& lock) const;

private:
    void listEntries(void (*visit)(const void* context, const CacheEntry& entry), const void* context) const;

    std::wstring m_path;
    std::intptr_t m_handle;  // -1 when not opened
};

// Seconds since the time in FileFacts::modified.
std::int64_t secondsSince(std::int64_t modified);

// Sets a file's modification time to now, never through a link; false when it could not.
bool touchFile(const std::wstring& path);

}  // namespace platform
