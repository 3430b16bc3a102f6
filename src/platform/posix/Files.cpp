#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

bool pathExists(const std::wstring& path) {
    // Literal, following links: Linux names may hold [, *, ? and \, and a dangling link
    // names nothing.
    struct stat info {};
    return stat(toNarrow(path).c_str(), &info) == 0;
}

bool isRegularFile(const std::wstring& path) {
    struct stat info {};
    return stat(toNarrow(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::wstring folderIdentity(const std::wstring& path) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(toNarrow(path).c_str(), nullptr), &std::free);
    if (real) return fromUtf8(real.get());
    std::wstring written = path;
    while (written.size() > 1 && written.back() == L'/') written.pop_back();
    return written;
}

std::vector<std::wstring> findJarFiles(const std::wstring& folderWithSeparator) {
    std::vector<std::wstring> names;
    for (const posix::FolderEntry& entry : posix::sortedFolderEntries(toNarrow(folderWithSeparator))) {
        const std::string& name = entry.name;
        if (entry.isFolder || name.size() < 4 || name.compare(name.size() - 4, 4, ".jar") != 0) continue;
        names.push_back(fromUtf8(name));
    }
    return names;
}

void normalizeCustomJvmPathCase(std::wstring&) {
    // The file system has case: the path is kept as written.
}

FileRead readConfigurationFile(const std::wstring& path, std::string& content) {
    posix::File file = posix::openFile(toNarrow(path));
    if (!file) return FileRead::cannotOpen;
    return posix::readAll(file.get(), content) ? FileRead::done : FileRead::readError;
}

FileRead readFileStart(const std::wstring& path, std::size_t limit, std::string& content) {
    posix::File file = posix::openFile(toNarrow(path));
    if (!file) return FileRead::cannotOpen;
    content.resize(limit);
    content.resize(std::fread(content.data(), 1, limit, file.get()));
    return std::ferror(file.get()) ? FileRead::readError : FileRead::done;
}

namespace {

// Set once a wait for the turn has run out: the holder is no launch, so later appends
// of this process try once instead of waiting again.
std::atomic<bool> g_turnRefused{false};

// Takes the exclusive lock if it comes within appendTurnWaitMilliseconds. Polled, not
// waited for: a blocking flock would wait for a holder that never lets go.
void takeAppendTurn(int file) {
    const int wait = g_turnRefused.load() ? 0 : appendTurnWaitMilliseconds;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
    for (;;) {
        if (flock(file, LOCK_EX | LOCK_NB) == 0) return;
        if (errno != EWOULDBLOCK && errno != EINTR) return;  // a file system without locks
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    g_turnRefused.store(true);
}

}  // namespace

void appendToTextFile(const std::wstring& path, const std::string& bytes) {
    // Read as well as written: the last byte tells whether a record was cut short.
    posix::Descriptor file = posix::openRegularFile(toNarrow(path), O_RDWR | O_APPEND | O_CREAT, 0666);
    if (!file) return;
    // Launches that append at once take turns: while another one's write is under way
    // the file ends inside its record, and the test below would add a line end of its
    // own. The lock goes with the descriptor. Without it (held elsewhere too long) the
    // record is still written: one write with O_APPEND lands whole at the end.
    takeAppendTurn(file.get());
    // A record cut short earlier (a full disk) left no line end: the next one must not
    // run on in its line.
    std::string record;
    struct stat info {};
    char last = '\n';
    if (fstat(file.get(), &info) == 0 && info.st_size > 0 && pread(file.get(), &last, 1, info.st_size - 1) == 1 &&
        last != '\n')
        record = "\n";
    record += bytes;
    // One write per record: with O_APPEND each lands whole at the end, however many
    // launches append at once. Only a short write is continued.
    posix::writeAll(file.get(), record);
}

}  // namespace platform
