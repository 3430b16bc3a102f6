#include "jvmselect/InstalledJVMs.h"

#include "common/Guard.h"
#include "platform/JVMDiscovery.h"

void addClassicCandidates(std::vector<JVMCandidate>& candidates) {
    guardedReporting(L"Error getting JVM paths from registry.", [&] {
        for (const platform::JVMInstallation& installation : platform::classicJVMInstallations()) {
            JVMCandidate candidate;
            candidate.setJavaBundle(installation.bundle);
            candidate.setJavaHomePath(installation.javaHome);
            candidate.setVersion(installation.version);
            candidates.push_back(candidate);
        }
    });
}
