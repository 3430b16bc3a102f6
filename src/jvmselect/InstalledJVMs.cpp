#include "jvmselect/InstalledJVMs.h"

#include <string>
#include <unordered_map>

#include "common/Guard.h"
#include "common/Messages.h"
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
    if (!installation.typeFoldersParent.empty()) candidate.setJrePath(installation.typeFoldersParent);
    return candidate;
}

// The folder that holds the home's VM type folders, in whichever layout the home has;
// where Java 9 and later would keep them when it holds no VM, so that the selection
// lists the home with that reason.
std::wstring typeFoldersParent(const std::wstring& javaHome) {
    const std::vector<std::wstring> parents = platform::jvmTypeFoldersParents(javaHome);
    for (const std::wstring& parent : parents)
        for (const wchar_t* type : {L"client", L"server"})
            if (platform::isRegularFile(platform::jvmLibraryPath(parent, type))) return parent;
    return parents.front();
}

// Adds the installations, each JVM once: a home met again (through another source or
// another link), or a home that leads to the same VM library (a Java 8 kit's jre folder),
// adds its place to the candidate already made. The installations seen are kept in a
// hash map, so many homes cost time in proportion to their number.
class Collection {
public:
    explicit Collection(std::vector<JVMCandidate>& candidates) : m_candidates(candidates) {
        for (size_t i = 0; i < candidates.size(); ++i)
            m_index.emplace(platform::installationIdentity(candidates[i].getJavaHomePath()), i);
    }

    void add(const platform::JVMInstallation& installation, bool anyLayout) {
        const auto [at, added] =
            m_index.emplace(platform::installationIdentity(installation.javaHome), m_candidates.size());
        if (!added) {
            m_candidates[at->second].addFoundAt(installation.foundAt);
            return;
        }
        JVMCandidate candidate = candidateOf(installation);
        // A further source may name a home of any layout, Java 9 and later included.
        if (anyLayout && installation.typeFoldersParent.empty())
            candidate.setJrePath(typeFoldersParent(installation.javaHome));
        m_candidates.push_back(std::move(candidate));
    }

private:
    std::vector<JVMCandidate>& m_candidates;
    std::unordered_map<std::wstring, size_t> m_index;
};

}  // namespace

void addClassicCandidates(std::vector<JVMCandidate>& candidates) {
    guardedReporting(msg::gettingRegistryJvms, [&] {
        Collection collection(candidates);
        for (const platform::JVMInstallation& installation : platform::classicJVMInstallations())
            collection.add(installation, false);
    });
}

void addFurtherCandidates(std::vector<JVMCandidate>& candidates) {
    guarded(msg::gettingFurtherSourceJvms, [&] {
        Collection collection(candidates);
        for (const platform::JVMInstallation& installation : platform::furtherJVMInstallations())
            collection.add(installation, true);
    });
}

void addEnvironmentCandidates(std::vector<JVMCandidate>& candidates) {
    guarded(msg::gettingEnvironmentJvms, [&] {
        Collection collection(candidates);
        for (const platform::JVMInstallation& installation : platform::environmentJVMInstallations())
            collection.add(installation, true);
    });
}
