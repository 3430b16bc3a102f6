#include "platform/platform.h"

namespace platform {

std::string formatVmText(const char* format, va_list arguments) {
    char small[512];
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < sizeof small) return std::string(small, static_cast<std::size_t>(length));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    va_copy(copy, arguments);
    std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void writeVmOutput(std::FILE* stream, const std::string& text) {
    if (!stream) return;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::wstring fromVmText(const std::string& text) {
    return fromUtf8(text);
}

bool vmEndLeavesLauncherSilent() {
    return true;
}

std::wstring vmMissingLibraryWords(const std::wstring& path) {
    return path + L": cannot open shared object file: No such file or directory";
}

}  // namespace platform
