#include "platform/CacheFolder.h"

#include <windows.h>

namespace platform {

namespace {

std::int64_t fileTimeNow() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

std::int64_t fileTime(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// A file opened as itself (a link is not followed) with the given access; invalid when
// it is a link, a folder or cannot be opened.
HANDLE openRegularFile(const std::wstring& path, DWORD access) {
    HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION information{};
    if (file != INVALID_HANDLE_VALUE &&
        (!GetFileInformationByHandle(file, &information) ||
         (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

}  // namespace

// The folder is held open as itself, and not to be deleted or renamed while it is.
CacheFolder::CacheFolder(const std::wstring& path) : m_path(path), m_handle(-1) {
    HANDLE folder = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION information{};
    if (folder == INVALID_HANDLE_VALUE) return;
    if (!GetFileInformationByHandle(folder, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(folder);
        return;
    }
    m_handle = reinterpret_cast<std::intptr_t>(folder);
}

CacheFolder::~CacheFolder() {
    if (opened()) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

bool CacheFolder::opened() const {
    return m_handle != -1;
}

bool CacheFolder::isPrivate() const {
    return opened() && cacheFolderProblem(m_path).empty();
}

std::vector<CacheEntry> CacheFolder::entries() const {
    std::vector<CacheEntry> found;
    if (!opened()) return found;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW((m_path + L"\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return found;
    const std::int64_t now = fileTimeNow();
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L".." ||
            (data.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)))
            continue;
        CacheEntry entry;
        entry.name = name;
        entry.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entry.ageSeconds = (now - fileTime(data.ftLastWriteTime)) / 10000000;
        found.push_back(entry);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return found;
}

bool CacheFolder::remove(const std::wstring& name) const {
    if (!opened() || name.find_first_of(L"\\/:") != std::wstring::npos) return false;
    const std::wstring path = m_path + L"\\" + name;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // DeleteFileW removes a link itself, never what it names (a delete through a handle
    // would, under Wine, reach a Unix link's target).
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           untrustedFileProblem(path).empty() && DeleteFileW(path.c_str()) != 0;
}

bool CacheFolder::removeHeldLock(const std::wstring& name, FileLock& lock) const {
    // A held lock file is open without sharing: it is let go first, and a process that
    // opened it meanwhile keeps it, for the removal then fails.
    const bool held = lock.held();
    lock.release();
    return held && remove(name);
}

std::int64_t secondsSince(std::int64_t modified) {
    return (fileTimeNow() - modified) / 10000000;
}

bool touchFile(const std::wstring& path) {
    HANDLE file = openRegularFile(path, FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const bool touched = SetFileTime(file, nullptr, nullptr, &now) != 0;
    CloseHandle(file);
    return touched;
}

}  // namespace platform
