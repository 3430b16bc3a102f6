#pragma once
// How each system's discovery is put together: a source is one function that appends
// the installations it knows, and a scan runs a list of them in order. Adding a source
// is one function and one entry in its list. What a home says of itself is read here,
// the same way on every system.
#include <cstddef>
#include <string>
#include <vector>

#include "common/MavenToolchains.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/HomeVersion.h"
#include "platform/JVMDiscovery.h"
#include "platform/JVMLayout.h"
#include "platform/ReleaseFile.h"
#include "platform/Text.h"

namespace platform {

using Source = void (*)(std::vector<JVMInstallation>& found);

template <std::size_t count>
std::vector<JVMInstallation> scan(const Source (&sources)[count]) {
    std::vector<JVMInstallation> found;
    for (Source source : sources) source(found);
    return found;
}

inline bool isSeparator(wchar_t c) {
    return c == pathSeparator || c == L'/';
}

// Windows keeps a final separator after a drive ("C:\"); elsewhere it is dropped.
inline std::wstring withoutFinalSeparator(std::wstring path) {
    while (path.size() > 1 && isSeparator(path.back()) && path[path.size() - 2] != L':') path.pop_back();
    return path;
}

// What a home says of itself.
struct HomeDescription {
    std::wstring version;            // empty: the home names none
    bool developmentKit = false;     // it has bin/javac
    std::wstring typeFoldersParent;  // where a home without a release file keeps its VM
};

// The folder of the home's VM type folders in the first layout that holds a VM library
// (client or server); empty when none does.
inline std::wstring vmTypeFoldersParent(const std::wstring& home) {
    for (const std::wstring& parent : jvmTypeFoldersParents(home))
        if (isRegularFile(jvmLibraryPath(parent, L"client")) || isRegularFile(jvmLibraryPath(parent, L"server")))
            return parent;
    return std::wstring();
}

// The home's first VM library, client before server, in the layout that holds one; empty
// when it keeps none.
inline std::wstring firstVmLibrary(const std::wstring& home) {
    const std::wstring parent = vmTypeFoldersParent(home);
    if (parent.empty()) return parent;
    const std::wstring client = jvmLibraryPath(parent, L"client");
    return isRegularFile(client) ? client : jvmLibraryPath(parent, L"server");
}

// The version is the release file's JAVA_VERSION. A home without one is still a Java
// home when it keeps a VM library where some layout puts it (Red Hat's OpenJDK 8 ships
// no release file); its version is then the one its java program carries, or, last and
// only when byName, the one its folder's name suggests.
inline HomeDescription describeHome(const std::wstring& home, bool byName = true) {
    HomeDescription description;
    description.developmentKit = isRegularFile(homeProgram(home, L"javac"));
    std::string content;
    if (readFileStart(home + pathSeparator + L"release", releaseFileReadLimit, content) == FileRead::done)
        description.version = fromUtf8(releaseJavaVersion(content));
    if (!description.version.empty()) return description;
    description.typeFoldersParent = vmTypeFoldersParent(home);
    if (description.typeFoldersParent.empty()) return description;
    content.clear();
    const std::wstring program = homeProgram(home, L"java");
    if (isRegularFile(program) && readConfigurationFile(program, content) == FileRead::done)
        description.version = fromUtf8(launcherJavaVersion(content));
    if (description.version.empty() && byName) {
        std::size_t name = home.size();
        while (name > 0 && !isSeparator(home[name - 1])) --name;
        description.version = folderNameVersion(home.substr(name));
    }
    return description;
}

// A home that a further source names, described by itself; fallbackVersion (a registry
// subkey's name) serves when the home names no version, so that a registration whose
// folder is gone is still listed. A home without either is left out.
inline void addHome(const std::wstring& path, const std::wstring& fallbackVersion, const std::wstring& foundAt,
                    std::vector<JVMInstallation>& found) {
    const std::wstring home = withoutFinalSeparator(path);
    HomeDescription description = describeHome(home);
    if (description.version.empty()) description.version = fallbackVersion;
    if (description.version.empty()) return;
    found.push_back({description.developmentKit ? L"sdk" : L"jre", std::move(description.version), home, foundAt,
                     std::move(description.typeFoldersParent)});
}

// The names of the folders in a folder, links to folders included, in name order; none
// when it cannot be read. Each system lists its own way.
std::vector<std::wstring> subfolderNames(const std::wstring& folder);

// True for a path that names the same place whatever the current folder and drive:
// C:\... or \\server\... on Windows (not \... alone), /... on Linux. Each system tells its
// own way.
bool isFullyQualified(const std::wstring& path);

// The JDK homes that a Maven toolchains file declares (see common/MavenToolchains.h),
// ${env.NAME} expanded as Maven expands it. Only an absolute home counts: Maven would read
// another against whatever folder it runs in.
inline void addToolchainsFileJdks(const std::wstring& file, std::vector<JVMInstallation>& found) {
    std::string content;
    if (readFileStart(file, toolchainsFileLimit + 1, content) != FileRead::done) return;
    for (const std::wstring& declared : toolchainJdkHomes(content)) {
        const std::wstring jdk = withEnvironmentReferences(declared, environmentVariable);
        if (isFullyQualified(jdk)) addHome(jdk, std::wstring(), file, found);
    }
}

// Every folder of a folder of Java homes (~/.jdks, SDKMAN's candidates), in name order.
inline void addHomesIn(const std::wstring& folder, std::vector<JVMInstallation>& found) {
    for (const std::wstring& name : subfolderNames(folder))
        addHome(folder + pathSeparator + name, std::wstring(), folder, found);
}

// The toolchains Gradle provisions in <gradleUserHome>/jdks. Gradle 6.7 unpacked an
// archive there as it was, and 8.9 and later move the archive's home up: each folder is a
// home. The releases between keep the archive's own folder inside (jdks/<archive name>/
// <home>), so a folder that is no home gives the homes one level down. (The extra
// Contents/Home level is macOS's.)
inline void addGradleHomes(const std::wstring& gradleUserHome, std::vector<JVMInstallation>& found) {
    const std::wstring folder = gradleUserHome + pathSeparator + L"jdks";
    for (const std::wstring& name : subfolderNames(folder)) {
        const std::wstring provisioned = folder + pathSeparator + name;
        const std::size_t before = found.size();
        addHome(provisioned, std::wstring(), folder, found);
        if (found.size() > before) continue;
        for (const std::wstring& inner : subfolderNames(provisioned))
            addHome(provisioned + pathSeparator + inner, std::wstring(), folder, found);
    }
}

// The home that JAVA_HOME's (or JDK_HOME's) value names as a user means it: blanks and
// quotes around it dropped, and a final bin folder too ("C:\jdk\bin" names C:\jdk, as
// people often write it). Empty when it names none.
inline std::wstring homeOfVariableValue(const std::wstring& value) {
    const wchar_t* blanks = L" \t";
    const std::size_t first = value.find_first_not_of(blanks);
    if (first == std::wstring::npos) return std::wstring();
    std::wstring home = value.substr(first, value.find_last_not_of(blanks) - first + 1);
    if (home.size() >= 2 && home.front() == L'"' && home.back() == L'"') home = home.substr(1, home.size() - 2);
    home = withoutFinalSeparator(home);
    const bool namesIgnoreCase = pathSeparator == L'\\';
    if (home.size() > 4 && isSeparator(home[home.size() - 4])) {
        std::wstring last = home.substr(home.size() - 3);
        if (namesIgnoreCase)
            for (wchar_t& c : last) c = c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
        if (last == L"bin") home = withoutFinalSeparator(home.substr(0, home.size() - 4));
    }
    return home;
}

// JAVA_HOME (or JDK_HOME, the variable's older name that some IDEs and build tools still
// read), its home as homeOfVariableValue reads it. Where the home differs from the value
// by more than a final separator, foundAt says so.
inline void addHomeVariable(const std::wstring& variable, std::vector<JVMInstallation>& found) {
    const std::wstring value = environmentVariable(variable);
    const std::wstring home = homeOfVariableValue(value);
    if (home.empty()) return;
    const bool asWritten = withoutFinalSeparator(value) == home;
    addHome(home, std::wstring(), asWritten ? variable : variable + L" (written \"" + value + L"\")", found);
}

// The names under which people and build machines keep the home of one Java version
// beside JAVA_HOME: JAVA<n>_HOME (JAVA17_HOME; Maven's toolchains plugin reads them, and
// toolchains files name them as ${env.JAVA17_HOME}) and JAVA_HOME_<n>_<ARCH>
// (JAVA_HOME_17_X64, which GitHub's runners and its setup-java action set).
inline bool isVersionedHomeVariable(const std::wstring& name) {
    const auto digits = [&](std::size_t at) {
        std::size_t end = at;
        while (end < name.size() && name[end] >= L'0' && name[end] <= L'9') ++end;
        return end;
    };
    if (name.compare(0, 10, L"JAVA_HOME_") == 0) {
        const std::size_t number = digits(10);
        if (number == 10 || number + 1 >= name.size() || name[number] != L'_') return false;
        for (std::size_t i = number + 1; i < name.size(); ++i)
            if (!((name[i] >= L'A' && name[i] <= L'Z') || (name[i] >= L'0' && name[i] <= L'9'))) return false;
        return true;
    }
    if (name.compare(0, 4, L"JAVA") != 0) return false;
    const std::size_t number = digits(4);
    return number > 4 && name.compare(number, std::wstring::npos, L"_HOME") == 0;
}

// Each versioned home variable, in name order, read as JAVA_HOME is.
inline void addVersionedHomeVariables(std::vector<JVMInstallation>& found) {
    for (const std::wstring& name : environmentVariableNames())
        if (isVersionedHomeVariable(name)) addHomeVariable(name, found);
}

}  // namespace platform
