#include <dirent.h>
#include <glob.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/platform.h"

namespace platform {

namespace {

// Most file systems say in the listing itself what an entry is; ask only when they don't.
bool isFolder(const std::string& path, unsigned char type) {
    if (type != DT_UNKNOWN && type != DT_LNK) return type == DT_DIR;
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool pathExists(const std::wstring& path) {
    glob_t found{};
    int result = glob(toNarrow(path).c_str(), GLOB_NOSORT, nullptr, &found);
    bool exists = result == 0 && found.gl_pathc > 0;
    globfree(&found);
    return exists;
}

std::vector<std::wstring> findJarFiles(const std::wstring& folderWithSeparator) {
    const std::string folder = toNarrow(folderWithSeparator);
    std::vector<std::string> found;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
        if (!dir) return {};
        while (const dirent* entry = readdir(dir.get())) {
            std::string name = entry->d_name;
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".jar") != 0) continue;
            if (isFolder(folder + name, entry->d_type)) continue;
            found.push_back(std::move(name));
        }
    }
    // The directory order is arbitrary: sort so the class path is deterministic. UTF-8
    // bytes sort in code-point order, and comparing bytes is the cheaper sort.
    std::sort(found.begin(), found.end());
    std::vector<std::wstring> names;
    names.reserve(found.size());
    for (const std::string& name : found) names.push_back(fromUtf8(name));
    return names;
}

void normalizeCustomJvmPathCase(std::wstring&) {
    // The file system has case: the path is kept as written.
}

}  // namespace platform
