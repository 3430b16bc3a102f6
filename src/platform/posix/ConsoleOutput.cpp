#include "platform/ConsoleOutput.h"

namespace platform {

bool writeText(std::FILE* stream, const std::string& utf8) {
    const bool written = std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
    return std::fflush(stream) == 0 && written;
}

}  // namespace platform
