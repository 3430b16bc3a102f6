#pragma once
// The report as one JSON document, UTF-8, ending in a line feed. docs/check.md holds
// its schema; "format" changes when a member changes meaning or goes away.
#include <string>

#include "check/CheckReport.h"

constexpr int reportJsonFormat = 1;

std::string renderReportJson(const CheckReport& report);
