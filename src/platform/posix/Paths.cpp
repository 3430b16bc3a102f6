#include "platform/Paths.h"

#include "platform/Process.h"

namespace platform {

bool isAbsolutePath(const std::wstring& path) {
    return !path.empty() && path[0] == L'/';
}

std::wstring absolutePath(const std::wstring& path) {
    if (isAbsolutePath(path)) return path;
    return currentDirectory() + L"/" + path;
}

std::wstring pathForVmOption(const std::wstring& path) {
    return path;  // options are UTF-8, which holds every name
}

}  // namespace platform
