#include "settings/Properties.h"

#include "common/Text.h"

// One line for the debug file. The field order is the established record format, not
// the declaration order. The keys that came later (the main jar, the download page) are
// shown beside what they belong to, and only when set, so that a record of a .lap
// without them keeps that format.
std::wstring Properties::toString() const {
    return toString({std::wstring(), std::wstring(), m_debugFile});
}

std::wstring Properties::toString(const LaunchTexts& launch) const {
    std::wstring text = L"m_fullPathAndNameOfExe=" + m_fullPathAndNameOfExe;
    text += L",m_selfHomePath=" + m_selfHomePath;
    text += L",m_customJavaHomePath=" + m_customJavaHomePath;
    text += L",m_customBinJvmDir=" + m_customBinJvmDir;
    text += L",m_mainClass=" + m_mainClass;
    if (!m_mainJar.empty()) text += L",m_mainJar=" + m_mainJar;
    text += L",m_customJvmPath=" + m_customJvmPath;
    text += L",m_minJavaVersion=" + m_minJavaVersion;
    text += L",m_maxJavaVersion=" + m_maxJavaVersion;
    if (!m_jvmDownloadUrl.empty()) text += L",m_jvmDownloadUrl=" + m_jvmDownloadUrl;
    text += L",m_trapConsoleCtrl=" + m_trapConsoleCtrl;
    text += L",m_jarsInClasspath=" + launch.jarsInClasspath;
    text += L",m_libraryPath=" + launch.libraryPath;
    text += L",m_debugFile=" + launch.debugFile;
    text += L",m_callerDir=" + m_callerDir;
    for (std::size_t j = 0; j < m_javaSystemProperties.size(); ++j)
        text += L",m_javaSystemProperties[" + decimalText(j) + L"]=" + m_javaSystemProperties[j];
    for (std::size_t j = 0; j < m_commandLineArguments.size(); ++j)
        text += L",m_commandLineArguments[" + decimalText(j) + L"]=" + m_commandLineArguments[j];
    return text;
}
