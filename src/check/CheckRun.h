#pragma once
// Evaluates one launch as the launcher would run it, with the launcher's own stages,
// without creating a VM (unless deep), and reports what happens and why.
#include <string>
#include <vector>

#include "check/CheckArguments.h"
#include "check/CheckReport.h"

// The launcher that a path names: the path itself, or, for a .lap file, the launcher
// beside it that reads it ("app.lap" -> "app.exe" on Windows, "app" on Linux).
std::wstring launcherOf(const std::wstring& target);

// Runs the check in this process: the current folder is the caller's, the environment
// is this one. Changes the current folder as the launcher does.
CheckReport runCheck(const CheckCommand& command);

// The report on standard output, as text or JSON, UTF-8 (or the console's own text);
// gives the status to end with: the one given, or checkFailedStatus when the report
// could not be written, which standard error then says.
int printReportStatus(const CheckReport& report, bool json, int status);
