#include "startup/FailureReport.h"

#include "platform/platform.h"

namespace {

// Leaked on purpose: a System.exit from Java runs exit handlers while JVM threads still
// run, so process-wide state must never be destroyed.
std::wstring& defaultText() {
    static std::wstring* text = new std::wstring(L"Error in Java launcher.");
    return *text;
}

bool g_showDetail = false;

[[noreturn]] void showAndExit(const std::wstring& text) {
    platform::showFailureDialog(platform::executablePath(), text);
    platform::exitProcess(1);
}

}  // namespace

void setDefaultErrorText(const std::wstring& text) { defaultText() = text; }
const std::wstring& defaultErrorText() { return defaultText(); }
void setShowErrorDetail(bool show) { g_showDetail = show; }
bool showErrorDetail() { return g_showDetail; }

std::wstring failureText(const std::wstring& detail) {
    if (!g_showDetail) return defaultText();
    return defaultText() + L" " + detail;
}

void showErrorAndExit(const std::wstring& detail) {
    showAndExit(failureText(detail));
}

void showDefaultErrorAndExit() {
    showAndExit(defaultText());
}
