#include "check/CheckReport.h"

int exitStatus(const CheckReport& report) {
    return report.failure ? launchFailsStatus : launchGoesAheadStatus;
}

std::size_t warningCount(const CheckReport& report) {
    std::size_t count = 0;
    for (const EntryReport& entry : report.entries) count += entry.warnings.size();
    return count;
}
