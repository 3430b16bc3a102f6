#pragma once
#include <string>
#include <vector>

#include "common/Text.h"
#include "config/PropertyFileEntry.h"
#include "config/PropertyValueVariables.h"

class Properties;

// One load of <executable>.lap: its entries are applied to the settings in six passes,
// four before the JVM selection and two after it. One variables resolver serves the
// whole load.
class PropertiesFile {
public:
    using EntryList = std::vector<PropertyFileEntry>;

    // The passes in the order they run. An entry's pass is fixed by its text as read.
    enum class Pass {
        custom,
        customWithVariables,
        other,
        otherWithVariables,
        customWithLateVariables,
        otherWithLateVariables,
    };

    // Which keys a file's entries may set, with the settings as they are: a file that may
    // set only some (the user's own options file) ignores the others. Null: every key.
    using KeyFilter = bool (*)(const Properties&, const std::wstring& name, const std::wstring& value);

    // The user's file: its JVM options follow the .lap's, and a key it may not set, or a
    // value a key refuses, is ignored rather than failing the start.
    enum class Source { application, user };

    explicit PropertiesFile(Properties& properties, Source source = Source::application, KeyFilter filter = nullptr)
        : m_properties(properties), m_variables(properties), m_source(source), m_filter(filter) {}
    virtual ~PropertiesFile() = default;

    // The executable's path with a final ".exe" (any case) replaced by ".lap", or with
    // ".lap" appended.
    static std::wstring getConfigurationFileName(const std::wstring& exePath);

    // The entries of the file; "Could not open file <name>" when it cannot be opened,
    // and a failure naming the line when the file holds a NUL byte. The encoding it was
    // read in is set once it was read, before a NUL byte refuses it.
    static EntryList readConfiguration(const std::wstring& fileName, TextEncoding* encoding = nullptr);

    // Appends one entry per logical line of the file's bytes, CR LF read as LF as
    // Windows text mode does, and returns how the bytes were read: as UTF-8 after a
    // UTF-8 byte-order mark, as UTF-16 after a UTF-16 one (LE or BE; the mark is
    // dropped), otherwise as this system reads text.
    static TextEncoding readEntries(const std::string& content, EntryList& entries);

    static bool isComment(const std::wstring& text);
    static std::wstring parsePropertyName(const std::wstring& line);
    static std::wstring parsePropertyValue(const std::wstring& line);
    static Pass passOf(const std::wstring& text);

    // Passes 1-4 (before the selection) and 5-6 (after it, with the chosen JVM's home).
    // Each entry's pass is fixed by its text as read, before the first pass resolves
    // anything: a value that brings in a new reference must not make its entry apply a
    // second time.
    void applyPassesBeforeSelection(EntryList& entries);
    void applyPassesAfterSelection(EntryList& entries, const std::wstring& foundJavaHome);

    enum class Effect { nothing, addsOption, setsKey };

    // What applying one entry did: its text is then resolved in place; name and value
    // are the trimmed parts before and after the first "=".
    struct Outcome {
        bool applied = false;  // false while its pass has not come, and for the entry that failed
        Effect effect = Effect::nothing;
        std::wstring resolved;  // the text with its variables resolved
        std::wstring name;
        std::wstring value;
        std::vector<std::wstring> emptyReferences;  // references that gave nothing
        bool refused = false;  // a key that this file may not set, ignored
        std::wstring problem;  // why the user's file's value was ignored; empty otherwise
    };

    // Resolves the entry's variables in place, then adds it as a JVM option or sets the
    // key it names; anything else is ignored.
    Outcome processProperty(PropertyFileEntry& entry);

    // The pass and the outcome of each entry of the load, by position; an entry not
    // applied yet has the outcome "nothing".
    const std::vector<Pass>& entryPasses() const { return m_entryPasses; }
    const std::vector<Outcome>& outcomes() const { return m_outcomes; }

private:
    void classifyEntries(const EntryList& entries);
    void processPass(EntryList& entries, Pass pass);

    Properties& m_properties;
    PropertyValueVariables m_variables;
    Source m_source;
    KeyFilter m_filter;
    std::vector<Pass> m_entryPasses;  // the pass of each entry, by list position
    std::vector<Outcome> m_outcomes;  // what each entry did, by list position
};
