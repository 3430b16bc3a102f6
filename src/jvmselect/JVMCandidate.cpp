#include "jvmselect/JVMCandidate.h"

std::wstring JVMCandidate::toString() const {
    return L"m_jvmPath=" + m_jvmPath + L",m_javaBundle=" + m_javaBundle + L",m_binJvmDir=" + m_binJvmDir +
           L",m_comparableVersion=" + m_comparableVersion + L",m_javaHomePath=" + m_javaHomePath +
           L",m_version=" + m_version + L",m_jrePath=" + m_jrePath + L",m_acceptable=" +
           (m_acceptable ? L"true" : L"false");
}
