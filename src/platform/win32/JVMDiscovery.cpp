#include "platform/JVMDiscovery.h"

#include <algorithm>
#include <memory>

#include "platform/Environment.h"
#include "platform/InstallationSources.h"
#include "platform/win32/RegistryKey.h"

namespace platform {

const wchar_t defaultJvmPreference[] = L"highest";

namespace {

// Each subkey of a JavaSoft root key is one installation whose home is the subkey's
// JavaHome value. Its version is the one the home names; the subkey's name only when
// the home names none, since installers also name subkeys by their product number
// (Temurin 8 writes both "1.8" and "8.0.392.8"). Entries without a name or a readable
// home are skipped; a root key that cannot be opened lists nothing.
void addJavaSoftEntries(const std::wstring& rootPath, const wchar_t* bundle, std::vector<JVMInstallation>& found) {
    const win32::RegistryKey root(HKEY_LOCAL_MACHINE, rootPath);
    std::wstring name;
    for (DWORD index = 0; root.subkeyName(index, name); ++index) {
        if (name.empty()) continue;
        const std::wstring entryPath = rootPath + L"\\" + name;
        const std::wstring javaHome = win32::RegistryKey(HKEY_LOCAL_MACHINE, entryPath).stringValue(L"JavaHome");
        if (javaHome.empty()) continue;
        const std::wstring home = withoutFinalSeparator(javaHome);
        // The subkey's name says more than the folder's.
        std::wstring version = describeHome(home, false).version;
        found.push_back({bundle, version.empty() ? name : version, home, L"HKEY_LOCAL_MACHINE\\" + entryPath,
                         std::wstring()});
    }
}

void addJavaSoftDevelopmentKits(std::vector<JVMInstallation>& found) {
    addJavaSoftEntries(L"SOFTWARE\\JavaSoft\\Java Development Kit", L"sdk", found);
}

void addJavaSoftRuntimes(std::vector<JVMInstallation>& found) {
    addJavaSoftEntries(L"SOFTWARE\\JavaSoft\\Java Runtime Environment", L"jre", found);
}

// How one vendor's installers register: each subkey of the root is one installation,
// whose home is the value in the subkey itself or in one of its MSI keys.
struct VendorKey {
    const wchar_t* root;  // below SOFTWARE
    const wchar_t* value;
    bool msiSubkeys;  // the home is in <subkey>\hotspot\MSI, <subkey>\openj9\MSI or <subkey>\MSI
};

constexpr VendorKey vendorKeys[] = {
    {L"JavaSoft\\JDK", L"JavaHome", false},
    {L"JavaSoft\\JRE", L"JavaHome", false},
    {L"Eclipse Adoptium\\JDK", L"Path", true},
    {L"Eclipse Adoptium\\JRE", L"Path", true},
    {L"Eclipse Foundation\\JDK", L"Path", true},
    {L"Eclipse Foundation\\JRE", L"Path", true},
    {L"AdoptOpenJDK\\JDK", L"Path", true},
    {L"AdoptOpenJDK\\JRE", L"Path", true},
    {L"Semeru\\JDK", L"Path", true},
    {L"Semeru\\JRE", L"Path", true},
    {L"Microsoft\\JDK", L"Path", true},
    {L"Microsoft\\JRE", L"Path", true},
    {L"Azul Systems\\Zulu", L"InstallationPath", false},
    {L"BellSoft\\Liberica", L"InstallationPath", false},
    {L"SapMachine\\JDK", L"JavaHome", false},  // its MSI subkey's JavaHome is a number, no home
    {L"SapMachine\\JRE", L"JavaHome", false},
};

// The MSI keys below a vendor's version subkey: the JVM's own since AdoptOpenJDK offered
// two JVMs, none in its first installers.
constexpr const wchar_t* msiKeys[] = {L"\\hotspot\\MSI", L"\\openj9\\MSI", L"\\MSI"};

void addVendorKeyEntries(HKEY hive, const std::wstring& hiveName, const VendorKey& vendor,
                         std::vector<JVMInstallation>& found) {
    const std::wstring rootPath = std::wstring(L"SOFTWARE\\") + vendor.root;
    const win32::RegistryKey root(hive, rootPath);
    std::wstring name;
    for (DWORD index = 0; root.subkeyName(index, name); ++index) {
        if (name.empty()) continue;
        const std::wstring entryPath = rootPath + L"\\" + name;
        std::vector<std::wstring> homeKeys;
        if (vendor.msiSubkeys)
            for (const wchar_t* msi : msiKeys) homeKeys.push_back(entryPath + msi);
        else
            homeKeys.push_back(entryPath);
        for (const std::wstring& keyPath : homeKeys) {
            const std::wstring home = win32::RegistryKey(hive, keyPath).stringValue(vendor.value);
            if (!home.empty()) addHome(home, name, hiveName + L"\\" + keyPath, found);
        }
    }
}

void addVendorKeys(HKEY hive, const std::wstring& hiveName, std::vector<JVMInstallation>& found) {
    for (const VendorKey& vendor : vendorKeys) addVendorKeyEntries(hive, hiveName, vendor, found);
}

void addMachineVendorKeys(std::vector<JVMInstallation>& found) {
    addVendorKeys(HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE", found);
}

// Per-user installs.
void addUserVendorKeys(std::vector<JVMInstallation>& found) {
    addVendorKeys(HKEY_CURRENT_USER, L"HKEY_CURRENT_USER", found);
}

// The folders installers put their JDKs in, for the installs no registry key names:
// Amazon Corretto's (Amazon Corretto\jdk17.0.9_8; Corretto 8's MSI writes its JavaSoft
// keys only with its PATH feature) and SapMachine's (SapMachine\JDK\21 and ...\JRE\21,
// SapMachine\11 before it had JDK and JRE installers). ProgramFiles is the launcher's own
// view of Program Files: "Program Files (x86)" for the 32-bit launcher on 64-bit Windows.
void addInstallerFolders(std::vector<JVMInstallation>& found) {
    const std::wstring programFiles = withoutFinalSeparator(environmentVariable(L"ProgramFiles"));
    if (!isFullyQualified(programFiles)) return;
    for (const wchar_t* folder :
         {L"\\Amazon Corretto", L"\\SapMachine", L"\\SapMachine\\JDK", L"\\SapMachine\\JRE"})
        addHomesIn(programFiles + folder, found);
}

void addJavaHomeVariable(std::vector<JVMInstallation>& found) {
    addHomeVariable(L"JAVA_HOME", found);
}

void addJdkHomeVariable(std::vector<JVMInstallation>& found) {
    addHomeVariable(L"JDK_HOME", found);
}

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// The file's path with every symbolic link and junction on the way resolved, as the
// system opens it; the path as given when that cannot be told. Oracle's installers put
// ...\Oracle\Java\javapath first on PATH: links to a JDK's programs in older releases,
// a junction to a folder of copies in newer ones.
std::wstring finalPath(const std::wstring& path) {
    HANDLE opened = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return path;
    const std::unique_ptr<void, HandleCloser> file(opened);
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetFinalPathNameByHandleW(opened, buffer, MAX_PATH * 4, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= MAX_PATH * 4) return path;
    std::wstring resolved(buffer, length);
    if (resolved.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + resolved.substr(8);
    if (resolved.compare(0, 4, L"\\\\?\\") == 0) return resolved.substr(4);
    return resolved;
}

// The home above <home>\bin\java.exe, or empty.
std::wstring homeOfProgram(const std::wstring& program) {
    const std::wstring tail = L"\\bin\\java.exe";
    if (program.size() <= tail.size()) return std::wstring();
    std::wstring end = program.substr(program.size() - tail.size());
    for (wchar_t& c : end) c = c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    return end == tail ? program.substr(0, program.size() - tail.size()) : std::wstring();
}

// The java.exe a command prompt would run: the first one in the absolute folders of PATH
// that leads to a Java home, its links followed. A copy without a home around it (in
// javapath's target folder, or one an old JDK put into System32) leads to none, so the
// search goes on. A relative entry would mean a folder below the current one, which says
// nothing about the installed Java, so it is passed over.
void addJavaOnPath(std::vector<JVMInstallation>& found) {
    const std::wstring path = environmentVariable(L"PATH");
    for (size_t begin = 0; begin <= path.size();) {
        size_t end = path.find(L';', begin);
        if (end == std::wstring::npos) end = path.size();
        std::wstring folder = path.substr(begin, end - begin);
        begin = end + 1;
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
            folder = folder.substr(1, folder.size() - 2);
        folder = withoutFinalSeparator(folder);
        if (!isFullyQualified(folder)) continue;
        const std::wstring java = folder + L"\\java.exe";
        if (!isRegularFile(java)) continue;
        const size_t before = found.size();
        for (const std::wstring& program : {finalPath(java), java}) {
            const std::wstring home = homeOfProgram(program);
            if (!home.empty()) addHome(home, std::wstring(), java, found);
            if (found.size() > before) return;
        }
    }
}

// The user's profile folder (the home that Java's user.home names); empty when unknown.
std::wstring userProfile() {
    const std::wstring profile = withoutFinalSeparator(environmentVariable(L"USERPROFILE"));
    return isFullyQualified(profile) ? profile : std::wstring();
}

// The absolute folder that the variable names, else the folder below the user's profile;
// empty when neither is known.
std::wstring userFolder(const wchar_t* variable, const wchar_t* belowProfile) {
    const std::wstring folder = withoutFinalSeparator(environmentVariable(variable));
    if (isFullyQualified(folder)) return folder;
    const std::wstring profile = userProfile();
    return profile.empty() ? profile : profile + L"\\" + belowProfile;
}

// Where IDEs (IntelliJ IDEA among them) keep the JDKs they download, as on Linux.
void addIdeJdks(std::vector<JVMInstallation>& found) {
    const std::wstring profile = userProfile();
    if (!profile.empty()) addHomesIn(profile + L"\\.jdks", found);
}

// Where Gradle provisions toolchains: GRADLE_USER_HOME, by default .gradle in the user's
// profile folder, as on Linux.
void addGradleJdks(std::vector<JVMInstallation>& found) {
    const std::wstring gradle = userFolder(L"GRADLE_USER_HOME", L".gradle");
    if (!gradle.empty()) addGradleHomes(gradle, found);
}

// Where scoop installs its Java apps (its java bucket names them openjdk17,
// temurin21-jdk, zulu17-jre, ...): SCOOP, by default scoop in the user's profile folder,
// then apps\<app>\current, a junction to the version in use.
void addScoopJdks(std::vector<JVMInstallation>& found) {
    const std::wstring scoop = userFolder(L"SCOOP", L"scoop");
    if (scoop.empty()) return;
    const std::wstring apps = scoop + L"\\apps";
    for (std::wstring app : subfolderNames(apps)) {
        const std::wstring name = app;
        CharLowerBuffW(app.data(), static_cast<DWORD>(app.size()));
        if (app.find(L"jdk") != std::wstring::npos || app.find(L"jre") != std::wstring::npos)
            addHome(apps + L"\\" + name + L"\\current", std::wstring(), apps, found);
    }
}

// The JDKs that Maven's toolchains file in the user's profile folder declares, as on Linux.
void addMavenToolchainJdks(std::vector<JVMInstallation>& found) {
    const std::wstring profile = userProfile();
    if (!profile.empty()) addToolchainsFileJdks(profile + L"\\.m2\\toolchains.xml", found);
}

struct FindCloser {
    void operator()(HANDLE handle) const { FindClose(handle); }
};

constexpr Source classicSources[] = {addJavaSoftDevelopmentKits, addJavaSoftRuntimes};
constexpr Source furtherSources[] = {addMachineVendorKeys, addUserVendorKeys, addInstallerFolders,
                                     addJavaHomeVariable, addJdkHomeVariable, addVersionedHomeVariables,
                                     addJavaOnPath, addIdeJdks, addGradleJdks, addScoopJdks, addMavenToolchainJdks};
constexpr Source environmentSources[] = {addJavaHomeVariable, addJdkHomeVariable, addJavaOnPath};

}  // namespace

// A drive path (C:\...) or a network path (\\server\...).
bool isFullyQualified(const std::wstring& path) {
    return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
           path.compare(0, 2, L"\\\\") == 0;
}

std::vector<std::wstring> subfolderNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE first = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE) return names;
    const std::unique_ptr<void, FindCloser> find(first);
    do {
        const std::wstring name = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(first, &data));
    // NTFS lists in name order, other file systems need not: sort, so every listing is the same.
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring installationIdentity(const std::wstring& javaHome) {
    const std::wstring library = firstVmLibrary(javaHome);
    if (library.empty()) return folderIdentity(javaHome);
    std::wstring resolved = finalPath(library);
    CharLowerBuffW(resolved.data(), static_cast<DWORD>(resolved.size()));  // names have no case
    return resolved;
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

}  // namespace platform
