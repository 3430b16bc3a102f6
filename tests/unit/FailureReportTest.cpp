#include <gtest/gtest.h>

#include "startup/FailureReport.h"

namespace {

// Restores the process-wide failure state so tests do not leak into each other.
class FailureReportTest : public ::testing::Test {
protected:
    void TearDown() override {
        setDefaultErrorText(L"Error in Java launcher.");
        setShowErrorDetail(false);
    }
};

TEST_F(FailureReportTest, TextFollowsDefaultTextAndShowDetail) {
    struct Case {
        const wchar_t* defaultText;
        bool showDetail;
        const wchar_t* expected;
    } cases[] = {
        {L"Error in Java launcher.", false, L"Error in Java launcher."},
        {L"Error in Java launcher.", true, L"Error in Java launcher. No acceptable JVMs were found."},
        {L"Custom.", false, L"Custom."},
        {L"", true, L" No acceptable JVMs were found."},
        {L"", false, L""},
    };
    for (const Case& c : cases) {
        setDefaultErrorText(c.defaultText);
        setShowErrorDetail(c.showDetail);
        EXPECT_EQ(failureText(L"No acceptable JVMs were found."), c.expected);
    }
}

#ifndef _WIN32
// On Linux the dialog is one line on standard error: the executable's path, ": ", text.
TEST_F(FailureReportTest, DeathShowsDefaultTextOnly) {
    EXPECT_EXIT(showErrorAndExit(L"detail"), ::testing::ExitedWithCode(1), ": Error in Java launcher.\n$");
}

TEST_F(FailureReportTest, DeathShowsDetailAfterOneSpace) {
    setShowErrorDetail(true);
    EXPECT_EXIT(showErrorAndExit(L"detail"), ::testing::ExitedWithCode(1), ": Error in Java launcher. detail\n$");
}

TEST_F(FailureReportTest, DeathWithEmptyDefaultText) {
    setDefaultErrorText(L"");
    setShowErrorDetail(true);
    EXPECT_EXIT(showErrorAndExit(L"detail"), ::testing::ExitedWithCode(1), "tovir_unit_tests:  detail\n$");
    setShowErrorDetail(false);
    EXPECT_EXIT(showErrorAndExit(L"detail"), ::testing::ExitedWithCode(1), "tovir_unit_tests: \n$");
}

TEST_F(FailureReportTest, DeathDefaultErrorIgnoresShowDetail) {
    setShowErrorDetail(true);
    EXPECT_EXIT(showDefaultErrorAndExit(), ::testing::ExitedWithCode(1), ": Error in Java launcher.\n$");
}
#endif

}  // namespace
