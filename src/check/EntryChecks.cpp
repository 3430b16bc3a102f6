#include "check/EntryChecks.h"

#include <algorithm>

#include "check/EntryWarnings.h"
#include "check/RefusedOptions.h"
#include "common/Text.h"
#include "launch/HeapSize.h"
#include "platform/Paths.h"
#include "platform/ReadOnlyFile.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

// Keys that add with every line; any other key keeps only the last value applied.
constexpr const wchar_t* repeatableKeys[] = {
    L"tovir.classpath.jars.dir", L"tovir.library.path.dir", L"tovir.main.argument",
    L"tovir.main.leading.argument", L"tovir.jvm.options.env", L"tovir.sysprop.process.id",
};
constexpr const wchar_t* booleanKeys[] = {
    L"tovir.trap.console.ctrl", L"tovir.error.show.detail", L"tovir.memory.check.limits", L"tovir.sysprop.process.id",
};
constexpr const wchar_t* percentKeys[] = {
    L"tovir.memory.max.available.percent", L"tovir.memory.init.available.percent",
    L"tovir.memory.max.total.percent", L"tovir.memory.init.total.percent",
};
// Words that say what they mean; anything else is read by its first letter alone.
constexpr const wchar_t* plainBooleans[] = {L"true", L"false", L"yes", L"no", L"y", L"n", L"t", L"f"};

template <std::size_t n>
bool among(const std::wstring& text, const wchar_t* const (&words)[n]) {
    return std::any_of(std::begin(words), std::end(words), [&](const wchar_t* word) { return text == word; });
}

EntryWarning unusable(const std::wstring& message) { return {WarningKind::unusableValue, message, {}}; }

// A path as the launcher uses it: relative ones from the application folder.
std::wstring inApplication(const std::wstring& path, const Properties& properties) {
    return platform::isAbsolutePath(path) ? path : properties.getSelfHomePath() + platform::pathSeparator + path;
}

void addValueWarnings(const std::wstring& key, const std::wstring& value, const Properties& properties,
                      std::vector<EntryWarning>& warnings) {
    std::wstring lowered = value;
    toLowerAscii(lowered);
    if (among(key, booleanKeys) && !among(lowered, plainBooleans))
        warnings.push_back(unusable(L"\"" + value + L"\" is read as " + (parseBoolean(value) ? L"true" : L"false") +
                                    L": only its first letter counts (t or y for true)"));
    if (among(key, percentKeys) && heap::parsePercent(value) < 0)
        warnings.push_back(unusable(L"\"" + value + L"\" is no number, so no heap size comes of it"));
    if ((key == L"tovir.jvm.path" || key == L"tovir.java.home.path") && !platform::pathExists(value))
        warnings.push_back(unusable(value + L" does not exist, so this line is ignored"));
    const std::wstring path = value.empty() ? value : inApplication(value, properties);
    if ((key == L"tovir.classpath.jars.dir" || key == L"tovir.library.path.dir") && !value.empty() &&
        platform::pathKind(path) != platform::PathKind::folder)
        warnings.push_back(unusable(L"the folder " + path + L" does not exist"));
    if (key == L"tovir.splash" && !value.empty() && platform::pathKind(path) != platform::PathKind::file)
        warnings.push_back(unusable(L"the splash file " + path + L" does not exist"));
    if (key == L"tovir.debug.file" && !value.empty()) {
        const platform::PathKind kind = platform::pathKind(path);
        const std::size_t separator = path.find_last_of(L"/\\\\");
        const std::wstring folder = separator == std::wstring::npos ? std::wstring(L".") : path.substr(0, separator);
        if (kind == platform::PathKind::folder ||
            (kind == platform::PathKind::none && platform::pathKind(folder) != platform::PathKind::folder))
            warnings.push_back(unusable(L"the debug file " + path + L" cannot be written, so no records are kept"));
    }
}

EntryWarning unresolved(const std::wstring& reference) {
    std::wstring name = reference;
    trim(name);
    if (startsWith(name, L"env.")) {
        const std::wstring variable = name.substr(4);
        return {WarningKind::unresolvedVariable,
                L"${" + name + L"} is empty: the environment variable " + variable + L" is not set or empty", {}};
    }
    return {WarningKind::unresolvedVariable, L"${" + name + L"} is empty: no such variable, or nothing to give", {}};
}

EffectKind effectOf(PropertiesFile::Effect effect) {
    switch (effect) {
    case PropertiesFile::Effect::setsKey:
        return EffectKind::setsKey;
    case PropertiesFile::Effect::addsOption:
        return EffectKind::addsOption;
    case PropertiesFile::Effect::nothing:
        break;
    }
    return EffectKind::nothing;
}

}  // namespace

std::vector<EntryReport> entryReports(const LoadRecord& record, const Properties& properties) {
    std::vector<EntryReport> reports;
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        EntryReport report;
        report.line = record.entries[i].getLineNumber();
        report.text = record.entries[i].getLine();
        // A load that failed leaves the entries of later passes, and the one that failed,
        // unapplied: they did nothing and are judged by nothing.
        const bool applied = i < record.outcomes.size() && record.outcomes[i].applied && i < record.passes.size();
        if (!applied) {
            reports.push_back(report);
            continue;
        }
        const PropertiesFile::Outcome& outcome = record.outcomes[i];
        report.pass = static_cast<int>(record.passes[i]) + 1;
        report.effect = effectOf(outcome.effect);
        report.resolved = outcome.resolved;
        for (const std::wstring& reference : outcome.emptyReferences) report.warnings.push_back(unresolved(reference));
        if (outcome.effect == PropertiesFile::Effect::addsOption) {
            report.value = report.resolved;
            if (std::optional<RefusedOption> refused = findRefusedOption(report.resolved))
                report.warnings.push_back(refusedOptionWarning(*refused));
        } else if (outcome.effect == PropertiesFile::Effect::setsKey) {
            report.key = outcome.name;
            report.value = outcome.value;
            addValueWarnings(outcome.name, outcome.value, properties, report.warnings);
        } else {
            report.warnings.push_back(ignoredEntryWarning(outcome.name, outcome.value));
        }
        reports.push_back(report);
    }
    // A later line that sets the same key wins; in the order the passes applied them.
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const EntryReport& earlier = reports[i];
        if (earlier.effect != EffectKind::setsKey || among(earlier.key, repeatableKeys)) continue;
        const EntryReport* winner = nullptr;
        for (const EntryReport& later : reports) {
            const bool appliedLater = later.pass > earlier.pass || (later.pass == earlier.pass && later.line > earlier.line);
            if (later.effect == EffectKind::setsKey && later.key == earlier.key && appliedLater) winner = &later;
        }
        if (winner)
            reports[i].warnings.push_back({WarningKind::overridden,
                                           L"overridden by line " + std::to_wstring(winner->line) +
                                               L", which sets " + earlier.key + L" later",
                                           {}});
    }
    return reports;
}
