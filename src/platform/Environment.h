#pragma once
#include <string>

namespace platform {

// The value of an environment variable, empty when unset. Names are compared without
// case on Windows and with case on Linux.
std::wstring environmentVariable(const std::wstring& name);

}  // namespace platform
