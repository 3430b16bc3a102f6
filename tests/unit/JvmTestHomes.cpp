#include "JvmTestHomes.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <filesystem>

#include "platform/platform.h"
#include "common/Failure.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
const std::wstring javaSoft = L"SOFTWARE\\JavaSoft";

bool keyExists(const std::wstring& path) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}
#else
#if defined(__x86_64__)
const std::wstring java8Arch = L"amd64";
#elif defined(__aarch64__)
const std::wstring java8Arch = L"aarch64";
#elif defined(__i386__)
const std::wstring java8Arch = L"i386";
#else
#error "Add this architecture's Java 8 folder name."
#endif
#endif

}  // namespace

std::wstring registeredVmLibrary(const std::wstring& bundle, const std::wstring& version, const std::wstring& type) {
#ifdef _WIN32
    (void)version;
    return (bundle == L"sdk" ? L"jre/bin/" : L"bin/") + type + L"/jvm.dll";
#else
    if (version.compare(0, 2, L"1.") != 0) return L"lib/" + type + L"/libjvm.so";
    return (bundle == L"sdk" ? L"jre/lib/" : L"lib/") + java8Arch + L"/" + type + L"/libjvm.so";
#endif
}

#ifdef _WIN32

JvmRegistration::JvmRegistration() {
    m_usable = !keyExists(javaSoft + L"\\Java Development Kit") && !keyExists(javaSoft + L"\\Java Runtime Environment");
    m_javaSoftExisted = keyExists(javaSoft);
}

JvmRegistration::~JvmRegistration() {
    if (!m_usable) return;
    if (!m_javaSoftExisted) {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, javaSoft.c_str());
        return;
    }
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (javaSoft + L"\\Java Development Kit").c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (javaSoft + L"\\Java Runtime Environment").c_str());
}

void JvmRegistration::writeValue(const std::wstring& rootName, const std::wstring& subkey, const wchar_t* valueName,
                                 unsigned long type, const void* data, unsigned long bytes) {
    if (!m_usable) return;
    HKEY key;
    std::wstring path = javaSoft + L"\\" + rootName + (subkey.empty() ? L"" : L"\\" + subkey);
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (valueName) RegSetValueExW(key, valueName, 0, type, static_cast<const BYTE*>(data), bytes);
    RegCloseKey(key);
}

void JvmRegistration::writeString(const std::wstring& rootName, const std::wstring& subkey, const std::wstring& text) {
    writeValue(rootName, subkey, L"JavaHome", REG_SZ, text.c_str(),
               static_cast<unsigned long>((text.size() + 1) * sizeof(wchar_t)));
}

std::wstring JvmRegistration::add(const std::wstring& bundle, const std::wstring& version,
                                  const std::vector<std::wstring>& types) {
    const std::wstring name = L"home" + std::to_wstring(m_count++);
    for (const std::wstring& type : types) m_folder.file(name + L"/" + registeredVmLibrary(bundle, version, type));
    const std::wstring home = m_folder.folder(name);
    writeString(bundle == L"sdk" ? L"Java Development Kit" : L"Java Runtime Environment", version, home);
    return home;
}

#else

JvmRegistration::JvmRegistration() {
    m_previousViewRoot = platform::setJvmViewRootForTests(m_folder.folder(L"jvm"));
}

JvmRegistration::~JvmRegistration() {
    platform::setJvmViewRootForTests(m_previousViewRoot);
}

std::wstring JvmRegistration::add(const std::wstring& bundle, const std::wstring& version,
                                  const std::vector<std::wstring>& types) {
    // The scan lists folders in name order: number them in the order they are added.
    wchar_t number[8];
    std::swprintf(number, 8, L"%03d", m_count++);
    const std::wstring name = L"jvm/" + std::wstring(number) + L"-" + bundle;
    m_folder.file(name + L"/release", "IMPLEMENTOR=\"Test\"\nJAVA_VERSION=\"" + platform::toNarrow(version) + "\"\n");
    if (bundle == L"sdk") m_folder.file(name + L"/bin/javac");
    for (const std::wstring& type : types) m_folder.file(name + L"/" + registeredVmLibrary(bundle, version, type));
    return m_folder.folder(name);
}

#endif

std::wstring shownWithDetail(const std::wstring& detail) {
    return L"Error in Java launcher. " + detail;
}

FailureDetailShown::FailureDetailShown() {
    setDefaultErrorText(L"Error in Java launcher.");
    setShowErrorDetail(true);
}

FailureDetailShown::~FailureDetailShown() {
    setShowErrorDetail(false);
}
