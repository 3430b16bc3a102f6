#pragma once
#include "common/Failure.h"

// Shows the failure dialog (caption: the executable's path) and ends the process with
// status 1. Only the entry point calls it.
[[noreturn]] void showFailureAndExit(const ReportedFailure& failure);
