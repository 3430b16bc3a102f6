#include "platform/JVMDiscovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "common/KeptForProcess.h"
#include "platform/Environment.h"
#include "platform/InstallationSources.h"
#include "platform/Text.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

const wchar_t defaultJvmPreference[] = L"default";

namespace {

std::wstring& jvmFoldersRoot() {
    static std::wstring& root = keptForProcess<std::wstring>(L"/usr/lib/jvm");
    return root;
}

std::wstring& systemRoot() {
    static std::wstring& root = keptForProcess<std::wstring>();
    return root;
}

// A fixed place of the system, below the root that tests may set.
std::string systemPath(const char* path) {
    return toNarrow(systemRoot()) + path;
}

bool isLink(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Where a link in the JVM folders leads, followed once to its end; empty for a link that
// leads nowhere (a loop, a missing target) or back to the JVM folders or above them,
// which would list the folders again as a home.
std::string linkTarget(const std::string& link, const std::string& root) {
    std::unique_ptr<char, decltype(&std::free)> target(realpath(link.c_str(), nullptr), &std::free);
    std::unique_ptr<char, decltype(&std::free)> realRoot(realpath(root.c_str(), nullptr), &std::free);
    if (!target || !realRoot) return std::string();
    const std::string to = target.get(), from = std::string(realRoot.get()) + "/";
    return from.compare(0, to.size() + 1, to + "/") == 0 ? std::string() : to;
}

// The JVM folders under the root in one pass: development kits first, then runtimes,
// each group in name order. Every folder counts, two of one version included. A link
// counts too (a JDK unpacked in /opt and linked here): followed once, after the real
// folders, so a link to one of them (Debian's default-java) only adds its place.
void addJvmFolders(std::vector<JVMInstallation>& found) {
    const std::string root = toNarrow(jvmFoldersRoot());
    std::vector<JVMInstallation> kits, runtimes, linkedKits, linkedRuntimes;
    for (const posix::FolderEntry& folder : posix::sortedFolderEntries(root)) {
        const std::string home = root + "/" + folder.name;
        const bool link = isLink(home);
        if (!folder.isFolder || (link && linkTarget(home, root).empty())) continue;
        HomeDescription description = describeHome(fromUtf8(home));
        if (description.version.empty()) continue;
        const bool developmentKit = description.developmentKit;
        std::vector<JVMInstallation>& group =
            link ? (developmentKit ? linkedKits : linkedRuntimes) : (developmentKit ? kits : runtimes);
        group.push_back({developmentKit ? L"sdk" : L"jre", std::move(description.version), fromUtf8(home),
                         jvmFoldersRoot(), std::move(description.typeFoldersParent)});
    }
    for (std::vector<JVMInstallation>* group : {&kits, &linkedKits, &runtimes, &linkedRuntimes})
        found.insert(found.end(), group->begin(), group->end());
}

void addJavaHomeVariable(std::vector<JVMInstallation>& found) {
    addHomeVariable(L"JAVA_HOME", found);
}

void addJdkHomeVariable(std::vector<JVMInstallation>& found) {
    addHomeVariable(L"JDK_HOME", found);
}

// The home of a java program whose links lead to a Java home's bin folder, added with
// foundAt; false when it leads to none.
bool addHomeOfProgram(const std::string& java, const std::wstring& foundAt, std::vector<JVMInstallation>& found) {
    if (!isRegularFile(fromUtf8(java)) || access(java.c_str(), X_OK) != 0) return false;
    // /usr/bin/java is usually a chain of links into the real home's bin folder.
    std::unique_ptr<char, decltype(&std::free)> real(realpath(java.c_str(), nullptr), &std::free);
    if (!real) return false;
    const std::string program = real.get();
    const size_t bin = program.rfind("/bin/java");
    if (bin == std::string::npos || bin + 9 != program.size() || bin == 0) return false;
    const size_t before = found.size();
    addHome(fromUtf8(program.substr(0, bin)), std::wstring(), foundAt, found);
    return found.size() > before;
}

// The java a shell would run: the first executable file named java in the absolute
// folders of PATH whose links lead to a Java home's bin folder. A shim first on PATH
// (asdf's and jenv's are shell scripts) leads to none, so the search goes on. An empty or
// relative entry would mean the current folder, which says nothing about the installed
// Java, so it is passed over.
void addJavaOnPath(std::vector<JVMInstallation>& found) {
    const std::string path = toNarrow(environmentVariable(L"PATH"));
    for (size_t begin = 0; begin <= path.size();) {
        size_t end = path.find(':', begin);
        if (end == std::string::npos) end = path.size();
        std::string java = path.substr(begin, end - begin);
        begin = end + 1;
        if (java.empty() || java.front() != '/') continue;
        while (java.size() > 1 && java.back() == '/') java.pop_back();
        java += "/java";
        if (addHomeOfProgram(java, fromUtf8(java), found)) return;
    }
}

// The system's default Java, which the administrator chooses with update-alternatives
// (Debian, Ubuntu, Fedora, openSUSE): the one a service started without the user's PATH
// runs.
void addSystemDefault(std::vector<JVMInstallation>& found) {
    const std::string java = systemPath("/etc/alternatives/java");
    addHomeOfProgram(java, fromUtf8(java), found);
}

// Empty unless HOME names an absolute folder.
std::string userHome() {
    std::string home = toNarrow(environmentVariable(L"HOME"));
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return !home.empty() && home.front() == '/' ? home : std::string();
}

// The absolute folder that the variable names, without a final separator; empty when it
// names none.
std::string variableFolder(const wchar_t* variable) {
    std::string folder = toNarrow(environmentVariable(variable));
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return !folder.empty() && folder.front() == '/' ? folder : std::string();
}

// The absolute folder that the variable names, else the folder below the user's home;
// empty when neither is known.
std::string userFolder(const wchar_t* variable, const std::string& belowHome) {
    const std::string folder = variableFolder(variable);
    if (!folder.empty()) return folder;
    const std::string home = userHome();
    return home.empty() ? home : home + "/" + belowHome;
}

// Where SDKMAN installs JDKs: the java folder of SDKMAN_CANDIDATES_DIR (which its init
// script sets), else of SDKMAN_DIR/candidates, by default ~/.sdkman/candidates. SDKMAN
// runs only on Unix-like systems, so Windows has no such source.
void addSdkmanJdks(std::vector<JVMInstallation>& found) {
    std::string candidates = variableFolder(L"SDKMAN_CANDIDATES_DIR");
    if (candidates.empty()) {
        const std::string sdkman = userFolder(L"SDKMAN_DIR", ".sdkman");
        if (sdkman.empty()) return;
        candidates = sdkman + "/candidates";
    }
    addHomesIn(fromUtf8(candidates + "/java"), found);
}

// Where IDEs (IntelliJ IDEA among them) keep the JDKs they download.
void addIdeJdks(std::vector<JVMInstallation>& found) {
    const std::string home = userHome();
    if (!home.empty()) addHomesIn(fromUtf8(home + "/.jdks"), found);
}

// Where Gradle provisions toolchains: GRADLE_USER_HOME, by default ~/.gradle.
void addGradleJdks(std::vector<JVMInstallation>& found) {
    const std::string gradle = userFolder(L"GRADLE_USER_HOME", ".gradle");
    if (!gradle.empty()) addGradleHomes(fromUtf8(gradle), found);
}

// Folders of Java homes beside /usr/lib/jvm: openSUSE's /usr/lib64/jvm, the
// /usr/java of Oracle's RPMs, the /opt/java under which the official container images
// unpack their JDK.
void addSystemJvmFolders(std::vector<JVMInstallation>& found) {
    for (const char* folder : {"/usr/lib64/jvm", "/usr/java", "/opt/java"}) addHomesIn(fromUtf8(systemPath(folder)), found);
}

// A version manager's folder of Java homes: below the folder that the first of its
// documented variables names (mise's MISE_INSTALLS_DIR before MISE_DATA_DIR before
// XDG_DATA_HOME, JBang's JBANG_CACHE_DIR before JBANG_DIR), else below the user's home.
struct VersionManagerFolder {
    struct {
        const wchar_t* variable;
        const char* homes;
    } variables[3];
    const char* belowHome;
};

constexpr VersionManagerFolder versionManagerFolders[] = {
    {{{L"JENV_ROOT", "versions"}}, ".jenv/versions"},  // jenv: links to the homes it was given
    {{{L"JABBA_HOME", "jdk"}}, ".jabba/jdk"},          // jabba
    {{{L"ASDF_DATA_DIR", "installs/java"}}, ".asdf/installs/java"},  // asdf's java plugin
    {{{L"MISE_INSTALLS_DIR", "java"}, {L"MISE_DATA_DIR", "installs/java"}, {L"XDG_DATA_HOME", "mise/installs/java"}},
     ".local/share/mise/installs/java"},  // mise
    {{{L"JBANG_CACHE_DIR", "jdks"}, {L"JBANG_DIR", "cache/jdks"}}, ".jbang/cache/jdks"},  // JBang
};

void addVersionManagerJdks(std::vector<JVMInstallation>& found) {
    const std::string home = userHome();
    for (const VersionManagerFolder& manager : versionManagerFolders) {
        std::string folder;
        for (const auto& place : manager.variables) {
            if (!place.variable || !folder.empty()) continue;
            folder = variableFolder(place.variable);
            if (!folder.empty()) folder += std::string("/") + place.homes;
        }
        if (folder.empty() && !home.empty()) folder = home + "/" + manager.belowHome;
        if (!folder.empty()) addHomesIn(fromUtf8(folder), found);
    }
}

// Homebrew's JDKs: each installed version of a formula (openjdk, openjdk@21, ...) is a
// keg, Cellar/<formula>/<version>, which keeps its home in libexec; opt/<formula> links
// the active one. The active kegs first, then every keg in the Cellar: another version
// kept installed is found there alone, an active one again as the same JVM. The prefix
// is the one HOMEBREW_PREFIX names (brew shellenv sets it), the default
// /home/linuxbrew/.linuxbrew, and ~/.linuxbrew, where the installer used to put it for a
// user without sudo.
void addHomebrewJdks(std::vector<JVMInstallation>& found) {
    const std::string home = userHome();
    const std::string prefixes[] = {variableFolder(L"HOMEBREW_PREFIX"), systemPath("/home/linuxbrew/.linuxbrew"),
                                    home.empty() ? home : home + "/.linuxbrew"};
    const auto isJdk = [](const std::wstring& formula) { return formula.compare(0, 7, L"openjdk") == 0; };
    for (size_t i = 0; i < std::size(prefixes); ++i) {
        const std::string& prefix = prefixes[i];
        if (prefix.empty() || std::find(prefixes, prefixes + i, prefix) != prefixes + i) continue;
        const std::wstring opt = fromUtf8(prefix + "/opt");
        for (const std::wstring& formula : subfolderNames(opt))
            if (isJdk(formula)) addHome(opt + L"/" + formula + L"/libexec", std::wstring(), opt, found);
        const std::wstring cellar = fromUtf8(prefix + "/Cellar");
        for (const std::wstring& formula : subfolderNames(cellar)) {
            if (!isJdk(formula)) continue;
            const std::wstring kegs = cellar + L"/" + formula;
            for (const std::wstring& version : subfolderNames(kegs))
                addHome(kegs + L"/" + version + L"/libexec", std::wstring(), cellar, found);
        }
    }
}

// The JDKs that the toolchains file of Maven in the user's home declares.
void addMavenToolchainJdks(std::vector<JVMInstallation>& found) {
    const std::string home = userHome();
    if (!home.empty()) addToolchainsFileJdks(fromUtf8(home + "/.m2/toolchains.xml"), found);
}

constexpr Source classicSources[] = {addJvmFolders};
constexpr Source furtherSources[] = {addJavaHomeVariable, addJdkHomeVariable, addVersionedHomeVariables,
                                     addJavaOnPath, addSystemDefault,
                                     addSdkmanJdks, addIdeJdks, addGradleJdks, addSystemJvmFolders,
                                     addHomebrewJdks, addVersionManagerJdks, addMavenToolchainJdks};
constexpr Source environmentSources[] = {addJavaHomeVariable, addJdkHomeVariable, addJavaOnPath, addSystemDefault};

}  // namespace

bool isFullyQualified(const std::wstring& path) {
    return !path.empty() && path.front() == L'/';
}

std::vector<std::wstring> subfolderNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const posix::FolderEntry& entry : posix::sortedFolderEntries(toNarrow(folder)))
        if (entry.isFolder) names.push_back(fromUtf8(entry.name));
    return names;
}

std::wstring installationIdentity(const std::wstring& javaHome) {
    const std::wstring library = firstVmLibrary(javaHome);
    return folderIdentity(library.empty() ? javaHome : library);  // realpath(3), for a file as for a folder
}

std::vector<JVMInstallation> classicJVMInstallations() {
    return scan(classicSources);
}

std::vector<JVMInstallation> furtherJVMInstallations() {
    return scan(furtherSources);
}

std::vector<JVMInstallation> environmentJVMInstallations() {
    return scan(environmentSources);
}

std::wstring setSystemRootForTests(const std::wstring& root) {
    std::wstring previous = systemRoot();
    systemRoot() = root;
    return previous;
}

std::wstring setJvmViewRootForTests(const std::wstring& root) {
    std::wstring previous = jvmFoldersRoot();
    jvmFoldersRoot() = root;
    return previous;
}

}  // namespace platform
