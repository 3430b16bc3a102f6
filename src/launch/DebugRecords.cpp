#include "launch/DebugRecords.h"

#include "jvmselect/JVMCandidate.h"
#include "settings/DebugFile.h"
#include "settings/Properties.h"

void writeDebugRecords(const Properties& properties) {
    const std::wstring& path = properties.getDebugFile();
    if (path.empty()) return;
    const JVMCandidate* chosen = properties.getChosenJvm();
    appendToDebugFile(path, L"The chosen JVM: " + (chosen ? chosen->toString() : JVMCandidate().toString()));
    appendToDebugFile(path, L"The properties chosen: " + properties.toString());
}
