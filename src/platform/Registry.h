#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A key below HKEY_LOCAL_MACHINE opened for reading; closed when it goes out of scope.
// Windows: the real registry, KEY_READ and no explicit view, so a 32-bit build sees the
// 32-bit view. Linux: a read-only view of the two JavaSoft keys made from the JVM
// folders under /usr/lib/jvm.
class RegistryKey {
public:
    explicit RegistryKey(const std::wstring& localMachinePath);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool isOpen() const;

    // Name of the direct subkey at index; false at the end or on any failure.
    bool subkeyName(std::uint32_t index, std::wstring& name) const;

    // The value's data read as text up to its first terminator, never beyond the data
    // returned; empty when the value is missing or longer than the read limit.
    std::wstring stringValue(const std::wstring& valueName) const;

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

#ifndef _WIN32
// Points the Linux view at another folder of JVM folders and returns the previous one;
// only tests do this, the launcher always reads /usr/lib/jvm.
std::wstring setJvmViewRootForTests(const std::wstring& root);
#endif

}  // namespace platform
