#include "platform/OutputFiles.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

struct FindCloser {
    void operator()(HANDLE handle) const { FindClose(handle); }
};

bool isRealFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

bool makeFolder(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr)) return true;
    return GetLastError() == ERROR_ALREADY_EXISTS && isRealFolder(GetFileAttributesW(path.c_str()));
}

bool writeNewFile(const std::wstring& path, const std::string& bytes, bool) {
    // CREATE_NEW fails on anything already there, a link included.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        DWORD count = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 20));
        if (!WriteFile(file, bytes.data() + written, chunk, &count, nullptr) || count == 0) break;
        written += count;
    }
    if (CloseHandle(file) && written == bytes.size()) return true;
    DeleteFileW(path.c_str());
    return false;
}

std::vector<std::wstring> folderNames(const std::wstring& path) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const std::wstring pattern = path + L"\\*";
    std::unique_ptr<void, FindCloser> search(FindFirstFileW(pattern.c_str(), &found));
    if (search.get() == INVALID_HANDLE_VALUE) {
        search.release();
        return names;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search.get(), &found));
    std::sort(names.begin(), names.end());
    return names;
}

bool isLink(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool emptyFolder(const std::wstring& path) {
    bool emptied = true;
    for (const std::wstring& name : folderNames(path)) {
        const std::wstring child = path + L"\\" + name;
        const DWORD attributes = GetFileAttributesW(child.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            emptied = false;
        } else if (isRealFolder(attributes)) {
            emptied = emptyFolder(child) && RemoveDirectoryW(child.c_str()) && emptied;
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            emptied = RemoveDirectoryW(child.c_str()) && emptied;  // a link to a folder: the link alone
        } else {
            if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(child.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
            emptied = DeleteFileW(child.c_str()) && emptied;
        }
    }
    return emptied;
}

}  // namespace platform
