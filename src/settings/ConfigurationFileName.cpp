#include "settings/ConfigurationFileName.h"

#include "common/Text.h"
#include "platform/Paths.h"

std::wstring configurationFileName(const std::wstring& executablePath) {
    const size_t dot = executablePath.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0 && toUpperAscii(executablePath.substr(dot)) == L".EXE")
        return executablePath.substr(0, dot) + L".lap";
    return executablePath + L".lap";
}

std::wstring applicationName(const std::wstring& executablePath) {
    std::wstring name = executablePath.substr(executablePath.find_last_of(L"\\/") + 1);
    const std::wstring suffix = platform::executableSuffix;
    std::wstring end = name.size() > suffix.size() ? name.substr(name.size() - suffix.size()) : std::wstring();
    if (!suffix.empty() && toLowerAscii(end) == suffix) name.resize(name.size() - suffix.size());
    return name;
}
