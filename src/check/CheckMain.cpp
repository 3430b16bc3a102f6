#include "check/CheckMain.h"

#include <cstdio>
#include <exception>
#include <new>

#include "check/CheckRun.h"
#include "common/Failure.h"
#include "common/Text.h"
#include "platform/ConsoleOutput.h"
#include "platform/Disk.h"
#include "platform/Paths.h"
#include "platform/ReadOnlyFile.h"
#include "platform/Text.h"
#include "settings/ConfigurationFileName.h"

namespace {

int usageError(const CheckCommand& command) {
    platform::writeText(stderr, usageErrorText(command));
    return usageErrorStatus;
}

bool isFile(const std::wstring& path) {
    return platform::realDisk().kind(path) == platform::PathKind::file;
}

// A mistyped path is the caller's mistake, not a launch that fails: the path must name a
// file, the launcher or a .lap, or be a launcher whose .lap exists. On Windows "app"
// names app.exe, as at a command prompt.
bool namesAnApplication(const std::wstring& target) {
    return isFile(target) || isFile(target + platform::executableSuffix) ||
           isFile(configurationFileName(launcherOf(target)));
}

int checkCommand(const std::vector<std::wstring>& arguments) {
    CheckCommand command = parseCheckArguments(arguments);
    if (!command.valid()) return usageError(command);
    switch (command.action) {
    case CheckAction::help:
        platform::writeText(stdout, helpText());
        return statusAfterWriting(0);
    case CheckAction::version:
        platform::writeText(stdout, versionText());
        return statusAfterWriting(0);
    case CheckAction::check:
        break;
    }
    if (!namesAnApplication(command.target)) {
        command.error = command.target + L" is neither a launcher nor a .lap file";
        return usageError(command);
    }
    const CheckReport report = runCheck(command);
    return printReportStatus(report, command.json, exitStatus(report));
}

int checkFailed(const std::wstring& why) {
    platform::writeText(stderr, "tovir-check: the check failed: " + encodeUtf8(escapeControlCharacters(why)) + "\n");
    return checkFailedStatus;
}

}  // namespace

int statusAfterWriting(int status) {
    // A report that did not reach its reader must not look like a verdict (a full disk, a
    // closed pipe): the stream's error flag tells what any of the writes met.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    platform::writeText(stderr, "tovir-check: cannot write to standard output\n");
    return checkFailedStatus;
}

int runCheckCommand(const std::vector<std::wstring>& arguments) {
    // Whatever escapes the check is the tool's own failure: it gets a message and a
    // status, never an abort that a script would take for a crash of the application.
    try {
        return checkCommand(arguments);
    } catch (const std::bad_alloc&) {
        // Nothing more is allocated to say so.
        std::fputs("tovir-check: the check failed: out of memory\n", stderr);
        return checkFailedStatus;
    } catch (const std::exception& exception) {
        return checkFailed(platform::fromUtf8(exception.what()));
    } catch (const ReportedFailure& failure) {
        return checkFailed(failure.text);
    } catch (const FailureMessage& message) {
        return checkFailed(message);
    } catch (...) {
        return checkFailed(L"an unexpected exception");
    }
}
