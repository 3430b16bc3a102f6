#include "jvmselect/JVMSelector.h"

#include <algorithm>
#include <cwchar>
#include <deque>

#include "common/Guard.h"
#include "common/KeptForProcess.h"
#include "common/Messages.h"
#include "jvmselect/InstalledJVMs.h"
#include "jvmselect/JVMSearch.h"
#include "jvmselect/JavaVersion.h"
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

// Of the candidates that the filter takes, the first of the strictly greatest rank; none
// when it takes none.
template <typename Filter>
const JVMCandidate* firstGreatest(const std::vector<JVMCandidate>& candidates, Filter takes) {
    const JVMCandidate* best = nullptr;
    for (const JVMCandidate& candidate : candidates)
        if (takes(candidate) &&
            (!best || best->ranksBelow(candidate)))
            best = &candidate;
    return best;
}

// Why the environment's place comes before a higher rank, for a person.
std::wstring preferredAs(const std::wstring& foundAt) {
    for (const wchar_t* variable : {L"JAVA_HOME", L"JDK_HOME"})
        if (foundAt.compare(0, std::wcslen(variable), variable) == 0)
            return L"the JVM that " + std::wstring(variable) + L" names";
    if (foundAt.size() >= 22 && foundAt.compare(foundAt.size() - 22, 22, L"/etc/alternatives/java") == 0)
        return L"the system's default JVM, which /etc/alternatives/java leads to";
    return L"the JVM that java on PATH leads to";
}

// Gives the candidate the VM of one type: its folder name and library path.
void setBinJvmDir(JVMCandidate& candidate, const wchar_t* type) {
    candidate.setBinJvmDir(type);
    candidate.setJvmPath(candidate.getJvmDllPath(type));
}

}  // namespace

const JVMCandidate* JVMSelector::locateMostAppropriateJvm() {
    return guardedReporting(msg::locatingBestJvm, [&] {
        std::optional<JVMCandidate> custom = getJvmFromCustomJvmPath();
        if (!custom) custom = getJvmFromCustomJavaHomePath();
        if (custom) {
            if (m_trace) m_trace->accept(*custom);
            return keepUntilExit(*custom);
        }
        const JVMSearch search = jvmSearch(m_properties);
        const JVMPreference preference = jvmPreference(m_properties);
        auto keepAcceptable = [&](std::vector<JVMCandidate>& list) {
            separateClientAndServerJvms(list);
            if (search != JVMSearch::classic) removeForeignJvms(list, m_trace);
            determineVersions(list);
            removeUnacceptableJvms(list);
        };
        std::vector<JVMCandidate> found;
        locateJvms(found);
        std::vector<JVMCandidate> candidates = found;
        const std::size_t traced = m_trace ? m_trace->considered.size() : 0;
        keepAcceptable(candidates);
        // A machine where the classic scan finds an acceptable JVM keeps that choice.
        if (candidates.empty() && search == JVMSearch::fallback) {
            // A further source may reach a home that the classic scan found: that JVM is
            // one candidate with both places, so the classic ones are weighed again with
            // the rest rather than listed twice.
            if (m_trace) {
                m_trace->considered.erase(m_trace->considered.begin() + static_cast<std::ptrdiff_t>(traced),
                                          m_trace->considered.end());
                m_trace->furtherSourcesScanned = true;
            }
            addFurtherCandidates(found);
            candidates = std::move(found);
            keepAcceptable(candidates);
        }
        if (m_trace)
            for (const JVMCandidate& candidate : candidates) m_trace->accept(candidate);
        if (candidates.empty()) {
            ReportedFailure failure = reportedFailure(msg::noAcceptableJvm);
            failure.downloadPage = m_properties.jvmDownloadPage();
            throw failure;
        }
        return keepUntilExit(preferredCandidate(candidates, preference));
    });
}

