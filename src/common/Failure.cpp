#include "common/Failure.h"

#include "common/KeptForProcess.h"
#include "common/Messages.h"

namespace {

bool g_showDetail = false;

std::wstring& defaultText() {
    static std::wstring& text = keptForProcess<std::wstring>(msg::defaultError);
    return text;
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

ReportedFailure reportedFailure(const std::wstring& detail) { return ReportedFailure{failureText(detail), detail}; }
ReportedFailure reportedDefaultFailure() { return ReportedFailure{defaultText(), std::wstring()}; }
