#include <glob.h>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

bool pathExists(const std::wstring& path) {
    glob_t found{};
    int result = glob(toNarrow(path).c_str(), GLOB_NOSORT, nullptr, &found);
    bool exists = result == 0 && found.gl_pathc > 0;
    globfree(&found);
    return exists;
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
    posix::File file = posix::openFile(toNarrow(path), "rb");
    if (!file) return FileRead::cannotOpen;
    return posix::readAll(file.get(), content) ? FileRead::done : FileRead::readError;
}

void appendToTextFile(const std::wstring& path, const std::string& bytes) {
    posix::File file = posix::openFile(toNarrow(path), "ab");
    if (!file) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::fflush(file.get());
}

}  // namespace platform
