#include "common/Guard.h"
#include "config/PropertiesFile.h"
#include "config/PropertyValueVariables.h"
#include "jvmselect/JVMSelector.h"
#include "platform/platform.h"
#include "settings/Properties.h"

void Properties::load() {
    guarded(L"Error loading properties.", [&] {
        PropertiesFile file(*this);
        file.loadPropertiesFromFile();
    });
}

void PropertiesFile::loadPropertiesFromFile() {
    guardedReporting(L"Error loading properties from configuration file.", [&] {
        const std::wstring& name = getConfigurationFileName();
        std::string content;
        switch (platform::readConfigurationFile(name, content)) {
        case platform::FileRead::cannotOpen:
            throw FailureMessage(L"Could not open file " + name);
        case platform::FileRead::readError:
            throw FailureMessage(L"Error loading properties from configuration file.");
        case platform::FileRead::done:
            break;
        }
        EntryList entries;
        readEntries(content, entries);
        PropertyValueVariables variables(m_properties);
        applyPassesBeforeSelection(entries, variables);
        JVMSelector selector(m_properties);
        m_properties.setChosenJvm(selector.locateMostAppropriateJvm());
        applyPassesAfterSelection(entries, variables);
    });
}
