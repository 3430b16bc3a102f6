#include "platform/JVMDiscovery.h"

#include <sys/stat.h>

#include "common/KeptForProcess.h"
#include "platform/Text.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

namespace {

using Source = void (*)(std::vector<JVMInstallation>& found);

std::wstring& jvmFoldersRoot() {
    static std::wstring& root = keptForProcess<std::wstring>(L"/usr/lib/jvm");
    return root;
}

bool isRealFolder(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// JAVA_VERSION of a release file, without its quotes; empty when absent.
std::string releaseJavaVersion(const std::string& releaseFile) {
    posix::File file = posix::openFile(releaseFile);
    std::string content;
    if (!file || !posix::readAll(file.get(), content)) return std::string();
    const std::string key = "JAVA_VERSION=";
    size_t begin = 0;
    while (begin < content.size()) {
        size_t end = content.find('\n', begin);
        if (end == std::string::npos) end = content.size();
        std::string text = content.substr(begin, end - begin);
        begin = end + 1;
        if (text.compare(0, key.size(), key) != 0) continue;
        text.erase(0, key.size());
        while (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        return text;
    }
    return std::string();
}

// The JVM folders under the root in one pass: development kits first, then runtimes,
// each group in name order. Every folder counts, two of one version included.
void addJvmFolders(std::vector<JVMInstallation>& found) {
    const std::string root = toNarrow(jvmFoldersRoot());
    std::vector<JVMInstallation> runtimes;
    for (const posix::FolderEntry& folder : posix::sortedFolderEntries(root)) {
        const std::string home = root + "/" + folder.name;
        if (!folder.isFolder || !isRealFolder(home)) continue;
        std::wstring version = fromUtf8(releaseJavaVersion(home + "/release"));
        if (version.empty()) continue;
        const bool developmentKit = isFile(home + "/bin/javac");
        (developmentKit ? found : runtimes)
            .push_back({developmentKit ? L"sdk" : L"jre", std::move(version), fromUtf8(home), jvmFoldersRoot()});
    }
    found.insert(found.end(), runtimes.begin(), runtimes.end());
}

constexpr Source classicSources[] = {addJvmFolders};

template <size_t count>
std::vector<JVMInstallation> scan(const Source (&sources)[count]) {
    std::vector<JVMInstallation> found;
    for (Source source : sources) source(found);
    return found;
}

}  // namespace

std::vector<JVMInstallation> classicJVMInstallations() {
    return scan(classicSources);
}

std::wstring setJvmViewRootForTests(const std::wstring& root) {
    std::wstring previous = jvmFoldersRoot();
    jvmFoldersRoot() = root;
    return previous;
}

}  // namespace platform
