#pragma once
#include <string>
#include <vector>

class Properties;

// ${NAME} references: the launcher's folders, the chosen JVM's home (the one late
// variable) and ${env.NAME}. References do not nest and there is no escape.
class PropertyValueVariables {
public:
    explicit PropertyValueVariables(const Properties& properties) : m_properties(properties) {}
    virtual ~PropertyValueVariables() = default;

    // Replaces every reference in one left-to-right sweep; inserted values are never
    // searched again. Returns the same text. The names of references that gave an empty
    // value (an unknown name, an unset variable) are added to emptyReferences if given.
    std::wstring& resolveVariables(std::wstring& text, std::vector<std::wstring>* emptyReferences = nullptr) const;

    // A "${" with a "}" somewhere after it.
    static bool containsVariables(const std::wstring& text);

    // A reference whose name, trimmed at both ends, is FOUND_JAVA_HOME.
    static bool containsLateVariables(const std::wstring& text);

    // The value of one reference: text that begins with "${" and stops before its "}".
    std::wstring getVariableValue(const std::wstring& reference) const;

    // The chosen JVM's home, known once the selection has run; empty before.
    void setFoundJavaHome(const std::wstring& home) { m_foundJavaHome = home; }

private:
    std::wstring exeFolder() const;

    const Properties& m_properties;
    std::wstring m_foundJavaHome;
};
