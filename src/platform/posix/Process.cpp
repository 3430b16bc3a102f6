#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/Text.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace platform {

namespace {

const char* g_invocation = nullptr;  // argv[0], which lives as long as the process

std::string workingFolder() {
    std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
    return path ? std::string(path.get()) : std::string();
}

// The file a name leads to, made absolute and with links resolved; empty unless it is
// an existing regular file that may be executed.
std::string existingExecutable(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    struct stat info {};
    if (!resolved || stat(resolved.get(), &info) != 0 || !S_ISREG(info.st_mode) || access(resolved.get(), X_OK) != 0)
        return std::string();
    return resolved.get();
}

// Where /proc is missing (a chroot, a sandbox): argv[0] as the shell found it, a path
// with a slash against the current folder, a bare name along PATH.
std::string invokedExecutable() {
    const std::string name = g_invocation ? g_invocation : "";
    if (name.empty()) return std::string();
    const std::string here = workingFolder();
    auto within = [&](const std::string& folder) {
        if (folder.empty()) return here.empty() ? std::string() : here + "/" + name;
        if (folder[0] == '/') return folder + "/" + name;
        return here.empty() ? std::string() : here + "/" + folder + "/" + name;
    };
    if (name.find('/') != std::string::npos) return existingExecutable(name[0] == '/' ? name : within(""));
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    for (size_t begin = 0;;) {
        const size_t end = folders.find(':', begin);
        const std::string candidate = within(folders.substr(begin, end == std::string::npos ? end : end - begin));
        const std::string found = candidate.empty() ? std::string() : existingExecutable(candidate);
        if (!found.empty() || end == std::string::npos) return found;
        begin = end + 1;
    }
}

}  // namespace

void rememberInvocation(const char* argv0) {
    g_invocation = argv0;
}

std::wstring executablePath() {
    // readlink does not say when it truncated: grow until the result fits with room.
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return fromUtf8(invokedExecutable());
        if (static_cast<size_t>(length) < buffer.size()) return fromUtf8(buffer.substr(0, length));
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring currentDirectory() {
    return fromUtf8(workingFolder());
}

bool changeDirectory(const std::wstring& path) {
    return chdir(toNarrow(path).c_str()) == 0;
}

bool isConsoleLauncher() {
    return true;
}

bool isConsoleLauncher(const std::wstring&) {
    return true;
}

void showFailureDialog(const std::wstring& caption, const std::wstring& text) {
    // The process ends right after: a closed standard error must not turn the failure
    // status 1 into death by SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    std::fprintf(stderr, "%s\n", toNarrow(failureLine(caption, text)).c_str());
    std::fflush(stderr);
}

void showFailureOffer(const std::wstring& caption, const std::wstring& text, const std::wstring& offer,
                      const std::wstring&) {
    showFailureDialog(caption, text + L" " + offer);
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
