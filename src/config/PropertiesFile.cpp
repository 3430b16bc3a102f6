#include "config/PropertiesFile.h"

#include "common/Guard.h"
#include "common/Text.h"
#include "config/PropertiesCustom.h"
#include "config/PropertyValueVariables.h"
#include "settings/ConfigurationFileName.h"
#include "settings/Properties.h"
#include "settings/PropertyKeys.h"

namespace {

// Windows text mode reads CR LF as LF; doing it here gives both systems the same entries.
std::wstring physicalLine(const std::string& content, size_t begin, size_t end) {
    std::wstring line;
    line.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') continue;
        line += static_cast<wchar_t>(static_cast<unsigned char>(content[i]));  // ISO 8859-1
    }
    return line;
}

// Reads the logical lines: blank and comment lines are skipped but counted, and a final
// "^" joins a line to the next non-blank, non-comment one.
class LogicalLines {
public:
    explicit LogicalLines(PropertiesFile::EntryList& entries) : m_entries(entries) {}

    void add(std::wstring line) {
        ++m_lineNumber;
        trim(line);
        if (line.empty() || PropertiesFile::isComment(line)) return;
        const bool continues = line.back() == L'^';
        if (continues) {
            line.pop_back();
            trim(line);
        }
        if (!m_continuing) m_startLine = m_lineNumber;
        m_pending += line;
        if (!continues) flush();
        m_continuing = continues;
    }

    void finish() {
        if (m_continuing) flush();
    }

private:
    void flush() {
        m_entries.emplace_back(m_startLine, m_pending);
        m_pending.clear();
    }

    PropertiesFile::EntryList& m_entries;
    std::int32_t m_lineNumber = 0;
    std::int32_t m_startLine = 0;
    std::wstring m_pending;
    bool m_continuing = false;
};

}  // namespace

const std::wstring& PropertiesFile::getConfigurationFileName() {
    return guarded(L"Error getting configuration file name.", [&]() -> const std::wstring& {
        m_configurationFileName = configurationFileName(m_properties.getFullPathAndNameOfExe());
        return m_configurationFileName;
    });
}

void PropertiesFile::readEntries(const std::string& content, EntryList& entries) {
    // Lines are read whole, however long: cutting one would corrupt its entry.
    LogicalLines lines(entries);
    size_t begin = 0;
    while (begin < content.size()) {
        size_t end = content.find('\n', begin);
        if (end == std::string::npos) end = content.size();
        lines.add(physicalLine(content, begin, end));
        begin = end + 1;
    }
    lines.finish();
}

bool PropertiesFile::isComment(const std::wstring& text) {
    return !text.empty() && text[0] == L'#';
}

std::wstring PropertiesFile::parsePropertyName(const std::wstring& line) {
    return guarded(L"Error parsing property name in file.", [&] {
        size_t equals = line.find(L'=');
        return equals == std::wstring::npos ? line : line.substr(0, equals);
    });
}

std::wstring PropertiesFile::parsePropertyValue(const std::wstring& line) {
    return guarded(L"Error parsing property value in file.", [&] {
        size_t equals = line.find(L'=');
        return equals == std::wstring::npos ? line : line.substr(equals + 1);
    });
}

void PropertiesFile::classifyEntries(const EntryList& entries, const PropertyValueVariables& variables) {
    m_entryPasses.clear();
    for (const PropertyFileEntry& entry : entries) {
        const std::wstring& text = entry.getLine();
        const int first = PropertiesCustom::isCustom(text) ? 1 : 3;
        if (!variables.containsVariables(text))
            m_entryPasses.push_back(first);
        else if (!variables.containsLateVariables(text))
            m_entryPasses.push_back(first + 1);
        else
            m_entryPasses.push_back(first == 1 ? 5 : 6);
    }
}

void PropertiesFile::processPass(EntryList& entries, int pass) {
    for (size_t i = 0; i < entries.size() && i < m_entryPasses.size(); ++i)
        if (m_entryPasses[i] == pass) processProperty(entries[i]);
}

void PropertiesFile::processCustomProperties(EntryList& entries, PropertyValueVariables&) {
    processPass(entries, 1);
}

void PropertiesFile::processCustomPropertiesWithVariables(EntryList& entries, PropertyValueVariables&) {
    processPass(entries, 2);
}

void PropertiesFile::processOtherProperties(EntryList& entries, PropertyValueVariables&) {
    processPass(entries, 3);
}

void PropertiesFile::processOtherPropertiesWithVariables(EntryList& entries, PropertyValueVariables&) {
    processPass(entries, 4);
}

void PropertiesFile::processCustomPropertiesWithLateVariables(EntryList& entries, PropertyValueVariables&) {
    processPass(entries, 5);
}

void PropertiesFile::processOtherPropertiesWithLateVariables(EntryList& entries, PropertyValueVariables&) {
    processPass(entries, 6);
}

void PropertiesFile::applyPassesBeforeSelection(EntryList& entries, PropertyValueVariables& variables) {
    classifyEntries(entries, variables);
    processCustomProperties(entries, variables);
    processCustomPropertiesWithVariables(entries, variables);
    processOtherProperties(entries, variables);
    processOtherPropertiesWithVariables(entries, variables);
}

void PropertiesFile::applyPassesAfterSelection(EntryList& entries, PropertyValueVariables& variables) {
    processCustomPropertiesWithLateVariables(entries, variables);
    processOtherPropertiesWithLateVariables(entries, variables);
}

void PropertiesFile::processProperty(PropertyFileEntry& entry) {
    guarded(L"Error processing property.", [&] {
        PropertyValueVariables variables(m_properties);
        const std::wstring& line = variables.resolveVariables(entry.getLine());
        std::wstring name = parsePropertyName(line);
        std::wstring value = parsePropertyValue(line);
        trim(name);
        trim(value);
        if (Properties::isJavaSystemProperty(line)) {
            m_properties.addJavaSystemProperty(line);
            return;
        }
        applyPropertyKey(m_properties, entry, name, value);
    });
}
