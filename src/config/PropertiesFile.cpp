#include "config/PropertiesFile.h"

#include "common/Failure.h"
#include "common/Guard.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "config/PropertiesCustom.h"
#include "config/PropertyValueVariables.h"
#include "platform/Encodings.h"
#include "platform/platform.h"
#include "settings/ConfigurationFileName.h"
#include "settings/Properties.h"
#include "settings/PropertyKeys.h"

namespace {

struct DecodedFile {
    TextEncoding encoding;
    std::wstring text;
};

// A byte-order mark says how to read the rest and is not part of the first line:
// Windows PowerShell 5 writes UTF-16 LE with one by default. Without a mark the file is
// read as this system reads text.
DecodedFile decodeFile(const std::string& content) {
    struct Mark {
        const char* bytes;
        size_t size;
        TextEncoding encoding;
    };
    static constexpr Mark marks[] = {
        {"\xEF\xBB\xBF", 3, TextEncoding::utf8},
        {"\xFF\xFE", 2, TextEncoding::utf16le},
        {"\xFE\xFF", 2, TextEncoding::utf16be},
    };
    for (const Mark& mark : marks)
        if (content.compare(0, mark.size, mark.bytes, mark.size) == 0)
            return {mark.encoding, decodeText(content.data() + mark.size, content.size() - mark.size, mark.encoding)};
    return {platform::configurationEncoding, decodeText(content.data(), content.size(), platform::configurationEncoding)};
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

// Where the line that begins at begin ends, and where the next one begins: a line ends
// at LF, CR LF or a CR alone (an old Mac file), as Java's Properties reads them, so a
// file of CR-only line ends is not one long line.
size_t nextLine(const std::wstring& text, size_t begin, size_t& lineEnd) {
    lineEnd = text.find_first_of(L"\r\n", begin);
    if (lineEnd == std::wstring::npos) {
        lineEnd = text.size();
        return text.size();
    }
    return lineEnd + (text[lineEnd] == L'\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == L'\n' ? 2 : 1);
}

// Lines are read whole, however long: cutting one would corrupt its entry. Doing the line
// ends here (Windows text mode reads CR LF as LF) gives both systems the same entries.
void addLines(const std::wstring& text, PropertiesFile::EntryList& entries) {
    LogicalLines lines(entries);
    size_t lineEnd = 0;
    for (size_t begin = 0; begin < text.size();) {
        const size_t next = nextLine(text, begin, lineEnd);
        lines.add(text.substr(begin, lineEnd - begin));
        begin = next;
    }
    lines.finish();
}

// The line, from 1, that holds the character at position.
std::int32_t lineAt(const std::wstring& text, size_t position) {
    std::int32_t line = 1;
    size_t lineEnd = 0;
    for (size_t begin = 0; begin < text.size(); ++line) {
        begin = nextLine(text, begin, lineEnd);
        if (position < begin) return line;
    }
    return line;
}

}  // namespace

std::wstring PropertiesFile::getConfigurationFileName(const std::wstring& exePath) {
    return guarded(msg::gettingConfigurationFileName, [&] { return configurationFileName(exePath);
    });
}

PropertiesFile::EntryList PropertiesFile::readConfiguration(const std::wstring& fileName, TextEncoding* encoding) {
    std::string content;
    switch (platform::readConfigurationFile(fileName, content)) {
    case platform::FileRead::cannotOpen:
        throw FailureMessage(msg::cannotOpenFile(fileName));
    case platform::FileRead::readError:
        throw FailureMessage(msg::loadingConfigurationFile);
    case platform::FileRead::done:
        break;
    }
    const DecodedFile file = decodeFile(content);
    // Known even for a file refused below: it was read all the same.
    if (encoding) *encoding = file.encoding;
    // A NUL would silently cut a value short (a.B<NUL>junk runs a.B): refuse the file.
    // Looked for in the characters: UTF-16 has NUL bytes in every ASCII character.
    const size_t nul = file.text.find(L'\0');
    if (nul != std::wstring::npos) {
        throw FailureMessage(msg::nulByteInFile(fileName, decimalText(lineAt(file.text, nul))));
    }
    EntryList entries;
    addLines(file.text, entries);
    return entries;
}

TextEncoding PropertiesFile::readEntries(const std::string& content, EntryList& entries) {
    const DecodedFile file = decodeFile(content);
    addLines(file.text, entries);
    return file.encoding;
}

bool PropertiesFile::isComment(const std::wstring& text) {
    return !text.empty() && text[0] == L'#';
}

std::wstring PropertiesFile::parsePropertyName(const std::wstring& line) {
    return guarded(msg::parsingPropertyName, [&] {
        size_t equals = line.find(L'=');
        return equals == std::wstring::npos ? line : line.substr(0, equals);
    });
}

std::wstring PropertiesFile::parsePropertyValue(const std::wstring& line) {
    return guarded(msg::parsingPropertyValue, [&] {
        size_t equals = line.find(L'=');
        return equals == std::wstring::npos ? line : line.substr(equals + 1);
    });
}

PropertiesFile::Pass PropertiesFile::passOf(const std::wstring& text) {
    const bool custom = PropertiesCustom::isCustom(text);
    if (!PropertyValueVariables::containsVariables(text)) return custom ? Pass::custom : Pass::other;
    if (!PropertyValueVariables::containsLateVariables(text))
        return custom ? Pass::customWithVariables : Pass::otherWithVariables;
    return custom ? Pass::customWithLateVariables : Pass::otherWithLateVariables;
}

void PropertiesFile::classifyEntries(const EntryList& entries) {
    m_entryPasses.clear();
    for (const PropertyFileEntry& entry : entries) m_entryPasses.push_back(passOf(entry.getLine()));
    m_outcomes.assign(entries.size(), Outcome());
}

void PropertiesFile::processPass(EntryList& entries, Pass pass) {
    for (size_t i = 0; i < entries.size() && i < m_entryPasses.size(); ++i)
        if (m_entryPasses[i] == pass) m_outcomes[i] = processProperty(entries[i]);
}

void PropertiesFile::applyPassesBeforeSelection(EntryList& entries) {
    classifyEntries(entries);
    for (Pass pass : {Pass::custom, Pass::customWithVariables, Pass::other, Pass::otherWithVariables})
        processPass(entries, pass);
}

void PropertiesFile::applyPassesAfterSelection(EntryList& entries, const std::wstring& foundJavaHome) {
    m_variables.setFoundJavaHome(foundJavaHome);
    for (Pass pass : {Pass::customWithLateVariables, Pass::otherWithLateVariables}) processPass(entries, pass);
}

PropertiesFile::Outcome PropertiesFile::processProperty(PropertyFileEntry& entry) {
    // Reporting: a key that cannot use its value says so itself.
    return guardedReporting(msg::processingProperty, [&] {
        Outcome outcome;
        const std::wstring& line = m_variables.resolveVariables(entry.getLine(), &outcome.emptyReferences);
        outcome.resolved = line;
        outcome.name = parsePropertyName(line);
        outcome.value = parsePropertyValue(line);
        trim(outcome.name);
        trim(outcome.value);
        if (m_properties.isJavaSystemProperty(line)) {
            if (m_source == Source::user)
                m_properties.addUserJvmOption(line);
            else
                m_properties.addJavaSystemProperty(line);
            outcome.effect = Effect::addsOption;
        } else if (!propertyKeyTraits(outcome.name)) {
            // Neither an option nor a key: ignored, as it always was.
        } else if (m_filter && !m_filter(m_properties, outcome.name, outcome.value)) {
            outcome.refused = true;
        } else if (m_source == Source::user) {
            try {
                applyPropertyKey(m_properties, entry.getLineNumber(), outcome.name, outcome.value);
                outcome.effect = Effect::setsKey;
            } catch (const FailureMessage& message) {
                outcome.problem = message;
            }
        } else if (applyPropertyKey(m_properties, entry.getLineNumber(), outcome.name, outcome.value)) {
            outcome.effect = Effect::setsKey;
        }
        outcome.applied = true;
        return outcome;
    });
}
