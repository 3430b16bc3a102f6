#pragma once
// Fake Java homes and registrations for the JVM selection tests.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "common/Failure.h"

// This OS's place for the VM library of a type inside a registered home, "/" between
// the parts.
std::wstring registeredVmLibrary(const std::wstring& bundle, const std::wstring& version, const std::wstring& type);

// This OS's place for the VM library of a type in a home of any layout, as the further
// sources find it: Java 9 and later under bin (lib on Linux), a Java 8 development kit in
// its private runtime; "/" between the parts.
std::wstring homeVmLibrary(bool developmentKit, const std::wstring& version, const std::wstring& type);

// A fake Java home in the folder: a release file naming the version (none when the
// version is empty), bin/javac (javac.exe) for a development kit, and an empty VM library
// of each type where homeVmLibrary puts it. Returns the home.
std::wstring makeJavaHome(const TempDir& folder, const std::wstring& name, const std::wstring& version,
                          bool developmentKit, const std::vector<std::wstring>& types);

// An executable java program (java.exe on Windows) in the folder's relative folder, as a
// Java home's bin folder holds it; returns its path.
std::wstring makeJavaProgram(const TempDir& folder, const std::wstring& binFolder);

// The start of a VM library file, as far as its format shows: PE headers on Windows
// (machine type, optional-header magic), ELF identification and machine on Linux. Byte
// order counts only on Linux.
std::string libraryHeader(unsigned bits, std::uint16_t machine, bool bigEndian = false);

// The machine numbers of this OS's format for this process's processor family at a width,
// and for a 64-bit processor of another family; the families as failures name them.
std::uint16_t ownMachine(unsigned bits);
std::uint16_t foreignMachine();
extern const wchar_t ownFamily[];
extern const wchar_t foreignFamily[];

// The start of a VM library for this process's family at the other width.
std::string otherWidthLibrary();

// The machine's Debian OpenJDK 17 for this process's architecture.
extern const wchar_t debianOpenJdk17[];

// Sets environment variables while it lives (an empty value removes one); restores them.
class EnvironmentChange {
public:
    EnvironmentChange() = default;
    ~EnvironmentChange();
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;
    void set(const std::wstring& name, const std::wstring& value);

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_previous;
};

// Skips a test whose registration cannot be used (see JvmRegistration::usable).
#define SKIP_UNLESS_USABLE(registration) \
    if (!(registration).usable()) GTEST_SKIP() << "Java is registered on this machine; its keys are left alone"

// Registers fake JVMs where this OS's scan finds them: JavaSoft keys of the real registry
// on Windows, a temporary JVM folder root on Linux, where the system's other fixed
// places (/etc/alternatives/java, /usr/java, ...) move below folder() "system" too.
// Removes only what it made.
class JvmRegistration {
public:
    JvmRegistration();
    ~JvmRegistration();
    JvmRegistration(const JvmRegistration&) = delete;
    JvmRegistration& operator=(const JvmRegistration&) = delete;

    // False when the machine already has Java registered (classic keys, or the further
    // sources' keys on Windows): tests then skip rather than mix their entries with the
    // machine's or touch those.
    bool usable() const { return m_usable; }

    // Registers a fake home of the bundle ("jre" or "sdk") and version holding a VM
    // library of each type; returns the home. Each root key enumerates its entries by
    // name, so register them in name order when the order matters.
    std::wstring add(const std::wstring& bundle, const std::wstring& version, const std::vector<std::wstring>& types);

    const TempDir& folder() const { return m_folder; }

#ifdef _WIN32
    // Writes one raw value below a JavaSoft root key ("Java Runtime Environment").
    void writeValue(const std::wstring& rootName, const std::wstring& subkey, const wchar_t* valueName,
                    unsigned long type, const void* data, unsigned long bytes);
    void writeString(const std::wstring& rootName, const std::wstring& subkey, const std::wstring& text);

    // Writes a string value below HKLM or HKCU (a path from SOFTWARE), as a vendor's
    // installer does; the keys it creates go when the registration goes.
    void writeFurtherValue(bool currentUser, const std::wstring& path, const std::wstring& valueName,
                           const std::wstring& text);
#endif

private:
    TempDir m_folder;
    EnvironmentChange m_environment;
    bool m_usable = true;
    bool m_javaSoftExisted = false;
    int m_count = 0;
    std::wstring m_previousViewRoot;
    std::wstring m_previousSystemRoot;  // Linux: the fixed places below the folder's "system"
#ifdef _WIN32
    std::vector<std::pair<bool, std::wstring>> m_createdFurtherKeys;  // current user?, path
#endif
};

// The text a failure shows when its detail is shown after the usual default text.
std::wstring shownWithDetail(const std::wstring& detail);

// The text of the failure that body reports, or "(no failure)".
template <typename Body>
std::wstring reportedText(Body&& body) {
    try {
        body();
    } catch (const ReportedFailure& failure) {
        return failure.text;
    }
    return L"(no failure)";
}

// While it lives, failures show their detail after the usual default text.
class FailureDetailShown {
public:
    FailureDetailShown();
    ~FailureDetailShown();
};
