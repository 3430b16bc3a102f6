#include "settings/PropertyKeys.h"

#include "common/Failure.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "settings/Properties.h"

namespace {

using Apply = void (*)(Properties&, std::int32_t lineNumber, const std::wstring&);

struct PropertyKey {
    const wchar_t* name;
    KeyKind kind;
    bool repeatable;  // every line adds; otherwise the last line applied wins
    Apply apply;
};

void setWorkingDir(Properties& properties, std::int32_t lineNumber, const std::wstring& value) {
    if (value == L"app")
        properties.setWorkingDir(WorkingDir::app);
    else if (value == L"caller")
        properties.setWorkingDir(WorkingDir::caller);
    else
        throw FailureMessage(msg::workingDirMustBe(decimalText(lineNumber)));
}

void setStartupArchive(Properties& properties, std::int32_t lineNumber, const std::wstring& value) {
    if (value != L"off" && value != L"on")
        throw FailureMessage(msg::startupArchiveMustBe(decimalText(lineNumber)));
    properties.setStartupArchive(value == L"on");
}

void setUserOptions(Properties& properties, std::int32_t lineNumber, const std::wstring& value) {
    if (value != L"off" && value != L"on")
        throw FailureMessage(msg::userOptionsMustBe(decimalText(lineNumber)));
    properties.setUserOptions(value == L"on");
}

// java takes the main class from the jar's manifest; with a second one configured, either
// choice would be a guess.
void requireOneMain(const Properties& properties) {
    if (properties.getMainClass().empty() || properties.getMainJar().empty()) return;
    throw FailureMessage(
        msg::mainClassAndJar(decimalText(properties.getMainClassLine()), decimalText(properties.getMainJarLine())));
}

void setMainClass(Properties& properties, std::int32_t lineNumber, const std::wstring& value) {
    properties.setMainClass(value);
    properties.setMainClassLine(lineNumber);
    requireOneMain(properties);
}

void setMainJar(Properties& properties, std::int32_t lineNumber, const std::wstring& value) {
    properties.setMainJar(value, lineNumber);
    requireOneMain(properties);
}

// Plain pointers and literals: the table needs no destructor at exit.
constexpr PropertyKey keys[] = {
    {L"tovir.main.class", KeyKind::text, false, setMainClass},
    {L"tovir.java.bundle", KeyKind::text, false, [](Properties& p, std::int32_t, const std::wstring& v) { p.setCustomJavaBundle(v); }},
    {L"tovir.bin.jvm.dir", KeyKind::text, false, [](Properties& p, std::int32_t, const std::wstring& v) { p.setCustomBinJvmDir(v); }},
    {L"tovir.jvm.path", KeyKind::filePath, false, [](Properties& p, std::int32_t, const std::wstring& v) { p.setCustomJvmPath(v); }},
    {L"tovir.java.home.path", KeyKind::folderPath, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setCustomJavaHomePath(v); }},
    {L"tovir.min.java.version", KeyKind::text, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMinJavaVersion(v); }},
    {L"tovir.max.java.version", KeyKind::text, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMaxJavaVersion(v); }},
    {L"tovir.jvm.search", KeyKind::text, false, [](Properties& p, std::int32_t, const std::wstring& v) { p.setJvmSearch(v); }},
    {L"tovir.jvm.prefer", KeyKind::text, false, [](Properties& p, std::int32_t, const std::wstring& v) { p.setJvmPrefer(v); }},
    {L"tovir.jvm.prerelease", KeyKind::text, false, [](Properties& p, std::int32_t, const std::wstring& v) { p.setJvmPrerelease(v); }},
    {L"tovir.trap.console.ctrl", KeyKind::boolean, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setTrapConsoleCtrl(v); }},
    {L"tovir.classpath.jars.dir", KeyKind::folderPath, true,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.addClasspathJarsDir(v); }},
    {L"tovir.debug.file", KeyKind::filePath, false, [](Properties& p, std::int32_t, const std::wstring& v) { p.setDebugFile(v); }},
    {L"tovir.library.path.dir", KeyKind::folderPath, true,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.addLibraryPathDir(v); }},
    {L"tovir.main.argument", KeyKind::text, true,
     [](Properties& p, std::int32_t line, const std::wstring& v) { p.addMainArgument(line, v); }},
    {L"tovir.sysprop.process.id", KeyKind::boolean, true,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setSyspropProcessId(v); }},
    {L"tovir.splash", KeyKind::filePath, false, [](Properties& p, std::int32_t, const std::wstring& v) { p.setSplashFile(v); }},
    {L"tovir.memory.check.limits", KeyKind::boolean, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryCheckLimits(v); }},
    {L"tovir.memory.max.available.percent", KeyKind::percentage, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryMaxAvailablePercent(v); }},
    {L"tovir.memory.init.available.percent", KeyKind::percentage, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryInitAvailablePercent(v); }},
    {L"tovir.memory.max.total.percent", KeyKind::percentage, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryMaxTotalPercent(v); }},
    {L"tovir.memory.init.total.percent", KeyKind::percentage, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryInitTotalPercent(v); }},
    {L"tovir.memory.max.upper.limit", KeyKind::size, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryMaxUpperLimit(v); }},
    {L"tovir.memory.init.upper.limit", KeyKind::size, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryInitUpperLimit(v); }},
    {L"tovir.memory.max.lower.limit", KeyKind::size, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryMaxLowerLimit(v); }},
    {L"tovir.memory.init.lower.limit", KeyKind::size, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryInitLowerLimit(v); }},
    {L"tovir.error.default.text", KeyKind::text, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setErrorDefaultText(v); }},
    {L"tovir.working.dir", KeyKind::text, false, setWorkingDir},
    {L"tovir.main.leading.argument", KeyKind::text, true,
     [](Properties& p, std::int32_t line, const std::wstring& v) { p.addLeadingArgument(line, v); }},
    {L"tovir.jvm.options.env", KeyKind::text, true,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.addJvmOptionsEnvironment(v); }},
    {L"tovir.error.show.detail", KeyKind::boolean, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setErrorShowDetail(parseBoolean(v)); }},
    {L"tovir.startup.archive", KeyKind::text, false, setStartupArchive},
    {L"tovir.user.options", KeyKind::text, false, setUserOptions},
    {L"tovir.main.jar", KeyKind::filePath, false, setMainJar},
    {L"tovir.jvm.download.url", KeyKind::text, false,
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setJvmDownloadUrl(v); }},
};

}  // namespace

bool applyPropertyKey(Properties& properties, std::int32_t lineNumber, const std::wstring& name,
                      const std::wstring& value) {
    for (const PropertyKey& key : keys) {
        if (name != key.name) continue;
        key.apply(properties, lineNumber, value);
        return true;
    }
    return false;
}

std::optional<KeyTraits> propertyKeyTraits(const std::wstring& name) {
    for (const PropertyKey& key : keys)
        if (name == key.name) return KeyTraits{key.kind, key.repeatable};
    return std::nullopt;
}

std::vector<std::wstring> propertyKeyNames() {
    std::vector<std::wstring> names;
    for (const PropertyKey& key : keys) names.emplace_back(key.name);
    return names;
}
