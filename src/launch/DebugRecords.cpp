#include "launch/DebugRecords.h"

#include "jvmselect/JVMCandidate.h"
#include "launch/LaunchPlan.h"
#include "settings/DebugFile.h"
#include "settings/Properties.h"

std::vector<std::wstring> debugRecordsOf(const Properties& settings, const LaunchPlan& plan) {
    std::vector<std::wstring> records;
    if (plan.debugFile.empty()) return records;
    records.push_back(L"The chosen JVM: " + (plan.jvm ? plan.jvm->toString() : JVMCandidate().toString()));
    records.push_back(L"The properties chosen: " +
                      settings.toString({plan.jarsInClasspath, plan.libraryPath, plan.debugFile}));
    // A missing file is the normal case and leaves no record.
    if (!settings.userOptionsFileState().empty())
        records.push_back(L"The user's options file: " + settings.getUserOptionsFile() + L" (" +
                          settings.userOptionsFileState() + L")");
    return records;
}

void writeDebugRecords(const LaunchPlan& plan) {
    for (const std::wstring& record : plan.debugRecords) appendToDebugFile(plan.debugFile, record);
}
