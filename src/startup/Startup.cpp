#include "startup/Startup.h"

#include "common/Guard.h"
#include "launch/JVMLauncher.h"
#include "platform/platform.h"
#include "settings/Properties.h"

Properties* buildProperties(const std::vector<std::wstring>& arguments) {
    return guardedDefault([&] {
        // Lives until the process ends and is never destroyed: Java threads and exit
        // handlers may still run after main returns. Held by a static so it stays reachable.
        static Properties* properties = nullptr;
        properties = new Properties();
        properties->setFullPathAndNameOfExe(platform::executablePath());
        properties->setCallerDir(platform::currentDirectory());
        platform::changeDirectory(properties->getSelfHomePath());  // failure is ignored
        const std::size_t count = arguments.empty() ? 0 : arguments.size() - 1;
        properties->setCommandLineArgumentCount(static_cast<std::uint32_t>(count));
        for (std::size_t i = 1; i <= count; ++i) properties->setCommandLineArgument(arguments[i], i - 1);
        properties->load();
        return properties;
    });
}

void runLauncher(Properties& properties) {
    guardedDefault([&] {
        JVMLauncher launcher(properties);
        launcher.launch();
    });
}

int runWithArguments(const std::vector<std::wstring>& arguments) {
    Properties* properties = buildProperties(arguments);
    guardedDefault([&] {
        Properties copy(*properties);
        runLauncher(copy);
    });
    return 0;
}
