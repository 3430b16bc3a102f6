#include "startup/Startup.h"

#include "common/Guard.h"
#include "common/KeptForProcess.h"
#include "config/PropertiesFile.h"
#include "jvmselect/JVMCandidate.h"
#include "jvmselect/JVMSelector.h"
#include "launch/JVMLauncher.h"
#include "platform/platform.h"
#include "settings/Properties.h"
#include "startup/FailureReport.h"

Properties* buildProperties(const std::vector<std::wstring>& arguments) {
    return guardedDefault([&] {
        // Java threads and exit handlers may still run after main returns.
        static Properties& properties = keptForProcess<Properties>();
        const std::wstring exe = platform::executablePath();
        // Without its own path the launcher would look for ".lap" in the current folder,
        // which anybody may have planted there. The reason is shown whatever the detail
        // setting says: that setting lives in the file that cannot be found.
        if (exe.empty())
            throw ReportedFailure{defaultErrorText() + L" The launcher cannot find its own path, so it cannot find "
                                                       L"its configuration file."};
        properties.setFullPathAndNameOfExe(exe);
        properties.setCallerDir(platform::currentDirectory());
        platform::changeDirectory(properties.getSelfHomePath());  // failure is ignored
        const std::size_t count = arguments.empty() ? 0 : arguments.size() - 1;
        properties.setCommandLineArgumentCount(static_cast<std::uint32_t>(count));
        for (std::size_t i = 1; i <= count; ++i) properties.setCommandLineArgument(arguments[i], i - 1);
        loadConfiguration(properties);
        return &properties;
    });
}

// Reads the entries, applies the passes before the selection, chooses the JVM and
// applies the passes that refer to its home.
void loadConfiguration(Properties& properties) {
    guarded(L"Error loading properties.", [&] {
        guardedReporting(L"Error loading properties from configuration file.", [&] {
            PropertiesFile::EntryList entries = PropertiesFile::readConfiguration(
                PropertiesFile::getConfigurationFileName(properties.getFullPathAndNameOfExe()));
            PropertiesFile file(properties);
            file.applyPassesBeforeSelection(entries);
            const JVMCandidate* chosen = JVMSelector(properties).locateMostAppropriateJvm();
            properties.setChosenJvm(chosen);
            file.applyPassesAfterSelection(entries, chosen->getJavaHomePath());
        });
    });
}

void runLauncher(Properties& properties) {
    guardedDefault([&] {
        // A failed launcher is never destroyed: it holds the JVM library and the
        // placeholder window, which must stay while a created VM lives.
        auto* launcher = new JVMLauncher(properties);
        launcher->launch();
        delete launcher;
    });
}

int runWithArguments(const std::vector<std::wstring>& arguments) {
    try {
        Properties* properties = buildProperties(arguments);
        guardedDefault([&] {
            Properties copy(*properties);
            runLauncher(copy);
        });
    } catch (const ReportedFailure& failure) {
        showFailureAndExit(failure);
    }
    return 0;
}
