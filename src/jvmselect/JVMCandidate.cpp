#include "jvmselect/JVMCandidate.h"

#include <algorithm>
#include <vector>

#include "common/Guard.h"
#include "common/Messages.h"
#include "jvmselect/JavaVersion.h"
#include "platform/platform.h"

namespace {

bool isVersionSeparator(wchar_t c) {
    return c == L'.' || c == L'_';
}

// A desired setting and the ranks it gives to the first word of a pair (jre, client)
// and to the second (sdk, server). 0 means a violated requirement, 3 a met one.
struct RankRow {
    const wchar_t* desired;
    unsigned first;
    unsigned second;
};

// Appends the rank text ("B2.") for the candidate's word; false for an unknown setting.
bool appendRank(std::wstring& ranks, bool& acceptable, bool isFirstWord, const std::wstring& desired,
                const RankRow (&rows)[5], wchar_t letter) {
    for (const RankRow& row : rows) {
        if (desired != row.desired) continue;
        const unsigned rank = isFirstWord ? row.first : row.second;
        if (rank == 0) acceptable = false;
        ranks += letter;
        ranks += static_cast<wchar_t>(L'0' + rank);
        ranks += L'.';
        return true;
    }
    return false;
}

const RankRow bundleRanks[5] = {
    {L"require_jre", 3, 0}, {L"prefer_jre", 2, 1}, {L"", 2, 1}, {L"prefer_sdk", 1, 2}, {L"require_sdk", 0, 3},
};

const RankRow binJvmDirRanks[5] = {
    {L"require_client", 3, 0}, {L"prefer_client", 2, 1}, {L"", 2, 1}, {L"prefer_server", 1, 2}, {L"require_server", 0, 3},
};

}  // namespace

std::wstring JVMCandidate::toString() const {
    return L"m_jvmPath=" + m_jvmPath + L",m_javaBundle=" + m_javaBundle + L",m_binJvmDir=" + m_binJvmDir +
           L",m_comparableVersion=" + m_comparableVersion + L",m_javaHomePath=" + m_javaHomePath +
           L",m_version=" + m_version + L",m_jrePath=" + m_jrePath + L",m_acceptable=" +
           (m_acceptable ? L"true" : L"false");
}

std::wstring JVMCandidate::getFoundAt() const {
    return m_placesFound.empty() ? std::wstring() : m_placesFound.front();
}

void JVMCandidate::addFoundAt(const std::wstring& place) {
    if (std::find(m_placesFound.begin(), m_placesFound.end(), place) == m_placesFound.end())
        m_placesFound.push_back(place);
}

std::wstring JVMCandidate::comparableVersionFromRegular(const std::wstring& version) {
    return guarded(msg::gettingComparableVersion, [&] {
        std::vector<std::wstring> components;
        for (size_t i = 0; i < version.size() && components.size() < 4;) {
            if (isVersionSeparator(version[i])) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < version.size() && !isVersionSeparator(version[end])) ++end;
            components.push_back(version.substr(i, end - i));
            i = end;
        }
        components.resize(4, L"0");
        std::wstring comparable;
        for (const std::wstring& component : components) {
            // A longer component is written whole, never cut.
            if (component.size() < 3) comparable.append(3 - component.size(), L'0');
            comparable += component;
            comparable += L'.';
        }
        return comparable;
    });
}

bool JVMCandidate::ranksBelow(const JVMCandidate& other) const {
    const int order = compareJavaVersions(m_version, other.m_version);
    return order != 0 ? order < 0 : m_ranks < other.m_ranks;  // rank texts are ASCII
}

void JVMCandidate::adjustComparableVersionForJavaBundle(const std::wstring& desiredBundle) {
    guardedReporting(msg::adjustingComparableBundle, [&] {
        if (m_javaBundle != L"jre" && m_javaBundle != L"sdk")
            throw FailureMessage(msg::bundleNotSetBeforeAdjusting);
        const size_t before = m_ranks.size();
        if (!appendRank(m_ranks, m_acceptable, m_javaBundle == L"jre", desiredBundle, bundleRanks, L'B'))
            throw FailureMessage(msg::bundleSettingsIncorrect);
        m_comparableVersion += m_ranks.substr(before);
    });
}

void JVMCandidate::adjustComparableVersionForBinJvmDir(const std::wstring& desiredBinJvmDir) {
    guardedReporting(msg::adjustingComparableFolders, [&] {
        if (m_binJvmDir != L"client" && m_binJvmDir != L"server")
            throw FailureMessage(msg::binJvmDirNotSet);
        const size_t before = m_ranks.size();
        if (!appendRank(m_ranks, m_acceptable, m_binJvmDir == L"client", desiredBinJvmDir, binJvmDirRanks, L'D'))
            throw FailureMessage(msg::jvmSettingsIncorrect);
        m_comparableVersion += m_ranks.substr(before);
    });
}

JVMCandidate JVMCandidate::cloneHomeBundleAndVersion() const {
    return guardedDefault([&] {
        JVMCandidate twin;
        twin.m_javaHomePath = m_javaHomePath;
        twin.m_javaBundle = m_javaBundle;
        twin.m_version = m_version;
        twin.m_placesFound = m_placesFound;
        return twin;
    });
}

const std::wstring& JVMCandidate::getJrePath() {
    return guardedReporting(msg::gettingJrePath, [&]() -> const std::wstring& {
        if (!m_jrePath.empty()) return m_jrePath;
        if (m_javaBundle != L"jre" && m_javaBundle != L"sdk")
            throw FailureMessage(msg::javaHomeBeforeJrePath);
        m_jrePath = platform::jvmTypeFoldersParent(m_javaHomePath, m_javaBundle == L"sdk", m_version);
        return m_jrePath;
    });
}

std::wstring JVMCandidate::getJvmDllPath(const std::wstring& binJvmDir) {
    return guarded(msg::gettingJvmLibraryPath,
                   [&] { return platform::jvmLibraryPath(getJrePath(), binJvmDir); });
}

bool JVMCandidate::jvmDllExists(const std::wstring& binJvmDir) {
    return guarded(msg::testingJvmLibraryExists,
                   [&] { return platform::isRegularFile(getJvmDllPath(binJvmDir)); });
}
