#include "jvmselect/JVMSelector.h"

#include <algorithm>
#include <deque>

#include "common/Guard.h"
#include "common/KeptForProcess.h"
#include "jvmselect/InstalledJVMs.h"
#include "jvmselect/SelectionPredicates.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

// Chosen candidates are never destroyed: the settings refer to them until the process
// ends, and exit handlers may run while JVM threads still do. The deque keeps each one
// at its address.
const JVMCandidate* keepUntilExit(const JVMCandidate& candidate) {
    static std::deque<JVMCandidate>& kept = keptForProcess<std::deque<JVMCandidate>>();
    kept.push_back(candidate);
    return &kept.back();
}

// The first candidate whose comparable version is strictly the greatest.
const JVMCandidate& firstGreatest(const std::vector<JVMCandidate>& candidates) {
    const JVMCandidate* best = &candidates.front();
    for (const JVMCandidate& candidate : candidates)
        if (JVMCandidate::isComparableVersionLess(best->getComparableVersion(), candidate.getComparableVersion()))
            best = &candidate;
    return *best;
}

// Gives the candidate the VM of one type: its folder name and library path.
void setBinJvmDir(JVMCandidate& candidate, const wchar_t* type) {
    candidate.setBinJvmDir(type);
    candidate.setJvmPath(candidate.getJvmDllPath(type));
}

}  // namespace

const JVMCandidate* JVMSelector::locateMostAppropriateJvm() {
    return guardedReporting(L"Error while locating the most appropriate JVM.", [&] {
        if (std::optional<JVMCandidate> custom = getJvmFromCustomJvmPath()) return keepUntilExit(*custom);
        if (std::optional<JVMCandidate> custom = getJvmFromCustomJavaHomePath()) return keepUntilExit(*custom);
        std::vector<JVMCandidate> candidates;
        locateJvms(candidates);
        separateClientAndServerJvms(candidates);
        determineVersions(candidates);
        removeUnacceptableJvms(candidates);
        if (candidates.empty()) throw FailureMessage(L"No acceptable JVMs were found.");
        return keepUntilExit(firstGreatest(candidates));
    });
}

std::optional<JVMCandidate> JVMSelector::getJvmFromCustomJvmPath() {
    return guardedReporting(L"Error while getting the JVM from the custom jvm path setting.", [&] {
        const std::wstring& path = m_properties.getCustomJvmPath();
        if (path.empty()) return std::optional<JVMCandidate>();
        if (!platform::pathExists(path)) throw FailureMessage(L"This JVM file could not be found: " + path);
        JVMCandidate candidate;
        candidate.setJvmPath(path);
        return std::optional<JVMCandidate>(candidate);
    });
}

std::optional<JVMCandidate> JVMSelector::getJvmFromCustomJavaHomePath() {
    return guardedReporting(L"Error while getting the JVM from the custom Java path setting.", [&] {
        const std::wstring& home = m_properties.getCustomJavaHomePath();
        if (home.empty()) return std::optional<JVMCandidate>();
        const std::wstring& type = m_properties.getCustomBinJvmDir();
        std::optional<JVMCandidate> found;
        if (type == L"require_server") {
            found = getJvmFromJavaHomeAndJvmType(home, L"server");
            if (!found) throw FailureMessage(L"The server JVM could not be found for Java home: " + home);
        } else if (type == L"require_client") {
            found = getJvmFromJavaHomeAndJvmType(home, L"client");
            if (!found) throw FailureMessage(L"The client JVM could not be found for Java home: " + home);
        } else {
            // Any other word, unknown ones included, looks for both: client first unless
            // the server is preferred.
            const bool serverFirst = type == L"prefer_server";
            found = getJvmFromJavaHomeAndJvmType(home, serverFirst ? L"server" : L"client");
            if (!found) found = getJvmFromJavaHomeAndJvmType(home, serverFirst ? L"client" : L"server");
            if (!found) throw FailureMessage(L"A JVM could not be found for Java home: " + home);
        }
        return found;
    });
}

std::optional<JVMCandidate> JVMSelector::getJvmFromJavaHomeAndJvmType(const std::wstring& javaHome,
                                                                      const std::wstring& type) {
    return guarded(L"Error while getting the JVM from the Java home path and JVM type.", [&] {
        for (const platform::JVMLibraryLocation& location : platform::customHomeJvmLibraryLocations(javaHome, type)) {
            if (!platform::pathExists(location.library)) continue;
            JVMCandidate candidate;
            candidate.setJvmPath(location.library);
            candidate.setJavaHomePath(location.javaHome);
            return std::optional<JVMCandidate>(candidate);
        }
        return std::optional<JVMCandidate>();
    });
}

void JVMSelector::locateJvms(std::vector<JVMCandidate>& candidates) {
    guarded(L"Error while locating JVMs.", [&] {
        addClassicCandidates(candidates);
    });
}

void JVMSelector::separateClientAndServerJvms(std::vector<JVMCandidate>& candidates) {
    guarded(L"Error while separating out the different JVMs (client or server).", [&] {
        std::vector<JVMCandidate> serverTwins;
        for (size_t i = candidates.size(); i-- > 0;) {
            JVMCandidate& candidate = candidates[i];
            const bool client = candidate.jvmDllExists(L"client");
            const bool server = candidate.jvmDllExists(L"server");
            if (client && server) {
                JVMCandidate twin = candidate.cloneHomeBundleAndVersion();
                setBinJvmDir(twin, L"server");
                serverTwins.push_back(twin);
            }
            if (client)
                setBinJvmDir(candidate, L"client");
            else if (server)
                setBinJvmDir(candidate, L"server");
            else
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        }
        candidates.insert(candidates.end(), serverTwins.begin(), serverTwins.end());
    });
}

void JVMSelector::determineVersions(std::vector<JVMCandidate>& candidates) {
    guarded(L"Error while determining versions of the JVMs.", [&] {
        const bool bundleFirst = isBundleRankFirst();
        const std::wstring& bundle = m_properties.getCustomJavaBundle();
        const std::wstring& binJvmDir = m_properties.getCustomBinJvmDir();
        for (JVMCandidate& candidate : candidates) {
            const std::wstring& version = candidate.getVersion();
            if (!isAtLeastMinVersion(m_properties, version) || !isAtMostMaxVersion(m_properties, version))
                candidate.setAcceptable(false);
            candidate.setComparableVersion(JVMCandidate::comparableVersionFromRegular(version));
            if (bundleFirst) {
                candidate.adjustComparableVersionForJavaBundle(bundle);
                candidate.adjustComparableVersionForBinJvmDir(binJvmDir);
            } else {
                candidate.adjustComparableVersionForBinJvmDir(binJvmDir);
                candidate.adjustComparableVersionForJavaBundle(bundle);
            }
        }
    });
}

void JVMSelector::removeUnacceptableJvms(std::vector<JVMCandidate>& candidates) {
    guarded(L"Error while removing unacceptable versions of the JVM.", [&] {
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [](const JVMCandidate& c) { return !c.isAcceptable(); }),
                         candidates.end());
    });
}

// The rank appended first decides between equal versions. The bundle goes first when
// neither preference is set, when it is required, or when it is preferred while the
// JVM type is not required; the JVM type goes first otherwise.
bool JVMSelector::isBundleRankFirst() const {
    const bool neitherSet = m_properties.getCustomJavaBundle().empty() && m_properties.getCustomBinJvmDir().empty();
    return neitherSet || isJavaBundleRequired(m_properties) ||
           (isJavaBundlePreferred(m_properties) && !isBinJvmDirRequired(m_properties));
}
