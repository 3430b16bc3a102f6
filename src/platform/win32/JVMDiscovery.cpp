#include "platform/JVMDiscovery.h"

#include "platform/Environment.h"
#include "platform/InstallationSources.h"
#include "platform/Files.h"
#include "platform/ReleaseFile.h"
#include "platform/Text.h"
#include "platform/win32/RegistryKey.h"

namespace platform {

namespace {


// Each subkey of a JavaSoft root key is one installation, named after the subkey, whose
// home is the subkey's JavaHome value. Entries without a name or a readable home are
// skipped; a root key that cannot be opened lists nothing.
void addJavaSoftEntries(const std::wstring& rootPath, const wchar_t* bundle, std::vector<JVMInstallation>& found) {
    const win32::RegistryKey root(HKEY_LOCAL_MACHINE, rootPath);
    std::wstring version;
    for (DWORD index = 0; root.subkeyName(index, version); ++index) {
        if (version.empty()) continue;
        const std::wstring entryPath = rootPath + L"\\" + version;
        std::wstring javaHome = win32::RegistryKey(HKEY_LOCAL_MACHINE, entryPath).stringValue(L"JavaHome");
        if (javaHome.empty()) continue;
        found.push_back({bundle, version, std::move(javaHome), L"HKEY_LOCAL_MACHINE\\" + entryPath});
    }
}

void addJavaSoftDevelopmentKits(std::vector<JVMInstallation>& found) {
    addJavaSoftEntries(L"SOFTWARE\\JavaSoft\\Java Development Kit", L"sdk", found);
}

void addJavaSoftRuntimes(std::vector<JVMInstallation>& found) {
    addJavaSoftEntries(L"SOFTWARE\\JavaSoft\\Java Runtime Environment", L"jre", found);
}

std::wstring withoutFinalSeparator(std::wstring path) {
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/') && path[path.size() - 2] != L':')
        path.pop_back();
    return path;
}

// A home that a further source names, described by itself; the subkey's name serves as
// the version when the home has no release file that says it.
void addHome(const std::wstring& path, const std::wstring& keyName, const std::wstring& foundAt,
             std::vector<JVMInstallation>& found) {
    const std::wstring home = withoutFinalSeparator(path);
    std::string release;
    std::wstring version;
    if (readConfigurationFile(home + L"\\release", release) == FileRead::done)
        version = fromUtf8(releaseJavaVersion(release));
    if (version.empty()) version = keyName;
    if (version.empty()) return;
    const bool developmentKit = pathExists(home + L"\\bin\\javac.exe");
    found.push_back({developmentKit ? L"sdk" : L"jre", std::move(version), home, foundAt});
}

// How one vendor's installers register: each subkey of the root is one installation,
// whose home is the value in the subkey itself or in one of its MSI keys.
struct VendorKey {
    const wchar_t* root;  // below SOFTWARE
    const wchar_t* value;
    bool msiSubkeys;  // the home is in <subkey>\hotspot\MSI or <subkey>\openj9\MSI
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
    {L"Microsoft\\JDK", L"Path", true},
    {L"Microsoft\\JRE", L"Path", true},
    {L"Azul Systems\\Zulu", L"InstallationPath", false},
    {L"BellSoft\\Liberica", L"InstallationPath", false},
};

void addVendorKeyEntries(HKEY hive, const std::wstring& hiveName, const VendorKey& vendor,
                         std::vector<JVMInstallation>& found) {
    const std::wstring rootPath = std::wstring(L"SOFTWARE\\") + vendor.root;
    const win32::RegistryKey root(hive, rootPath);
    std::wstring name;
    for (DWORD index = 0; root.subkeyName(index, name); ++index) {
        if (name.empty()) continue;
        const std::wstring entryPath = rootPath + L"\\" + name;
        const std::vector<std::wstring> homeKeys =
            vendor.msiSubkeys ? std::vector<std::wstring>{entryPath + L"\\hotspot\\MSI", entryPath + L"\\openj9\\MSI"}
                              : std::vector<std::wstring>{entryPath};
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

void addJavaHomeVariable(std::vector<JVMInstallation>& found) {
    const std::wstring home = environmentVariable(L"JAVA_HOME");
    if (!home.empty()) addHome(home, std::wstring(), L"JAVA_HOME", found);
}

// A drive path (C:\...) or a network path (\\server\...).
bool isAbsolute(const std::wstring& path) {
    return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
           path.compare(0, 2, L"\\\\") == 0;
}

// The java.exe a command prompt would run: the first one in the absolute folders of PATH.
// A relative entry would mean a folder below the current one, which says nothing about
// the installed Java, so it is passed over.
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
        if (!isAbsolute(folder)) continue;
        const std::wstring java = folder + L"\\java.exe";
        if (!pathExists(java)) continue;
        const size_t parent = folder.find_last_of(L"\\/");
        if (parent != std::wstring::npos && parent > 0) addHome(folder.substr(0, parent), std::wstring(), java, found);
        return;
    }
}

constexpr Source classicSources[] = {addJavaSoftDevelopmentKits, addJavaSoftRuntimes};
constexpr Source furtherSources[] = {addMachineVendorKeys, addUserVendorKeys, addJavaHomeVariable, addJavaOnPath};

}  // namespace

std::vector<JVMInstallation> classicJVMInstallations() {
    return scan(classicSources);
}

std::vector<JVMInstallation> furtherJVMInstallations() {
    return scan(furtherSources);
}

}  // namespace platform
