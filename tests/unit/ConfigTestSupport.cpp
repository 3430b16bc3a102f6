#include "ConfigTestSupport.h"

#include <cstdlib>

#include "platform/platform.h"
#include "common/Failure.h"

void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

PropertiesFile::EntryList readEntriesOf(const std::string& content) {
    PropertiesFile::EntryList entries;
    PropertiesFile::readEntries(content, entries);
    return entries;
}

void resetFailureState() {
    setDefaultErrorText(L"Error in Java launcher.");
    setShowErrorDetail(false);
}
