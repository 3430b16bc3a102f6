#include <windows.h>

#include "platform/Paths.h"
#include "platform/SplashLibrary.h"

namespace platform {

namespace {

// The path without its last component; empty when it has none.
std::wstring folderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

// A drive letter's or a share's path: one that no current drive or folder completes.
bool isFullPath(const std::wstring& path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    return drive || path.rfind(L"\\\\", 0) == 0;
}

}  // namespace

void* loadSplashLibrary(const std::wstring& jvmLibrary) {
    const std::wstring typeFoldersParent = folderOf(folderOf(absolutePath(jvmLibrary)));
    if (typeFoldersParent.empty()) return nullptr;
    const std::wstring path = typeFoldersParent + L"\\splashscreen.dll";
    if (!isFullPath(path)) return nullptr;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
    // Its own imports are looked for beside it first, as the runtime's are.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

LibraryFunction splashLibraryFunction(void* library, const char* name) {
    // Through void(*)(), the type that converts to any function type without a warning.
    return reinterpret_cast<LibraryFunction>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace platform
