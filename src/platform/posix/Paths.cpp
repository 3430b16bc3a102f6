#include "platform/Paths.h"

namespace platform {

bool isAbsolutePath(const std::wstring& path) {
    return !path.empty() && path[0] == L'/';
}

std::wstring pathForVmOption(const std::wstring& path) {
    return path;  // options are UTF-8, which holds every name
}

}  // namespace platform
