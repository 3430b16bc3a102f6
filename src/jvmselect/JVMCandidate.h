#pragma once
#include <string>
#include <vector>

// One JVM that could be loaded. A plain value record: copies are independent.
class JVMCandidate {
public:
    const std::wstring& getJavaBundle() const { return m_javaBundle; }
    const std::wstring& getBinJvmDir() const { return m_binJvmDir; }
    const std::wstring& getVersion() const { return m_version; }
    const std::wstring& getComparableVersion() const { return m_comparableVersion; }
    const std::wstring& getJvmPath() const { return m_jvmPath; }
    const std::wstring& getJavaHomePath() const { return m_javaHomePath; }
    bool isAcceptable() const { return m_acceptable; }
    // What listed it first: a registry key, a folder, a variable, a setting; empty when
    // nothing did. Not in toString.
    std::wstring getFoundAt() const;
    // Every place that listed its home, in the order met: one JVM reached through two
    // sources or two links is one candidate.
    const std::vector<std::wstring>& getPlacesFound() const { return m_placesFound; }

    void setJavaBundle(const std::wstring& v) { m_javaBundle = v; }
    void setBinJvmDir(const std::wstring& v) { m_binJvmDir = v; }
    void setVersion(const std::wstring& v) { m_version = v; }
    // Also forgets the ranks appended so far.
    void setComparableVersion(const std::wstring& v) {
        m_comparableVersion = v;
        m_ranks.clear();
    }
    void setJvmPath(const std::wstring& v) { m_jvmPath = v; }
    void setFoundAt(const std::wstring& v) { m_placesFound = {v}; }
    void addFoundAt(const std::wstring& place);  // a place already listed is not added again
    void setJavaHomePath(const std::wstring& v) { m_javaHomePath = v; }
    void setJrePath(const std::wstring& v) { m_jrePath = v; }
    void setAcceptable(bool v) { m_acceptable = v; }

    std::wstring toString() const;

    // Four components, each zero-padded to three characters and followed by "."; missing
    // components count as 0. Shown in the debug record; the order is ranksBelow's.
    static std::wstring comparableVersionFromRegular(const std::wstring& version);

    // True when this candidate ranks below the other: a lower version as Java orders
    // versions (compareJavaVersions), else, between equal versions, lower preference
    // ranks in the order they were appended.
    bool ranksBelow(const JVMCandidate& other) const;

    // Append "B<rank>." or "D<rank>." for the desired setting, to the comparable version
    // and to the ranks; a violated requirement also makes the candidate unacceptable.
    void adjustComparableVersionForJavaBundle(const std::wstring& desiredBundle);
    void adjustComparableVersionForBinJvmDir(const std::wstring& desiredBinJvmDir);

    // A new candidate with only the home, bundle and version of this one.
    JVMCandidate cloneHomeBundleAndVersion() const;

    // The folder holding the VM type folders, ending in a separator; computed once.
    const std::wstring& getJrePath();

    // The VM library in the given type folder ("client", "server") of this JVM.
    std::wstring getJvmDllPath(const std::wstring& binJvmDir);
    bool jvmDllExists(const std::wstring& binJvmDir);

private:
    std::wstring m_javaBundle;
    std::wstring m_binJvmDir;
    std::wstring m_version;
    std::wstring m_comparableVersion;
    std::wstring m_jvmPath;
    std::wstring m_javaHomePath;
    std::wstring m_jrePath;
    bool m_acceptable = true;
    std::vector<std::wstring> m_placesFound;
    std::wstring m_ranks;  // the rank texts appended to the comparable version
};
