#include <glob.h>

#include "platform/platform.h"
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

}  // namespace platform
