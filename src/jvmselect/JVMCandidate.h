#pragma once
#include <string>

// One JVM that could be loaded. A plain value record.
class JVMCandidate {
public:
    const std::wstring& getJavaBundle() const { return m_javaBundle; }
    const std::wstring& getBinJvmDir() const { return m_binJvmDir; }
    const std::wstring& getVersion() const { return m_version; }
    const std::wstring& getComparableVersion() const { return m_comparableVersion; }
    const std::wstring& getJvmPath() const { return m_jvmPath; }
    const std::wstring& getJavaHomePath() const { return m_javaHomePath; }
    bool isAcceptable() const { return m_acceptable; }

    void setJavaBundle(const std::wstring& v) { m_javaBundle = v; }
    void setBinJvmDir(const std::wstring& v) { m_binJvmDir = v; }
    void setVersion(const std::wstring& v) { m_version = v; }
    void setComparableVersion(const std::wstring& v) { m_comparableVersion = v; }
    void setJvmPath(const std::wstring& v) { m_jvmPath = v; }
    void setJavaHomePath(const std::wstring& v) { m_javaHomePath = v; }
    void setJrePath(const std::wstring& v) { m_jrePath = v; }
    void setAcceptable(bool v) { m_acceptable = v; }

    std::wstring toString() const;

private:
    std::wstring m_javaBundle;
    std::wstring m_binJvmDir;
    std::wstring m_version;
    std::wstring m_comparableVersion;
    std::wstring m_jvmPath;
    std::wstring m_javaHomePath;
    std::wstring m_jrePath;
    bool m_acceptable = true;
};