const JVMCandidate& JVMSelector::preferredCandidate(const std::vector<JVMCandidate>& candidates,
                                                    JVMPreference preference) {
    const JVMCandidate* highest = firstGreatest(candidates, [](const JVMCandidate&) { return true; });
    if (preference == JVMPreference::highest) return *highest;
    for (const platform::JVMInstallation& named : platform::environmentJVMInstallations()) {
        // The same JVM as the candidates are told apart by: Debian's java of a Java 8
        // development kit leads into its jre folder, which is that kit.
        const std::wstring identity = platform::installationIdentity(named.javaHome);
        const JVMCandidate* best = firstGreatest(candidates, [&](const JVMCandidate& c) {
            return platform::installationIdentity(c.getJavaHomePath()) == identity;
        });
        if (!best) continue;
        if (m_trace && best != highest) m_trace->preferredAs = preferredAs(named.foundAt);
        return *best;
    }
    return *highest;
}

std::optional<JVMCandidate> JVMSelector::getJvmFromCustomJvmPath() {
    return guardedReporting(msg::gettingCustomJvmPath, [&] {
        const std::wstring& path = m_properties.getCustomJvmPath();
        if (path.empty()) return std::optional<JVMCandidate>();
        if (!platform::pathExists(path)) throw FailureMessage(msg::jvmFileNotFound(path));
        JVMCandidate candidate;
        candidate.setJvmPath(path);
        candidate.setFoundAt(L"tovir.jvm.path");
        return std::optional<JVMCandidate>(candidate);
    });
}

std::optional<JVMCandidate> JVMSelector::getJvmFromCustomJavaHomePath() {
    return guardedReporting(msg::gettingCustomJavaPath, [&] {
        const std::wstring& home = m_properties.getCustomJavaHomePath();
        if (home.empty()) return std::optional<JVMCandidate>();
        const std::wstring& type = m_properties.getCustomBinJvmDir();
        std::optional<JVMCandidate> found;
        if (type == L"require_server") {
            found = getJvmFromJavaHomeAndJvmType(home, L"server");
            if (!found) throw FailureMessage(msg::serverJvmNotFound(home));
        } else if (type == L"require_client") {
            found = getJvmFromJavaHomeAndJvmType(home, L"client");
            if (!found) throw FailureMessage(msg::clientJvmNotFound(home));
        } else {
            // Any other word, unknown ones included, looks for both: client first unless
            // the server is preferred.
            const bool serverFirst = type == L"prefer_server";
            found = getJvmFromJavaHomeAndJvmType(home, serverFirst ? L"server" : L"client");
            if (!found) found = getJvmFromJavaHomeAndJvmType(home, serverFirst ? L"client" : L"server");
            if (!found) throw FailureMessage(msg::anyJvmNotFound(home));
        }
        return found;
    });
}

std::optional<JVMCandidate> JVMSelector::getJvmFromJavaHomeAndJvmType(const std::wstring& javaHome,
                                                                      const std::wstring& type) {
    return guarded(msg::gettingJvmOfHomeAndType, [&] {
        for (const platform::JVMLibraryLocation& location : platform::customHomeJvmLibraryLocations(javaHome, type)) {
            if (!platform::pathExists(location.library)) continue;
            JVMCandidate candidate;
            candidate.setJvmPath(location.library);
            candidate.setJavaHomePath(location.javaHome);
            candidate.setFoundAt(L"tovir.java.home.path");
            return std::optional<JVMCandidate>(candidate);
        }
        return std::optional<JVMCandidate>();
    });
}

void JVMSelector::locateJvms(std::vector<JVMCandidate>& candidates) {
    guarded(msg::locatingJvms, [&] {
        addClassicCandidates(candidates);
        const JVMSearch search = jvmSearch(m_properties);
        if (search == JVMSearch::all)
            addFurtherCandidates(candidates);
        else if (search == JVMSearch::fallback && jvmPreference(m_properties) == JVMPreference::systemDefault)
            // The Java the user chose is what prefer=default promises: it is weighed
            // whether or not the classic places hold an acceptable JVM.
            addEnvironmentCandidates(candidates);
    });
}

