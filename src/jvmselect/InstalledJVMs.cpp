#include "jvmselect/InstalledJVMs.h"

#include <algorithm>
#include <string>

#include "common/Guard.h"
#include "platform/Files.h"
#include "platform/JVMDiscovery.h"
#include "platform/JVMLayout.h"

namespace {

JVMCandidate candidateOf(const platform::JVMInstallation& installation) {
    JVMCandidate candidate;
    candidate.setJavaBundle(installation.bundle);
    candidate.setJavaHomePath(installation.javaHome);
    candidate.setVersion(installation.version);
    candidate.setFoundAt(installation.foundAt);
    return candidate;
}

// The folder that holds the home's VM type folders, in whichever layout the home has;
// empty when it holds no VM.
std::wstring typeFoldersParent(const std::wstring& javaHome) {
    for (const std::wstring& parent : platform::jvmTypeFoldersParents(javaHome))
        for (const wchar_t* type : {L"client", L"server"})
            if (platform::pathExists(platform::jvmLibraryPath(parent, type))) return parent;
    return std::wstring();
}

}  // namespace

void addClassicCandidates(std::vector<JVMCandidate>& candidates) {
    guardedReporting(L"Error getting JVM paths from registry.", [&] {
        for (const platform::JVMInstallation& installation : platform::classicJVMInstallations())
            candidates.push_back(candidateOf(installation));
    });
}

void addFurtherCandidates(std::vector<JVMCandidate>& candidates) {
    guarded(L"Error getting JVM paths from the further sources.", [&] {
        std::vector<std::wstring> homes;
        for (const JVMCandidate& candidate : candidates)
            homes.push_back(platform::folderIdentity(candidate.getJavaHomePath()));
        for (const platform::JVMInstallation& installation : platform::furtherJVMInstallations()) {
            std::wstring home = platform::folderIdentity(installation.javaHome);
            if (std::find(homes.begin(), homes.end(), home) != homes.end()) continue;
            homes.push_back(std::move(home));
            // A further source may name a home of any layout, Java 9 and later included.
            const std::wstring parent = typeFoldersParent(installation.javaHome);
            if (parent.empty()) continue;
            JVMCandidate candidate = candidateOf(installation);
            candidate.setJrePath(parent);
            candidates.push_back(candidate);
        }
    });
}
