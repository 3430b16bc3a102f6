#include <windows.h>

#include "common/Failure.h"
#include "common/Messages.h"
#include "platform/Environment.h"
#include "platform/Paths.h"

namespace platform {

namespace {

// WC_NO_BEST_FIT_CHARS: a look-alike (Ł as L) would name another file.
bool fitsCodePage(const std::wstring& text) {
    if (text.empty()) return true;
    BOOL usedDefault = FALSE;
    int size = WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                   nullptr, 0, nullptr, &usedDefault);
    return size > 0 && !usedDefault;
}

std::wstring shortPath(const std::wstring& path) {
    DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) return std::wstring();
    std::wstring buffer(needed, L'\0');
    DWORD length = GetShortPathNameW(path.c_str(), buffer.data(), needed);
    if (length == 0 || length >= needed) return std::wstring();
    buffer.resize(length);
    return buffer;
}

}  // namespace

bool isAbsolutePath(const std::wstring& path) {
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) return true;
    return !path.empty() && (path[0] == L'\\' || path[0] == L'/');
}

std::wstring absolutePath(const std::wstring& path) {
    DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring buffer(needed, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    buffer.resize(length);
    return buffer;
}

std::wstring realPath(const std::wstring& path) {
    return absolutePath(path);  // links in a class path are rare on Windows
}

std::wstring executablePathAsRun(const std::wstring& path) {
    return absolutePath(path);  // GetModuleFileNameW gives the path the program was started by
}

std::wstring pathForVmOption(const std::wstring& path) {
    if (fitsCodePage(path)) return path;
    const std::wstring shortened = shortPath(path);
    if (!shortened.empty() && fitsCodePage(shortened)) return shortened;
    throw FailureMessage(msg::pathOutsideCodePage(path));
}

std::wstring userConfigurationFolder() {
    // A relative value would name a folder below the caller's: none then.
    const std::wstring appData = environmentVariable(L"APPDATA");
    return isAbsolutePath(appData) ? appData : std::wstring();
}

}  // namespace platform
