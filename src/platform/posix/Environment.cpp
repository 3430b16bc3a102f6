#include "platform/Environment.h"

#include <cstdlib>

#include "platform/Text.h"

namespace platform {

std::wstring environmentVariable(const std::wstring& name) {
    const char* value = std::getenv(toNarrow(name).c_str());
    return value ? fromUtf8(value) : std::wstring();
}

}  // namespace platform
