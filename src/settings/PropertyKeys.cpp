#include "settings/PropertyKeys.h"

#include "common/Text.h"
#include "config/PropertyFileEntry.h"
#include "settings/Properties.h"

namespace {

using Apply = void (*)(Properties&, PropertyFileEntry&, const std::wstring&);

struct PropertyKey {
    const wchar_t* name;
    Apply apply;
};

// Plain pointers and literals: the table needs no destructor at exit.
constexpr PropertyKey keys[] = {
    {L"tovir.main.class", [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMainClass(v); }},
    {L"tovir.java.bundle", [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setCustomJavaBundle(v); }},
    {L"tovir.bin.jvm.dir", [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setCustomBinJvmDir(v); }},
    {L"tovir.jvm.path", [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setCustomJvmPath(v); }},
    {L"tovir.java.home.path",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setCustomJavaHomePath(v); }},
    {L"tovir.min.java.version",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMinJavaVersion(v); }},
    {L"tovir.max.java.version",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMaxJavaVersion(v); }},
    {L"tovir.trap.console.ctrl",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setTrapConsoleCtrl(v); }},
    {L"tovir.classpath.jars.dir",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.addClasspathJarsDir(v); }},
    {L"tovir.debug.file", [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setDebugFile(v); }},
    {L"tovir.library.path.dir",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.addLibraryPathDir(v); }},
    {L"tovir.main.argument",
     [](Properties& p, PropertyFileEntry& e, const std::wstring& v) {
         e.setMainArgument(v);
         p.addMainArgument(e);
     }},
    {L"tovir.sysprop.process.id",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setSyspropProcessId(v); }},
    {L"tovir.splash", [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setSplashFile(v); }},
    {L"tovir.memory.check.limits",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMemoryCheckLimits(v); }},
    {L"tovir.memory.max.available.percent",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMemoryMaxAvailablePercent(v); }},
    {L"tovir.memory.init.available.percent",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMemoryInitAvailablePercent(v); }},
    {L"tovir.memory.max.total.percent",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMemoryMaxTotalPercent(v); }},
    {L"tovir.memory.init.total.percent",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMemoryInitTotalPercent(v); }},
    {L"tovir.memory.max.upper.limit",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMemoryMaxUpperLimit(v); }},
    {L"tovir.memory.init.upper.limit",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMemoryInitUpperLimit(v); }},
    {L"tovir.memory.max.lower.limit",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMemoryMaxLowerLimit(v); }},
    {L"tovir.memory.init.lower.limit",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setMemoryInitLowerLimit(v); }},
    {L"tovir.error.default.text",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setErrorDefaultText(v); }},
    {L"tovir.error.show.detail",
     [](Properties& p, PropertyFileEntry&, const std::wstring& v) { p.setErrorShowDetail(parseBoolean(v)); }},
};

}  // namespace

bool applyPropertyKey(Properties& properties, PropertyFileEntry& entry, const std::wstring& name,
                      const std::wstring& value) {
    for (const PropertyKey& key : keys) {
        if (name != key.name) continue;
        key.apply(properties, entry, value);
        return true;
    }
    return false;
}

std::vector<std::wstring> propertyKeyNames() {
    std::vector<std::wstring> names;
    for (const PropertyKey& key : keys) names.emplace_back(key.name);
    return names;
}

// Configured arguments follow the command-line ones, placed by their line, so they keep
// file order whatever pass applies them; lines without one leave empty gaps.
void Properties::addMainArgument(const PropertyFileEntry& entry) {
    const std::size_t position =
        static_cast<std::size_t>(m_commandLineArgumentCount) + static_cast<std::size_t>(entry.getLineNumber());
    setCommandLineArgument(entry.getMainArgument(), position);
}
