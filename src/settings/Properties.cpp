#include "settings/Properties.h"

#include <algorithm>

#include "common/Text.h"
#include "platform/platform.h"
#include "common/Failure.h"

namespace {

// Lower-cases the keyword and turns the bare word into its "require_" form.
void storeKeyword(std::wstring& field, const std::wstring& value, const wchar_t* first,
                  const wchar_t* second) {
    field = value;
    toLowerAscii(field);
    if (field == first || field == second) field = L"require_" + field;
}

}  // namespace

void Properties::setFullPathAndNameOfExe(const std::wstring& path) {
    m_fullPathAndNameOfExe = path;
    size_t slash = path.rfind(platform::pathSeparator);
    if (slash == std::wstring::npos) return;
    m_selfHomePath = path.substr(0, slash);
    const std::wstring binFolder = std::wstring(1, platform::pathSeparator) + L"bin";
    size_t parent = m_selfHomePath.rfind(platform::pathSeparator);
    if (parent != std::wstring::npos && m_selfHomePath.compare(parent, std::wstring::npos, binFolder) == 0)
        m_selfHomePath.erase(parent);
}

void Properties::setCommandLineArgument(const std::wstring& text, std::size_t position) {
    if (m_commandLineArguments.size() < position + 1) m_commandLineArguments.resize(position + 1);
    m_commandLineArguments[position] = text;
}

void Properties::setCustomJavaBundle(const std::wstring& value) {
    storeKeyword(m_customJavaBundle, value, L"sdk", L"jre");
}

void Properties::setCustomBinJvmDir(const std::wstring& value) {
    storeKeyword(m_customBinJvmDir, value, L"client", L"server");
}

void Properties::setCustomJvmPath(const std::wstring& path) {
    if (!keepsSelectionPath(platform::realDisk(), path)) return;
    m_customJvmPath = path;
    platform::normalizeCustomJvmPathCase(m_customJvmPath);
}

void Properties::setCustomJavaHomePath(const std::wstring& path) {
    if (keepsSelectionPath(platform::realDisk(), path)) m_customJavaHomePath = path;
}

void Properties::setErrorDefaultText(const std::wstring& text) {
    m_errorDefaultText = text;
    setDefaultErrorText(text);
}

void Properties::setErrorShowDetail(bool show) {
    m_errorShowDetail = show;
    setShowErrorDetail(show);
}

void Properties::setUserOptionsFile(const std::wstring& path, bool read, const std::wstring& problem) {
    m_userOptionsFile = path;
    m_userOptionsRead = read;
    m_userOptionsProblem = problem;
}

std::wstring Properties::userOptionsFileState() const {
    if (m_userOptionsRead) return L"read";
    return m_userOptionsProblem.empty() ? std::wstring() : L"not used: " + m_userOptionsProblem;
}

bool Properties::isJavaSystemProperty(const std::wstring& text) {
    return !text.empty() && text[0] == L'-';
}

bool Properties::isTrapConsoleCtrl() const {
    return parseBoolean(m_trapConsoleCtrl);
}

bool Properties::isJvmDownloadPage(const std::wstring& url) {
    // A page opened for the user must not be a local file or a program's protocol.
    std::wstring scheme = url.substr(0, 6);
    return toLowerAscii(scheme) == L"https:";
}

std::wstring Properties::getJniMainClass() const {
    std::wstring name = m_mainClass;
    for (wchar_t& c : name)
        if (c == L'.') c = L'/';
    return name;
}

std::vector<std::wstring> Properties::getMainArguments() const {
    std::vector<std::pair<std::int32_t, std::wstring>> leading = m_leadingArguments;
    std::stable_sort(leading.begin(), leading.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::wstring> result;
    for (const auto& argument : leading) result.push_back(argument.second);
    // An empty command-line argument is an argument like any other ('' for a password);
    // only the gaps and empty values of the configured ones are left out.
    for (std::size_t i = 0; i < m_commandLineArguments.size(); ++i)
        if (i < m_commandLineArgumentCount || !m_commandLineArguments[i].empty())
            result.push_back(m_commandLineArguments[i]);
    return result;
}

void Properties::addLeadingArgument(std::int32_t lineNumber, const std::wstring& argument) {
    m_leadingArguments.emplace_back(lineNumber, argument);
}

// Configured arguments follow the command-line ones, placed by their line, so they keep
// file order whatever pass applies them; lines without one leave empty gaps.
void Properties::addMainArgument(std::int32_t lineNumber, const std::wstring& argument) {
    const std::size_t position =
        static_cast<std::size_t>(m_commandLineArgumentCount) + static_cast<std::size_t>(lineNumber);
    setCommandLineArgument(argument, position);
}

void Properties::setSyspropProcessId(const std::wstring& value) {
    if (!parseBoolean(value)) return;
    addJavaSystemProperty(L"-Dprocess.id=" + decimalText(platform::processId()));
}

void Properties::setMemoryCheckLimits(const std::wstring& value) {
    m_memoryCheckLimits = parseBoolean(value);
}
