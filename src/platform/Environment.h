#pragma once
#include <string>

namespace platform {

// The value of an environment variable, empty when unset. Names are compared without
// case on Windows and with case on Linux.
std::wstring environmentVariable(const std::wstring& name);

// Sets a variable of this process's environment; an empty value removes it. Only tests
// change the environment, to control what the JVM discovery sees.
void setEnvironmentVariable(const std::wstring& name, const std::wstring& value);

}  // namespace platform
