#include "platform/Paths.h"

#include <climits>
#include <cstdlib>

#include "platform/Environment.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace platform {

bool isAbsolutePath(const std::wstring& path) {
    return !path.empty() && path[0] == L'/';
}

std::wstring absolutePath(const std::wstring& path) {
    if (isAbsolutePath(path)) return path;
    return currentDirectory() + L"/" + path;
}

std::wstring realPath(const std::wstring& path) {
    char* resolved = realpath(toNarrow(path).c_str(), nullptr);
    if (!resolved) return absolutePath(path);
    const std::wstring result = fromUtf8(resolved);
    std::free(resolved);
    return result;
}

std::wstring executablePathAsRun(const std::wstring& path) {
    // realpath resolves every link of every component, as the kernel does for
    // /proc/self/exe.
    return realPath(path);
}

std::wstring pathForVmOption(const std::wstring& path) {
    return path;  // options are UTF-8, which holds every name
}

std::wstring userConfigurationFolder() {
    // A relative value is ignored, as the XDG base directory rules say: it would name a
    // folder below whatever the caller's folder is.
    const std::wstring xdg = environmentVariable(L"XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg[0] == L'/') return xdg;
    const std::wstring home = environmentVariable(L"HOME");
    return home.empty() ? std::wstring() : home + L"/.config";
}

}  // namespace platform
