#pragma once
// The warnings of entries that the launcher ignores or the VM refuses.
#include <string>

#include "check/CheckReport.h"
#include "launch/VmRefusals.h"

// An entry that is neither a key nor a JVM option, split as the launcher splits it. A
// name with the key prefix in any case is an unknown key, with the nearest real key
// and the corrected line when there is one; any other name is an ignored line.
EntryWarning ignoredEntryWarning(const std::wstring& name, const std::wstring& value);

// A JVM option that the VM will refuse, with the lines that do its job.
EntryWarning refusedOptionWarning(const RefusedOption& option);
