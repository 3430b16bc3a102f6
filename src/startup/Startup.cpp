#include "startup/Startup.h"

#include "common/Guard.h"
#include "common/KeptForProcess.h"
#include "common/Messages.h"
#include "config/PropertiesFile.h"
#include "jvmselect/JVMCandidate.h"
#include "jvmselect/JVMSelector.h"
#include "launch/JVMLauncher.h"
#include "platform/platform.h"
#include "settings/Properties.h"
#include "startup/FailureReport.h"
#include "startup/UserOptionsFile.h"

Properties* buildProperties(const std::vector<std::wstring>& arguments) {
    return guardedDefault([&] {
        // Java threads and exit handlers may still run after main returns.
        static Properties& properties = keptForProcess<Properties>();
        const std::wstring exe = platform::executablePath();
        // Without its own path the launcher would look for ".lap" in the current folder,
        // which anybody may have planted there. The reason is shown whatever the detail
        // setting says: that setting lives in the file that cannot be found.
        if (exe.empty()) {
            const std::wstring detail = msg::ownPathUnknown;
            throw ReportedFailure{defaultErrorText() + L" " + detail, detail};
        }
        const std::vector<std::wstring> commandLine(arguments.empty() ? arguments.end() : arguments.begin() + 1,
                                                    arguments.end());
        setStartupFacts(properties, exe, commandLine);
        loadConfiguration(properties);
        return &properties;
    });
}

void setStartupFacts(Properties& properties, const std::wstring& exe, const std::vector<std::wstring>& arguments) {
    properties.setFullPathAndNameOfExe(exe);
    properties.setCallerDir(platform::currentDirectory());
    platform::changeDirectory(properties.getSelfHomePath());  // failure is ignored
    properties.setCommandLineArgumentCount(static_cast<std::uint32_t>(arguments.size()));
    for (std::size_t i = 0; i < arguments.size(); ++i) properties.setCommandLineArgument(arguments[i], i);
}

// Reads the entries, applies the passes before the selection, chooses the JVM and
// applies the passes that refer to its home.
void loadConfiguration(Properties& properties, LoadRecord* record) {
    guarded(msg::loadingProperties, [&] {
        guardedReporting(msg::loadingConfigurationFile, [&] {
            const std::wstring fileName = PropertiesFile::getConfigurationFileName(properties.getFullPathAndNameOfExe());
            if (record) record->fileName = fileName;
            PropertiesFile::EntryList entries =
                PropertiesFile::readConfiguration(fileName, record ? &record->encoding : nullptr);
            PropertiesFile file(properties);
            PropertiesFile userFile(properties, PropertiesFile::Source::user, userMaySet);
            PropertiesFile::EntryList userEntries;
            // Kept up to date as the load goes, so that a failure leaves what happened so far.
            auto keep = [&] {
                if (!record) return;
                record->passes = file.entryPasses();
                record->outcomes = file.outcomes();
                record->user.passes = userFile.entryPasses();
                record->user.outcomes = userFile.outcomes();
            };
            if (record) {
                record->read = true;
                record->entries = entries;
            }
            try {
                file.applyPassesBeforeSelection(entries);
                keep();
                // After the .lap's settings, which may turn it off or bound what it sets.
                if (properties.isUserOptions()) {
                    const std::wstring userFileName = userOptionsFileName(properties.getFullPathAndNameOfExe());
                    UserOptionsRead user = readUserOptions(userFileName);
                    properties.setUserOptionsFile(userFileName, user.read, user.problem);
                    userEntries = std::move(user.entries);
                    if (record) {
                        record->user.fileName = userFileName;
                        record->user.read = user.read;
                        record->user.problem = user.problem;
                        record->user.entries = userEntries;
                    }
                }
                userFile.applyPassesBeforeSelection(userEntries);
                keep();
                const JVMCandidate* chosen =
                    JVMSelector(properties, record ? &record->selection : nullptr).locateMostAppropriateJvm();
                properties.setChosenJvm(chosen);
                file.applyPassesAfterSelection(entries, chosen->getJavaHomePath());
                userFile.applyPassesAfterSelection(userEntries, chosen->getJavaHomePath());
                keep();
            } catch (...) {
                keep();
                throw;
            }
        });
    });
}

void runLauncher(const Properties& properties) {
    guardedDefault([&] {
        // A failed launcher is never destroyed: it holds the JVM library and the
        // placeholder window, which must stay while a created VM lives.
        auto* launcher = new JVMLauncher(showFailureAndExit, showFailure);
        launcher->launchPlanOf(properties);
        delete launcher;
    });
}

int runWithArguments(const std::vector<std::wstring>& arguments) {
    try {
        Properties* properties = buildProperties(arguments);
        runLauncher(*properties);
    } catch (const ReportedFailure& failure) {
        showFailureAndExit(failure);
    }
    return 0;
}
