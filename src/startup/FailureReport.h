#pragma once
#include <string>

// Shows the failure dialog (default text, and the detail when show-detail is on) with
// the executable's path as caption, then exits with status 1.
[[noreturn]] void showErrorAndExit(const std::wstring& detail);

// The same with the default text alone, whatever show-detail says.
[[noreturn]] void showDefaultErrorAndExit();

// The process-wide failure state, written while the configuration is applied.
void setDefaultErrorText(const std::wstring& text);
const std::wstring& defaultErrorText();
void setShowErrorDetail(bool show);
bool showErrorDetail();

// The dialog text for a detail under the current state.
std::wstring failureText(const std::wstring& detail);
