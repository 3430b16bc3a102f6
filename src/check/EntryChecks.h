#pragma once
// The entries of a load as a report: what each did, and what a person should know about
// it. Every judgement comes from the launcher's own reading of the entry.
#include <vector>

#include "check/CheckReport.h"
#include "platform/Disk.h"
#include "startup/Startup.h"

class Properties;

// The .lap's entries, then the user's options file's, their paths judged against the disk.
std::vector<EntryReport> entryReports(const LoadRecord& record, const Properties& properties,
                                      const platform::Disk& disk);

// Where an entry stands: "line 4" in the .lap, "<file>:4" in the user's options file.
std::wstring entryPlace(const EntryReport& entry);
