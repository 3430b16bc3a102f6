#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/Process.h"
#include "platform/Text.h"

namespace platform {

std::wstring executablePath() {
    // readlink does not say when it truncated: grow until the result fits with room.
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::wstring();
        if (static_cast<size_t>(length) < buffer.size()) return fromUtf8(buffer.substr(0, length));
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring currentDirectory() {
    std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
    return path ? fromUtf8(path.get()) : std::wstring();
}

bool changeDirectory(const std::wstring& path) {
    return chdir(toNarrow(path).c_str()) == 0;
}

void showFailureDialog(const std::wstring& caption, const std::wstring& text) {
    std::fprintf(stderr, "%s: %s\n", toNarrow(caption).c_str(), toNarrow(text).c_str());
    std::fflush(stderr);
}

void exitProcess(int status) {
    std::exit(status);
}

std::uint32_t processId() {
    return static_cast<std::uint32_t>(getpid());
}

std::vector<std::wstring> decodeArguments(int argc, char** argv) {
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(fromUtf8(argv[i]));
    return arguments;
}

}  // namespace platform
