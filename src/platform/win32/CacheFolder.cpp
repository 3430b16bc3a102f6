#include "platform/CacheFolder.h"

#include <windows.h>

#include <cwchar>

namespace platform {

namespace {

std::int64_t fileTime(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

// Held open, the folder cannot be deleted or renamed (no FILE_SHARE_DELETE) until the
// cleaning is done; isPrivate tells a link.
CacheFolder::CacheFolder(const std::wstring& path)
    : m_path(path),
      m_handle(reinterpret_cast<std::intptr_t>(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                                           nullptr))) {}

CacheFolder::~CacheFolder() {
    if (opened()) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

bool CacheFolder::isPrivate() const {
    return opened() && cacheFolderProblem(m_path).empty();
}

void CacheFolder::listEntries(void (*visit)(const void* context, const CacheEntry& entry), const void* context) const {
    WIN32_FIND_DATAW data{};
    HANDLE search = opened() ? FindFirstFileW((m_path + L"\\*").c_str(), &data) : INVALID_HANDLE_VALUE;
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    do {
        // Wine shows a Unix link to a file as that file: remove() tells it.
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE) ||
            !std::wcscmp(data.cFileName, L".") || !std::wcscmp(data.cFileName, L".."))
            continue;
        visit(context, {data.cFileName, (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                        (fileTime(now) - fileTime(data.ftLastWriteTime)) / 10000000,
                        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &data));
    FindClose(search);
}

bool CacheFolder::remove(const std::wstring& name) const {
    const std::wstring path = m_path + L"\\" + name;
    // A link is refused as untrusted, and never removed here.
    return opened() && name.find_first_of(L"\\/:") == std::wstring::npos && untrustedFileProblem(path).empty() &&
           removeFile(path);
}

bool CacheFolder::removeHeldLock(const std::wstring& name, FileLock& lock) const {
    // A held lock file is open without sharing: it is let go first, and a process that
    // opened it meanwhile keeps it, for the removal then fails.
    const bool held = lock.held();
    lock.release();
    return held && remove(name);
}

}  // namespace platform