void JVMSelector::separateClientAndServerJvms(std::vector<JVMCandidate>& candidates) {
    guarded(msg::separatingJvmTypes, [&] {
        std::vector<JVMCandidate> serverTwins;
        std::vector<bool> kept(candidates.size(), true);
        for (size_t i = candidates.size(); i-- > 0;) {
            JVMCandidate& candidate = candidates[i];
            const bool client = candidate.jvmDllExists(L"client");
            const bool server = candidate.jvmDllExists(L"server");
            if (client && server) {
                JVMCandidate twin = candidate.cloneHomeBundleAndVersion();
                twin.setJrePath(candidate.getJrePath());  // the layout the original was found in
                setBinJvmDir(twin, L"server");
                serverTwins.push_back(twin);
            }
            if (client)
                setBinJvmDir(candidate, L"client");
            else if (server)
                setBinJvmDir(candidate, L"server");
            else {
                if (m_trace) m_trace->reject(candidate, {RejectionKind::noVmLibrary, candidate.getJrePath()});
                kept[i] = false;
            }
        }
        // Compacted in one pass: erasing one at a time costs time in the square of the count.
        size_t count = 0;
        for (size_t i = 0; i < candidates.size(); ++i)
            if (kept[i]) {
                if (count != i) candidates[count] = std::move(candidates[i]);
                ++count;
            }
        candidates.resize(count);
        candidates.insert(candidates.end(), serverTwins.begin(), serverTwins.end());
    });
}

void JVMSelector::determineVersions(std::vector<JVMCandidate>& candidates) {
    guarded(msg::determiningJvmVersions, [&] {
        const bool bundleFirst = isBundleRankFirst();
        const std::wstring& bundle = m_properties.getCustomJavaBundle();
        const std::wstring& binJvmDir = m_properties.getCustomBinJvmDir();
        const bool preReleasesAllowed = arePreReleasesAllowed(m_properties);
        for (JVMCandidate& candidate : candidates) {
            const std::wstring& version = candidate.getVersion();
            if (!isAtLeastMinVersion(m_properties, version) || !isAtMostMaxVersion(m_properties, version) ||
                (!preReleasesAllowed && JavaVersion::parse(version).isPreRelease()))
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
    guarded(msg::removingUnacceptableVersions, [&] {
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](const JVMCandidate& c) {
                                            if (!c.isAcceptable() && m_trace) m_trace->reject(c, rejectionOf(c));
                                            return !c.isAcceptable();
                                        }),
                         candidates.end());
    });
}

// Why determineVersions found the candidate unacceptable, in its own terms. The
// required word is "require_jre"/"require_sdk" or "require_client"/"require_server";
// the rejection names what follows "require_".
Rejection JVMSelector::rejectionOf(const JVMCandidate& candidate) const {
    const std::wstring& version = candidate.getVersion();
    if (!isAtLeastMinVersion(m_properties, version)) return {RejectionKind::belowMinimum, m_properties.getMinJavaVersion()};
    if (!isAtMostMaxVersion(m_properties, version)) return {RejectionKind::aboveMaximum, m_properties.getMaxJavaVersion()};
    const JavaVersion parsed = JavaVersion::parse(version);
    if (parsed.isPreRelease() && !arePreReleasesAllowed(m_properties)) return {RejectionKind::preRelease, parsed.preRelease};
    const std::wstring required = L"require_";
    const std::wstring& bundle = m_properties.getCustomJavaBundle();
    if (isJavaBundleRequired(m_properties) && bundle != required + candidate.getJavaBundle())
        return {RejectionKind::wrongBundle, bundle.substr(required.size())};
    return {RejectionKind::wrongVmType, m_properties.getCustomBinJvmDir().substr(required.size())};
}

// The rank appended first decides between equal versions. The bundle goes first when
// neither preference is set, when it is required, or when it is preferred while the
// JVM type is not required; the JVM type goes first otherwise.
bool JVMSelector::isBundleRankFirst() const {
    const bool neitherSet = m_properties.getCustomJavaBundle().empty() && m_properties.getCustomBinJvmDir().empty();
    return neitherSet || isJavaBundleRequired(m_properties) ||
           (isJavaBundlePreferred(m_properties) && !isBinJvmDirRequired(m_properties));
}
