#include "platform/posix/PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace platform::posix {

namespace {

// Most file systems say in the listing itself what an entry is; ask only when they don't.
bool isFolder(const std::string& path, unsigned char type) {
    if (type != DT_UNKNOWN && type != DT_LNK) return type == DT_DIR;
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

Descriptor::~Descriptor() {
    if (m_fd >= 0) close(m_fd);
}

int Descriptor::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

Descriptor openRegularFile(const std::string& path, int flags, unsigned mode) {
    Descriptor file(open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode)));
    struct stat info {};
    if (!file || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return Descriptor();
    // Reads and writes of a regular file block as usual.
    fcntl(file.get(), F_SETFL, fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

File openFile(const std::string& path) {
    Descriptor descriptor = openRegularFile(path, O_RDONLY);
    if (!descriptor) return File(nullptr, &std::fclose);
    File file(fdopen(descriptor.get(), "r"), &std::fclose);
    if (file) descriptor.release();
    return file;
}

bool readAll(std::FILE* file, std::string& content) {
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, count);
    return !std::ferror(file);
}

bool writeAll(int fd, const std::string& bytes) {
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

std::vector<FolderEntry> sortedFolderEntries(const std::string& folder) {
    std::vector<FolderEntry> entries;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (!dir) return entries;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const bool folderEntry = isFolder(prefix + name, entry->d_type);
        entries.push_back({std::move(name), folderEntry});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

}  // namespace platform::posix
