#include "platform/OutputFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Text.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

bool makeFolder(const std::wstring& path) {
    const std::string narrow = toNarrow(path);
    if (mkdir(narrow.c_str(), 0755) == 0) return true;
    struct stat info {};
    return errno == EEXIST && lstat(narrow.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool writeNewFile(const std::wstring& path, const std::string& bytes, bool executable) {
    const std::string narrow = toNarrow(path);
    posix::Descriptor file(open(narrow.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                executable ? 0755 : 0644));
    if (!file) return false;
    if (posix::writeAll(file.get(), bytes) && close(file.release()) == 0) return true;
    unlink(narrow.c_str());
    return false;
}

std::vector<std::wstring> folderNames(const std::wstring& path) {
    std::vector<std::wstring> names;
    for (const posix::FolderEntry& entry : posix::sortedFolderEntries(toNarrow(path))) names.push_back(fromUtf8(entry.name));
    return names;
}

bool isLink(const std::wstring& path) {
    struct stat info {};
    return lstat(toNarrow(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool emptyFolder(const std::wstring& path) {
    bool emptied = true;
    for (const posix::FolderEntry& entry : posix::sortedFolderEntries(toNarrow(path))) {
        const std::string child = toNarrow(path) + "/" + entry.name;
        struct stat info {};
        if (lstat(child.c_str(), &info) != 0) {
            emptied = false;
        } else if (S_ISDIR(info.st_mode)) {
            emptied = emptyFolder(fromUtf8(child)) && rmdir(child.c_str()) == 0 && emptied;
        } else {
            emptied = unlink(child.c_str()) == 0 && emptied;
        }
    }
    return emptied;
}

}  // namespace platform
