#pragma once
// Shared helpers of the configuration tests.
#include <string>
#include <vector>

#include "TempDir.h"
#include "config/PropertiesFile.h"

// Sets (or, with nullptr, removes) an environment variable of this process.
void setEnvironment(const char* name, const char* value);

// The entries of a file with these bytes.
PropertiesFile::EntryList readEntriesOf(const std::string& content);

// Restores the process-wide failure state after a test that configures it.
void resetFailureState();
