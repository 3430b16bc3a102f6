// The settings questions that only JVM selection asks.
#include "common/Guard.h"
#include "jvmselect/JVMCandidate.h"
#include "settings/Properties.h"

bool Properties::isJavaBundlePreferred() const {
    return m_customJavaBundle == L"prefer_jre" || m_customJavaBundle == L"prefer_sdk";
}

bool Properties::isJavaBundleRequired() const {
    return m_customJavaBundle == L"require_jre" || m_customJavaBundle == L"require_sdk";
}

bool Properties::isBinJvmDirRequired() const {
    return m_customBinJvmDir == L"require_client" || m_customBinJvmDir == L"require_server";
}

bool Properties::isAtLeastMinVersion(const std::wstring& version) const {
    return guarded(L"Error checking if version is greater than the min version.", [&] {
        return m_minJavaVersion.empty() ||
               !JVMCandidate::isComparableVersionLess(JVMCandidate::comparableVersionFromRegular(version),
                                                      JVMCandidate::comparableVersionFromRegular(m_minJavaVersion));
    });
}

bool Properties::isAtMostMaxVersion(const std::wstring& version) const {
    return guarded(L"Error checking if version is less than the max version.", [&] {
        return m_maxJavaVersion.empty() ||
               !JVMCandidate::isComparableVersionLess(JVMCandidate::comparableVersionFromRegular(m_maxJavaVersion),
                                                      JVMCandidate::comparableVersionFromRegular(version));
    });
}
