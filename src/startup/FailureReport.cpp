#include "startup/FailureReport.h"

#include "platform/platform.h"

void showFailureAndExit(const ReportedFailure& failure) {
    platform::showFailureDialog(platform::executablePath(), failure.text);
    platform::exitProcess(1);
}
