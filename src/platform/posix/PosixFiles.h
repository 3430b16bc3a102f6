#pragma once
// File helpers shared by the Linux implementation files; narrow (UTF-8) paths.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform::posix {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : m_fd(other.release()) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release();
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Opens a regular file with open(2) flags; anything else (a folder, a FIFO, a device)
// is refused. The open itself never blocks: a FIFO would wait for a writer forever.
Descriptor openRegularFile(const std::string& path, int flags, unsigned mode = 0);

// The same as a stream for reading ("r"), closed when the handle goes.
File openFile(const std::string& path);

// Reads the rest of the file into content; false on a read error.
bool readAll(std::FILE* file, std::string& content);

// Writes all of bytes, continuing short or interrupted writes; false on an error.
bool writeAll(int fd, const std::string& bytes);

// The names in a folder, "." and ".." left out, sorted by their bytes (UTF-8 bytes sort
// in code-point order), so every listing is deterministic. Empty when it cannot be read.
struct FolderEntry {
    std::string name;
    bool isFolder;  // follows symbolic links
};
std::vector<FolderEntry> sortedFolderEntries(const std::string& folder);

}  // namespace platform::posix
