#pragma once
// The entries of a load as a report: what each did, and what a person should know about
// it. Every judgement comes from the launcher's own reading of the entry.
#include <vector>

#include "check/CheckReport.h"
#include "startup/Startup.h"

class Properties;

std::vector<EntryReport> entryReports(const LoadRecord& record, const Properties& properties);
