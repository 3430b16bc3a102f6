#include <gtest/gtest.h>

#include <functional>

#include "common/Guard.h"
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

TEST_F(FailureReportTest, GuardsReportTheInnermostContext) {
    setShowErrorDetail(true);
    struct Case {
        const char* name;
        std::function<void()> body;
        const wchar_t* expected;
    } cases[] = {
        {"a failure message in a reporting guard",
         [] { guardedReporting(L"outer", [] { throw FailureMessage(L"detail"); }); }, L"Error in Java launcher. detail"},
        {"a failure message in a plain guard", [] { guarded(L"context", [] { throw FailureMessage(L"detail"); }); },
         L"Error in Java launcher. context"},
        {"any other failure", [] { guardedReporting(L"context", [] { throw 42; }); },
         L"Error in Java launcher. context"},
        {"inner guard wins over outer ones",
         [] {
             guardedDefault([] {
                 guardedReporting(L"outer", [] { guarded(L"inner", [] { throw FailureMessage(L"detail"); }); });
             });
         },
         L"Error in Java launcher. inner"},
        {"the default guard drops the detail", [] { guardedDefault([] { throw FailureMessage(L"detail"); }); },
         L"Error in Java launcher."},
    };
    for (const Case& c : cases) {
        std::wstring text = L"(no failure)";
        try {
            c.body();
        } catch (const ReportedFailure& failure) {
            text = failure.text;
        }
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

#ifndef _WIN32
// On Linux the dialog is one line on standard error: the executable's path, ": ", text.
TEST_F(FailureReportTest, DeathShowsTheTextAsOneLineAndExitsWithOne) {
    EXPECT_EXIT(showFailureAndExit(ReportedFailure{L"Error in Java launcher. detail", L"detail"}), ::testing::ExitedWithCode(1),
                "tovir_unit_tests: Error in Java launcher. detail\n$");
    EXPECT_EXIT(showFailureAndExit(ReportedFailure{L"", L""}), ::testing::ExitedWithCode(1), "tovir_unit_tests: \n$");
}
#endif

}  // namespace
