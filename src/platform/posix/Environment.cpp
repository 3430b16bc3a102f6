#include "platform/Environment.h"

#include <cstdlib>

#include "platform/Text.h"

namespace platform {

std::wstring environmentVariable(const std::wstring& name) {
    const char* value = std::getenv(toNarrow(name).c_str());
    return value ? fromUtf8(value) : std::wstring();
}

void setEnvironmentVariable(const std::wstring& name, const std::wstring& value) {
    if (value.empty())
        unsetenv(toNarrow(name).c_str());
    else
        setenv(toNarrow(name).c_str(), toNarrow(value).c_str(), 1);
}

}  // namespace platform
