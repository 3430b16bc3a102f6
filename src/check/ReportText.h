#pragma once
// The report as text for a person: one section per stage, UTF-8.
#include <string>

#include "check/CheckReport.h"

std::string renderReportText(const CheckReport& report);
