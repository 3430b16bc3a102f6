#include "platform/JVMDiscovery.h"

#include "platform/win32/RegistryKey.h"

namespace platform {

namespace {

using Source = void (*)(std::vector<JVMInstallation>& found);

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

constexpr Source classicSources[] = {addJavaSoftDevelopmentKits, addJavaSoftRuntimes};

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

}  // namespace platform
