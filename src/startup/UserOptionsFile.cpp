#include "startup/UserOptionsFile.h"

#include "common/Failure.h"
#include "jvmselect/JavaVersion.h"
#include "platform/CacheFiles.h"
#include "platform/Paths.h"
#include "platform/platform.h"
#include "settings/ConfigurationFileName.h"
#include "settings/Properties.h"

namespace {

// Plain literals: the table needs no destructor at exit.
constexpr const wchar_t* userKeys[] = {
    L"tovir.memory.max.available.percent", L"tovir.memory.init.available.percent",
    L"tovir.memory.max.total.percent",     L"tovir.memory.init.total.percent",
    L"tovir.memory.max.upper.limit",       L"tovir.memory.init.upper.limit",
    L"tovir.memory.max.lower.limit",       L"tovir.memory.init.lower.limit",
    L"tovir.jvm.prefer",                   L"tovir.startup.archive",
    L"tovir.debug.file",
};

// A bound the user sets must leave the range no wider than the .lap allows: the
// application knows which Java versions it runs on.
bool withinBounds(const Properties& properties, const std::wstring& version) {
    const std::wstring& minimum = properties.getMinJavaVersion();
    const std::wstring& maximum = properties.getMaxJavaVersion();
    return !version.empty() && (minimum.empty() || compareJavaVersions(version, minimum) >= 0) &&
           (maximum.empty() || compareJavaVersions(maximum, version) >= 0);
}

}  // namespace

std::wstring userOptionsFileName(const std::wstring& executablePath) {
    const std::wstring folder = platform::userConfigurationFolder();
    const std::wstring application = applicationName(executablePath);
    if (folder.empty() || application.empty()) return std::wstring();
    const std::wstring sep(1, platform::pathSeparator);
    return folder + sep + application + sep + application + L".lap";
}

bool userMaySet(const Properties& properties, const std::wstring& name, const std::wstring& value) {
    for (const wchar_t* key : userKeys)
        if (name == key) return true;
    if (name == L"tovir.min.java.version" || name == L"tovir.max.java.version")
        return withinBounds(properties, value);
    return false;
}

UserOptionsRead readUserOptions(const std::wstring& fileName) {
    UserOptionsRead result;
    if (fileName.empty()) return result;
    result.problem = platform::untrustedFileProblem(fileName);
    if (!result.problem.empty() || !platform::fileFacts(fileName).isFile) return result;
    try {
        result.entries = PropertiesFile::readConfiguration(fileName);
        result.read = true;
    } catch (const FailureMessage& message) {
        result.problem = message;
    }
    return result;
}
