#include "launch/JavaCommand.h"

#include "common/Failure.h"
#include "common/Messages.h"
#include "common/ShellWords.h"
#include "common/Text.h"
#include "platform/platform.h"
#include "settings/Properties.h"

std::wstring javaCommandOption(const std::wstring& mainClass, const std::vector<std::wstring>& arguments) {
    std::wstring option = L"-Dsun.java.command=" + mainClass;
    for (const std::wstring& argument : arguments) option += L" " + argument;
    return option;
}

std::vector<std::wstring> environmentOptions(const Properties& properties) {
    std::vector<std::wstring> options;
    for (const std::wstring& name : properties.getJvmOptionsEnvironment()) {
        const ShellWords split = splitShellWords(platform::environmentVariable(name));
        if (split.status != ShellWords::Status::complete)
            throw FailureMessage(msg::unterminatedQuote(name));
        options.insert(options.end(), split.words.begin(), split.words.end());
    }
    return options;
}

std::vector<std::wstring> closingOptions(const std::vector<std::wstring>& options, const std::wstring& command,
                                         const Properties& properties) {
    bool configured = false;
    for (const std::wstring& option : options) configured = configured || startsWith(option, L"-Dsun.java.command=");
    std::vector<std::wstring> closing;
    if (!configured) closing.push_back(javaCommandOption(command, properties.getMainArguments()));
    for (const std::wstring& option : environmentOptions(properties)) closing.push_back(option);
    return closing;
}
