#pragma once
#include <string>
#include <vector>

class JVMCandidate;
class Properties;

// Lists the JVMs registered under the JavaSoft keys of HKEY_LOCAL_MACHINE: one candidate
// per version subkey with a JavaHome value. Checks nothing else; selection does.
class WindowsRegistry {
public:
    explicit WindowsRegistry(Properties& properties) : m_properties(properties) {}
    virtual ~WindowsRegistry() = default;

    void addJdkCandidates(std::vector<JVMCandidate>& candidates);
    void addJreCandidates(std::vector<JVMCandidate>& candidates);

    // The value's text, or empty when the key or the value cannot be read.
    std::wstring readLocalMachineString(const std::wstring& subkeyPath, const std::wstring& valueName);

private:
    void addCandidates(const std::wstring& rootKey, const wchar_t* bundle, std::vector<JVMCandidate>& candidates);

    Properties& m_properties;  // held for the scan's lifetime; the scan does not consult it
};
