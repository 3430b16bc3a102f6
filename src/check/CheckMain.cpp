#include "check/CheckMain.h"

#include <cstdio>

#include "check/CheckRun.h"
#include "platform/ConsoleOutput.h"

int runCheckCommand(const std::vector<std::wstring>& arguments) {
    const CheckCommand command = parseCheckArguments(arguments);
    if (!command.valid()) {
        platform::writeText(stderr, usageErrorText(command));
        return usageErrorStatus;
    }
    const CheckReport report = runCheck(command);
    printReport(report, command.json);
    return exitStatus(report);
}
