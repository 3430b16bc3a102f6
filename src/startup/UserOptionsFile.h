#pragma once
#include <string>

#include "config/PropertiesFile.h"

class Properties;

// The end user's own options file, read after the .lap: the application's installation
// fixes the .lap, this file lets its user change the JVM options and a few keys.
// Its path: <user configuration folder>/<application>/<application>.lap, where the
// folder is Linux $XDG_CONFIG_HOME (absolute) or ~/.config, Windows %APPDATA%, and the
// application is the executable's name without its folder and suffix. Empty when the
// system names no such folder.
std::wstring userOptionsFileName(const std::wstring& executablePath);

// Whether the user's file may set the key to this value, with the .lap's settings
// applied: heap sizes and percentages, the JVM preference, the start-up archive, the
// debug file, and Java version bounds that stay within the .lap's.
bool userMaySet(const Properties& properties, const std::wstring& name, const std::wstring& value);

// What reading the user's file gave.
struct UserOptionsRead {
    PropertiesFile::EntryList entries;
    bool read = false;     // the file was there, trusted and read
    std::wstring problem;  // why a file that is there was not used; empty otherwise
};

// Reads the file at the path: a missing one gives nothing, quietly; one that may not be
// trusted (platform::untrustedFileProblem), cannot be read or holds a NUL gives nothing
// and the problem. Never fails: a broken user file must not stop the program.
UserOptionsRead readUserOptions(const std::wstring& fileName);
