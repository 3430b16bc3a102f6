#include "settings/ConfigurationFileName.h"

#include "common/Text.h"

std::wstring configurationFileName(const std::wstring& executablePath) {
    const size_t dot = executablePath.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0 && toUpperAscii(executablePath.substr(dot)) == L".EXE")
        return executablePath.substr(0, dot) + L".lap";
    return executablePath + L".lap";
}
