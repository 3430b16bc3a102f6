#include "check/CheckArguments.h"

#include "common/Text.h"

CheckCommand parseCheckArguments(const std::vector<std::wstring>& arguments) {
    CheckCommand command;
    std::size_t next = 0;
    for (; next < arguments.size(); ++next) {
        const std::wstring& argument = arguments[next];
        if (argument == L"--json") {
            command.json = true;
        } else if (argument == L"--deep") {
            command.deep = true;
        } else if (argument == L"--") {
            ++next;
            break;
        } else if (argument.size() > 1 && argument[0] == L'-') {
            command.error = L"unknown option " + argument;
            return command;
        } else {
            break;
        }
    }
    if (next == arguments.size()) {
        command.error = L"the launcher or .lap path is missing";
        return command;
    }
    if (arguments[next].empty()) {
        command.error = L"the launcher or .lap path is empty";
        return command;
    }
    command.target = arguments[next];
    command.arguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next) + 1, arguments.end());
    return command;
}

std::string usageErrorText(const CheckCommand& command) {
    return "tovir-check: " + encodeUtf8(command.error) + "\n" + checkUsage + "\n";
}
