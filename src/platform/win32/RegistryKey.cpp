#include "platform/win32/RegistryKey.h"

namespace platform::win32 {

namespace {

// Read limits: a subkey name of 259 characters and a value of 259 characters, each
// with its terminator. Registry key names are at most 255 characters anyway.
constexpr DWORD nameBufferLength = 260;
constexpr DWORD valueBufferLength = 260;

}  // namespace

RegistryKey::RegistryKey(HKEY hive, const std::wstring& path) {
    if (RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, &m_key) != ERROR_SUCCESS) m_key = nullptr;
}

RegistryKey::~RegistryKey() {
    if (m_key) RegCloseKey(m_key);
}

bool RegistryKey::subkeyName(DWORD index, std::wstring& name) const {
    if (!isOpen()) return false;
    wchar_t buffer[nameBufferLength];
    DWORD length = nameBufferLength;
    if (RegEnumKeyExW(m_key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    name.assign(buffer, length);  // on success the length leaves out the terminator
    return true;
}

std::wstring RegistryKey::stringValue(const std::wstring& valueName) const {
    if (!isOpen()) return std::wstring();
    wchar_t buffer[valueBufferLength];
    DWORD bytes = sizeof(buffer);
    // Whatever type the value has, its data is taken as UTF-16 text. The data need not be
    // terminated nor a whole number of characters: only the bytes returned are looked at.
    if (RegQueryValueExW(m_key, valueName.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes) !=
        ERROR_SUCCESS)
        return std::wstring();
    const DWORD characters = bytes / sizeof(wchar_t);
    DWORD length = 0;
    while (length < characters && buffer[length] != L'\0') ++length;
    // A full buffer without a terminator holds a value longer than the limit.
    if (length == valueBufferLength) return std::wstring();
    return std::wstring(buffer, length);
}

}  // namespace platform::win32
