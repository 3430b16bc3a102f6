#include "launch/DebugRecords.h"

#include "jvmselect/JVMCandidate.h"
#include "launch/LaunchPlan.h"
#include "settings/DebugFile.h"
#include "settings/Properties.h"

void writeDebugRecords(const Properties& settings, const LaunchPlan& plan) {
    const std::wstring& path = plan.debugFile;
    if (path.empty()) return;
    appendToDebugFile(path, L"The chosen JVM: " + (plan.jvm ? plan.jvm->toString() : JVMCandidate().toString()));
    appendToDebugFile(path, L"The properties chosen: " +
                                settings.toString({plan.jarsInClasspath, plan.libraryPath, plan.debugFile}));
    // A missing file is the normal case and leaves no record.
    if (!settings.userOptionsFileState().empty())
        appendToDebugFile(path, L"The user's options file: " + settings.getUserOptionsFile() + L" (" +
                                    settings.userOptionsFileState() + L")");
}
