#include "check/EnvironmentWarnings.h"

#include <algorithm>

#include "common/Messages.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/InstallationSources.h"
#include "platform/ReadOnlyFile.h"

namespace {

// The options the java command would take from the variable, blank-separated; none
// where quotes make the split a guess.
std::vector<std::wstring> optionsAsLines(const std::wstring& value) {
    std::vector<std::wstring> lines;
    if (value.find_first_of(L"\"'") != std::wstring::npos) return lines;
    for (std::size_t begin = value.find_first_not_of(L" \t\r\n"); begin != std::wstring::npos;) {
        const std::size_t end = std::min(value.find_first_of(L" \t\r\n", begin), value.size());
        lines.push_back(value.substr(begin, end - begin));
        begin = value.find_first_not_of(L" \t\r\n", end);
    }
    return lines;
}

void warnOfJdkJavaOptions(std::vector<EntryWarning>& warnings) {
    const std::wstring value = platform::environmentVariable(L"JDK_JAVA_OPTIONS");
    if (value.find_first_not_of(L" \t\r\n") == std::wstring::npos) return;
    warnings.push_back({WarningKind::likelyMistake,
                        msg::check::jdkJavaOptionsSet(value),
                        optionsAsLines(value)});
}

// Why the folder is no Java home, as the search finds homes; empty when it is one.
std::wstring whyNoHome(const std::wstring& home, const platform::Disk& disk) {
    switch (disk.kind(home)) {
    case platform::PathKind::none: return msg::check::homeMissing;
    case platform::PathKind::file: return msg::check::homeIsAFile;
    case platform::PathKind::folder: break;
    }
    if (!platform::describeHome(home).version.empty()) return std::wstring();
    return msg::check::homeWithoutJvm;
}

void warnOfHomeVariable(const wchar_t* variable, const platform::Disk& disk, std::vector<EntryWarning>& warnings) {
    const std::wstring home = platform::homeOfVariableValue(platform::environmentVariable(variable));
    if (home.empty()) return;
    const std::wstring why = whyNoHome(home, disk);
    if (why.empty()) return;
    warnings.push_back({WarningKind::likelyMistake,
                        msg::check::homeVariablePassedOver(variable, home, why),
                        {}});
}

}  // namespace

std::vector<EntryWarning> environmentWarnings(const platform::Disk& disk) {
    std::vector<EntryWarning> warnings;
    warnOfJdkJavaOptions(warnings);
    warnOfHomeVariable(L"JAVA_HOME", disk, warnings);
    warnOfHomeVariable(L"JDK_HOME", disk, warnings);
    return warnings;
}
