#include "platform/JVMDiscovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "common/KeptForProcess.h"
#include "platform/Environment.h"
#include "platform/InstallationSources.h"
#include "platform/ReleaseFile.h"
#include "platform/Text.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

namespace {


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

std::wstring homeJavaVersion(const std::string& home) {
    posix::File file = posix::openFile(home + "/release");
    std::string content;
    if (!file || !posix::readAll(file.get(), content)) return std::wstring();
    return fromUtf8(releaseJavaVersion(content));
}

bool isDevelopmentKit(const std::string& home) {
    return isFile(home + "/bin/javac");
}

std::string withoutFinalSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A home that a further source names, described by itself.
void addHome(const std::string& path, const std::wstring& foundAt, std::vector<JVMInstallation>& found) {
    const std::string home = withoutFinalSlash(path);
    std::wstring version = homeJavaVersion(home);
    if (version.empty()) return;
    found.push_back({isDevelopmentKit(home) ? L"sdk" : L"jre", std::move(version), fromUtf8(home), foundAt});
}

// The JVM folders under the root in one pass: development kits first, then runtimes,
// each group in name order. Every folder counts, two of one version included.
void addJvmFolders(std::vector<JVMInstallation>& found) {
    const std::string root = toNarrow(jvmFoldersRoot());
    std::vector<JVMInstallation> runtimes;
    for (const posix::FolderEntry& folder : posix::sortedFolderEntries(root)) {
        const std::string home = root + "/" + folder.name;
        if (!folder.isFolder || !isRealFolder(home)) continue;
        std::wstring version = homeJavaVersion(home);
        if (version.empty()) continue;
        const bool developmentKit = isDevelopmentKit(home);
        (developmentKit ? found : runtimes)
            .push_back({developmentKit ? L"sdk" : L"jre", std::move(version), fromUtf8(home), jvmFoldersRoot()});
    }
    found.insert(found.end(), runtimes.begin(), runtimes.end());
}

void addJavaHomeVariable(std::vector<JVMInstallation>& found) {
    const std::string home = toNarrow(environmentVariable(L"JAVA_HOME"));
    if (!home.empty()) addHome(home, L"JAVA_HOME", found);
}

// The java a shell would run: the first executable file named java in the absolute
// folders of PATH. An empty or relative entry would mean the current folder, which says
// nothing about the installed Java, so it is passed over.
void addJavaOnPath(std::vector<JVMInstallation>& found) {
    const std::string path = toNarrow(environmentVariable(L"PATH"));
    for (size_t begin = 0; begin <= path.size();) {
        size_t end = path.find(':', begin);
        if (end == std::string::npos) end = path.size();
        const std::string folder = path.substr(begin, end - begin);
        begin = end + 1;
        if (folder.empty() || folder.front() != '/') continue;
        const std::string java = withoutFinalSlash(folder) + "/java";
        if (!isFile(java) || access(java.c_str(), X_OK) != 0) continue;
        // /usr/bin/java is usually a chain of links into the real home's bin folder.
        std::unique_ptr<char, decltype(&std::free)> real(realpath(java.c_str(), nullptr), &std::free);
        if (!real) return;
        const std::string program = real.get();
        const size_t bin = program.rfind("/bin/java");
        if (bin != std::string::npos && bin + 9 == program.size() && bin > 0)
            addHome(program.substr(0, bin), fromUtf8(java), found);
        return;
    }
}

// Every folder of a folder of Java homes, in name order.
void addHomesIn(const std::string& folder, std::vector<JVMInstallation>& found) {
    const std::wstring foundAt = fromUtf8(folder);
    for (const posix::FolderEntry& entry : posix::sortedFolderEntries(folder))
        if (entry.isFolder) addHome(folder + "/" + entry.name, foundAt, found);
}

// Empty unless HOME names an absolute folder.
std::string userHome() {
    const std::string home = withoutFinalSlash(toNarrow(environmentVariable(L"HOME")));
    return !home.empty() && home.front() == '/' ? home : std::string();
}

// Where SDKMAN keeps the JDKs it installs.
void addSdkmanJdks(std::vector<JVMInstallation>& found) {
    const std::string home = userHome();
    if (!home.empty()) addHomesIn(home + "/.sdkman/candidates/java", found);
}

// Where IDEs (IntelliJ IDEA among them) keep the JDKs they download.
void addIdeJdks(std::vector<JVMInstallation>& found) {
    const std::string home = userHome();
    if (!home.empty()) addHomesIn(home + "/.jdks", found);
}

constexpr Source classicSources[] = {addJvmFolders};
constexpr Source furtherSources[] = {addJavaHomeVariable, addJavaOnPath, addSdkmanJdks, addIdeJdks};

}  // namespace

std::vector<JVMInstallation> classicJVMInstallations() {
    return scan(classicSources);
}

std::vector<JVMInstallation> furtherJVMInstallations() {
    return scan(furtherSources);
}

std::wstring setJvmViewRootForTests(const std::wstring& root) {
    std::wstring previous = jvmFoldersRoot();
    jvmFoldersRoot() = root;
    return previous;
}

}  // namespace platform
