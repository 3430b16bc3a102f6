#pragma once
#include "common/Failure.h"
// Fake Java homes and registrations for the JVM selection tests.
#include <string>
#include <vector>

#include "TempDir.h"

// This OS's place for the VM library of a type inside a registered home, "/" between
// the parts.
std::wstring registeredVmLibrary(const std::wstring& bundle, const std::wstring& version, const std::wstring& type);

// Registers fake JVMs where this OS's scan finds them: JavaSoft keys of the real registry
// on Windows, a temporary JVM folder root on Linux. Removes only what it made.
class JvmRegistration {
public:
    JvmRegistration();
    ~JvmRegistration();
    JvmRegistration(const JvmRegistration&) = delete;
    JvmRegistration& operator=(const JvmRegistration&) = delete;

    // False when the machine already has Java registered: tests then skip rather than
    // mix their entries with the machine's or touch those.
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
#endif

private:
    TempDir m_folder;
    bool m_usable = true;
    bool m_javaSoftExisted = false;
    int m_count = 0;
    std::wstring m_previousViewRoot;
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
