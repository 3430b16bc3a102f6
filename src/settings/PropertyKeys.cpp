#include "settings/PropertyKeys.h"

#include "common/Failure.h"
#include "common/Text.h"
#include "settings/Properties.h"

namespace {

using Apply = void (*)(Properties&, std::int32_t lineNumber, const std::wstring&);

struct PropertyKey {
    const wchar_t* name;
    Apply apply;
};

void setWorkingDir(Properties& properties, std::int32_t lineNumber, const std::wstring& value) {
    if (value == L"app")
        properties.setWorkingDir(WorkingDir::app);
    else if (value == L"caller")
        properties.setWorkingDir(WorkingDir::caller);
    else
        throw FailureMessage(L"The value of tovir.working.dir on line " + std::to_wstring(lineNumber) +
                             L" must be app or caller.");
}

// Plain pointers and literals: the table needs no destructor at exit.
constexpr PropertyKey keys[] = {
    {L"tovir.main.class", [](Properties& p, std::int32_t, const std::wstring& v) { p.setMainClass(v); }},
    {L"tovir.java.bundle", [](Properties& p, std::int32_t, const std::wstring& v) { p.setCustomJavaBundle(v); }},
    {L"tovir.bin.jvm.dir", [](Properties& p, std::int32_t, const std::wstring& v) { p.setCustomBinJvmDir(v); }},
    {L"tovir.jvm.path", [](Properties& p, std::int32_t, const std::wstring& v) { p.setCustomJvmPath(v); }},
    {L"tovir.java.home.path",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setCustomJavaHomePath(v); }},
    {L"tovir.min.java.version",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMinJavaVersion(v); }},
    {L"tovir.max.java.version",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMaxJavaVersion(v); }},
    {L"tovir.jvm.search", [](Properties& p, std::int32_t, const std::wstring& v) { p.setJvmSearch(v); }},
    {L"tovir.trap.console.ctrl",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setTrapConsoleCtrl(v); }},
    {L"tovir.classpath.jars.dir",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.addClasspathJarsDir(v); }},
    {L"tovir.debug.file", [](Properties& p, std::int32_t, const std::wstring& v) { p.setDebugFile(v); }},
    {L"tovir.library.path.dir",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.addLibraryPathDir(v); }},
    {L"tovir.main.argument",
     [](Properties& p, std::int32_t line, const std::wstring& v) { p.addMainArgument(line, v); }},
    {L"tovir.sysprop.process.id",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setSyspropProcessId(v); }},
    {L"tovir.splash", [](Properties& p, std::int32_t, const std::wstring& v) { p.setSplashFile(v); }},
    {L"tovir.memory.check.limits",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryCheckLimits(v); }},
    {L"tovir.memory.max.available.percent",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryMaxAvailablePercent(v); }},
    {L"tovir.memory.init.available.percent",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryInitAvailablePercent(v); }},
    {L"tovir.memory.max.total.percent",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryMaxTotalPercent(v); }},
    {L"tovir.memory.init.total.percent",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryInitTotalPercent(v); }},
    {L"tovir.memory.max.upper.limit",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryMaxUpperLimit(v); }},
    {L"tovir.memory.init.upper.limit",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryInitUpperLimit(v); }},
    {L"tovir.memory.max.lower.limit",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryMaxLowerLimit(v); }},
    {L"tovir.memory.init.lower.limit",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setMemoryInitLowerLimit(v); }},
    {L"tovir.error.default.text",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setErrorDefaultText(v); }},
    {L"tovir.working.dir", setWorkingDir},
    {L"tovir.main.leading.argument",
     [](Properties& p, std::int32_t line, const std::wstring& v) { p.addLeadingArgument(line, v); }},
    {L"tovir.jvm.options.env",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.addJvmOptionsEnvironment(v); }},
    {L"tovir.error.show.detail",
     [](Properties& p, std::int32_t, const std::wstring& v) { p.setErrorShowDetail(parseBoolean(v)); }},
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

std::vector<std::wstring> propertyKeyNames() {
    std::vector<std::wstring> names;
    for (const PropertyKey& key : keys) names.emplace_back(key.name);
    return names;
}
