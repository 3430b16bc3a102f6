#pragma once
#include <string>
#include <vector>

#include "common/Text.h"
#include "config/PropertiesFile.h"
#include "jvmselect/SelectionTrace.h"

class Properties;

// What a configuration load saw and did, for a check of it; filled as far as the load
// got before a failure.
struct LoadRecord {
    std::wstring fileName;
    bool read = false;
    TextEncoding encoding = TextEncoding::bytes;
    PropertiesFile::EntryList entries;  // as read, before any variable was resolved
    std::vector<PropertiesFile::Pass> passes;
    std::vector<PropertiesFile::Outcome> outcomes;
    SelectionTrace selection;
    // The user's own options file, read after the .lap's passes before the selection.
    struct User {
        std::wstring fileName;  // empty: none looked for
        bool read = false;
        std::wstring problem;
        PropertiesFile::EntryList entries;
        std::vector<PropertiesFile::Pass> passes;
        std::vector<PropertiesFile::Outcome> outcomes;
    } user;
};

// The start-up driver: vector[0] is the executable path, the rest are the arguments.
// Returns 0 after a normal launch; a failure is shown and ends the process with 1.
int runWithArguments(const std::vector<std::wstring>& arguments);

// The stages, in the order the driver runs them; each reports a failure by throwing
// ReportedFailure and never ends the process itself.
Properties* buildProperties(const std::vector<std::wstring>& arguments);
// The executable's path, the caller's folder (then the self home made current) and the
// command-line arguments, as the start-up records them.
void setStartupFacts(Properties& properties, const std::wstring& exe, const std::vector<std::wstring>& arguments);
void loadConfiguration(Properties& properties, LoadRecord* record = nullptr);
void runLauncher(const Properties& properties);
