#pragma once
#include <string>
#include <vector>

#include "config/PropertyFileEntry.h"

class Properties;
class PropertyValueVariables;

// Reads <executable>.lap into entries and applies them to the settings in six passes
// around the JVM selection.
class PropertiesFile {
public:
    using EntryList = std::vector<PropertyFileEntry>;

    explicit PropertiesFile(Properties& properties) : m_properties(properties) {}
    virtual ~PropertiesFile() = default;

    // The executable's path with a final ".exe" (any case) replaced by ".lap", or with
    // ".lap" appended.
    const std::wstring& getConfigurationFileName();

    // Reads, applies passes 1-4, chooses the JVM, applies passes 5-6.
    void loadPropertiesFromFile();

    // Appends one entry per logical line of the file's bytes (read as ISO 8859-1, CR LF
    // read as LF as Windows text mode does).
    static void readEntries(const std::string& content, EntryList& entries);

    static bool isComment(const std::wstring& text);
    static std::wstring parsePropertyName(const std::wstring& line);
    static std::wstring parsePropertyValue(const std::wstring& line);

    // Passes 1-4 (before the selection) and 5-6 (after it). Each entry's pass is fixed
    // by its text as read, before the first pass resolves anything: a value that brings
    // in a new reference must not make its entry apply a second time.
    void applyPassesBeforeSelection(EntryList& entries, PropertyValueVariables& variables);
    void applyPassesAfterSelection(EntryList& entries, PropertyValueVariables& variables);

    // Resolves the entry's variables in place, then adds it as a JVM option or sets the
    // key it names; anything else is ignored.
    void processProperty(PropertyFileEntry& entry);

private:
    void classifyEntries(const EntryList& entries, const PropertyValueVariables& variables);
    void processPass(EntryList& entries, int pass);
    void processCustomProperties(EntryList& entries, PropertyValueVariables& variables);
    void processCustomPropertiesWithVariables(EntryList& entries, PropertyValueVariables& variables);
    void processOtherProperties(EntryList& entries, PropertyValueVariables& variables);
    void processOtherPropertiesWithVariables(EntryList& entries, PropertyValueVariables& variables);
    void processCustomPropertiesWithLateVariables(EntryList& entries, PropertyValueVariables& variables);
    void processOtherPropertiesWithLateVariables(EntryList& entries, PropertyValueVariables& variables);

    std::wstring m_configurationFileName;
    Properties& m_properties;
    std::vector<int> m_entryPasses;  // the pass (1-6) of each entry, by list position
};
