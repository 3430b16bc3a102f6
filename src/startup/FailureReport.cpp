#include "startup/FailureReport.h"

#include "common/Messages.h"
#include "launch/SplashScreen.h"
#include "platform/platform.h"

void showFailureAndExit(const ReportedFailure& failure) {
    showFailure(failure);
    platform::exitProcess(1);
}

void showFailure(const ReportedFailure& failure) {
    // A splash stays on top of everything: the dialog would open behind it.
    closeSplashScreen();
    if (failure.downloadPage.empty())
        platform::showFailureDialog(platform::executablePath(), failure.text);
    else
        platform::showFailureOffer(platform::executablePath(), failure.text,
                                   msg::javaDownloadFrom(failure.downloadPage), failure.downloadPage);
}
