#include "check/EntryChecks.h"

#include <algorithm>
#include <utility>

#include "check/EntryWarnings.h"
#include "check/Suggestions.h"
#include "common/Messages.h"
#include "launch/VmRefusals.h"
#include "common/Text.h"
#include "launch/HeapSize.h"
#include "launch/LineVerdicts.h"
#include "platform/Paths.h"
#include "platform/ReadOnlyFile.h"
#include "platform/platform.h"
#include "settings/Properties.h"
#include "settings/PropertyKeys.h"

namespace {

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

const wchar_t* kindName(platform::PathKind kind) {
    return kind == platform::PathKind::file ? L"a file" : L"a folder";
}

// A warning whose fix the check knows: the fix's reason joins the message, its lines
// become the lines instead.
EntryWarning withFix(EntryWarning warning, const std::optional<Suggestion>& fix) {
    if (!fix) return warning;
    warning.message += L"; " + fix->message;
    warning.instead = fix->instead;
    return warning;
}

EntryWarning likelyMistake(const Suggestion& fix) { return {WarningKind::likelyMistake, fix.message, fix.instead}; }

// A path that is not there may be written for another system, or as a list of folders.
std::optional<Suggestion> missingPathFix(const std::wstring& key, const std::wstring& value) {
    if (key == L"tovir.classpath.jars.dir")
        if (std::optional<Suggestion> fix = jarsFolderSuggestion(value)) return fix;
    return separatorSuggestion(key, value, false);
}

// A path key's value against what is there: missing, or a file where a folder is
// expected (and the reverse).
void addPathWarning(const std::wstring& key, KeyKind kind, const std::wstring& path, const std::wstring& value,
                    const platform::Disk& disk, std::vector<EntryWarning>& warnings) {
    const platform::PathKind expected = kind == KeyKind::folderPath ? platform::PathKind::folder : platform::PathKind::file;
    const platform::PathKind found = disk.kind(path);
    if (found == expected) return;
    // The launcher keeps a JVM path or Java home only when something is there.
    const bool selection = key == L"tovir.jvm.path" || key == L"tovir.java.home.path";
    if (found == platform::PathKind::none) {
        const std::optional<Suggestion> fix = missingPathFix(key, value);
        // The launcher keeps the line by its own test (on Windows "?" and "*" match any
        // name), the same test that keepsNothing asks.
        if (selection && Properties::keepsSelectionPath(disk, path))
            warnings.push_back(unusable(msg::check::keptAsPattern(path)));
        else if (selection)
            warnings.push_back(withFix(unusable(msg::check::ignoredAsMissing(path)), fix));
        else if (kind == KeyKind::folderPath)
            warnings.push_back(withFix(unusable(msg::check::missingFolder(path)), fix));
        else if (key == L"tovir.splash")
            warnings.push_back(withFix(unusable(msg::check::missingSplash(path)), fix));
        else if (key == L"tovir.main.jar")
            warnings.push_back(withFix(unusable(msg::check::missingJar(path)), fix));
        return;
    }
    if (key == L"tovir.debug.file") return;  // judged below: whether it can be written
    warnings.push_back(
        unusable(msg::check::otherPathKind(path, kindName(found), kindName(expected), key == L"tovir.jvm.path")));
}

void addValueWarnings(const std::wstring& key, const std::wstring& value, const Properties& properties,
                      const platform::Disk& disk, std::vector<EntryWarning>& warnings) {
    const std::optional<KeyTraits> traits = propertyKeyTraits(key);
    if (!traits) return;
    std::wstring lowered = value;
    toLowerAscii(lowered);
    if (traits->kind == KeyKind::boolean && !among(lowered, plainBooleans))
        warnings.push_back(unusable(L"\"" + value + L"\" is read as " + (parseBoolean(value) ? L"true" : L"false") +
                                    L": only its first letter counts (t or y for true)"));
    if (traits->kind == KeyKind::percentage && heap::parsePercent(value) < 0)
        warnings.push_back(unusable(L"\"" + value + L"\" is no number, so no heap size comes of it"));
    if (traits->kind == KeyKind::size && !value.empty() &&
        value.find_first_not_of(L"0123456789") != std::wstring::npos)
        warnings.push_back(unusable(L"\"" + value + L"\" is read as " + decimalText(heap::parseLimit(value)) +
                                    L" KB: a limit is a number of KB, without a unit"));
    if ((traits->kind == KeyKind::filePath || traits->kind == KeyKind::folderPath) && !value.empty()) {
        const bool selection = key == L"tovir.jvm.path" || key == L"tovir.java.home.path";
        addPathWarning(key, traits->kind, selection ? value : inApplication(value, properties), value, disk, warnings);
    }
    if (key == L"tovir.debug.file" && !value.empty()) {
        const std::wstring path = inApplication(value, properties);
        const platform::PathKind kind = disk.kind(path);
        const std::size_t separator = path.find_last_of(L"/\\");
        const std::wstring folder = separator == std::wstring::npos ? std::wstring(L".") : path.substr(0, separator);
        if (kind == platform::PathKind::folder ||
            (kind == platform::PathKind::none && disk.kind(folder) != platform::PathKind::folder))
            warnings.push_back(withFix(unusable(L"the debug file " + path + L" cannot be written, so no records are kept"),
                                       separatorSuggestion(key, value, false)));
    }
    if (key == L"tovir.jvm.download.url" && !value.empty() && !Properties::isJvmDownloadPage(value))
        warnings.push_back(unusable(L"only an https: page is offered, so the launcher ignores this line"));
    if (key == L"tovir.main.class")
        if (std::optional<Suggestion> fix = classSuffixSuggestion(value))
            warnings.push_back({WarningKind::unusableValue, fix->message, fix->instead});
    // "com.x.Main;" or "com.x.Main:", left from a list or a property file of another syntax.
    if (key == L"tovir.main.class" && value.size() > 1 && (value.back() == L';' || value.back() == L':' || value.back() == L','))
        warnings.push_back({WarningKind::unusableValue,
                            L"a class name does not end in \"" + std::wstring(1, value.back()) + L"\"",
                            {L"tovir.main.class=" + value.substr(0, value.size() - 1)}});
}

// "Xmx512m", "XX:+UseG1GC", "Dapp.mode=x": a JVM option that lost its dash.
bool looksLikeOptionWithoutDash(const std::wstring& text) {
    for (const wchar_t* start : {L"Xmx", L"Xms", L"Xss", L"XX:", L"Xlog", L"Xbootclasspath"})
        if (startsWith(text, start)) return true;
    return text.size() > 2 && text[0] == L'D' && text.find(L'=') != std::wstring::npos &&
           text.find_first_of(L" \t") > text.find(L'=');
}

// The reference is named as the .lap writes it: "${ SELF_HOME}" is not "${SELF_HOME}".
EntryWarning unresolved(const std::wstring& reference) {
    const std::wstring written = L"${" + reference + L"}";
    if (startsWith(reference, L"env.")) {
        const std::wstring variable = reference.substr(4);
        return {WarningKind::unresolvedVariable,
                written + L" is empty: the environment variable " + variable + L" is not set or empty", {}};
    }
    std::wstring name = reference;
    trim(name);
    if (name != reference)
        return {WarningKind::unresolvedVariable,
                written + L" is empty: a variable's name has no blanks (${" + name + L"})", {}};
    return {WarningKind::unresolvedVariable, written + L" is empty: no such variable, or nothing to give", {}};
}

// -Dname="a value": no shell takes the quotes away, so they reach the program.
std::optional<Suggestion> quotedPropertySuggestion(const std::wstring& option) {
    const std::size_t equals = option.find(L'=');
    if (!startsWith(option, L"-D") || equals == std::wstring::npos || option.size() < equals + 3) return std::nullopt;
    const wchar_t quote = option[equals + 1];
    if ((quote != L'"' && quote != L'\'') || option.back() != quote) return std::nullopt;
    return Suggestion{L"the quotes are part of the value that the program gets: a line needs none, blanks included",
                      {option.substr(0, equals + 1) + option.substr(equals + 2, option.size() - equals - 3)}};
}

void addOptionWarnings(const PropertiesFile::Outcome& outcome, std::vector<EntryWarning>& warnings) {
    if (std::optional<RefusedOption> refused = findRefusedOption(outcome.resolved))
        warnings.push_back(refusedOptionWarning(*refused));
    if (std::optional<Suggestion> fix = quotedPropertySuggestion(outcome.resolved)) warnings.push_back(likelyMistake(*fix));
    const std::wstring classPath = L"-Djava.class.path=";
    if (!startsWith(outcome.resolved, classPath)) return;
    if (std::optional<Suggestion> fix =
            separatorSuggestion(L"-Djava.class.path", outcome.resolved.substr(classPath.size()), true))
        warnings.push_back(likelyMistake(*fix));
    if (std::optional<Suggestion> fix = emptyClassPathElementSuggestion(outcome.resolved, outcome.emptyReferences))
        warnings.push_back(likelyMistake(*fix));
}

// The entry at which the load failed: the first, in the order the passes take them, that
// was not applied though its pass came. Passes after the selection came only when a
// JVM was chosen.
std::optional<std::size_t> failedEntry(const LoadRecord& record, bool jvmChosen) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < record.passes.size() && i < record.outcomes.size(); ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return record.passes[a] < record.passes[b]; });
    for (std::size_t i : order) {
        if (record.outcomes[i].applied) continue;
        if (record.passes[i] >= PropertiesFile::Pass::customWithLateVariables && !jvmChosen) return std::nullopt;
        return i;
    }
    return std::nullopt;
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

// Each ${...} reference of the written text and what it resolved to, found by laying the
// written text over the resolved one; none where that cannot be told (two references
// side by side, a text that does not fit).
std::vector<std::pair<std::wstring, std::wstring>> referenceValues(const std::wstring& written,
                                                                   const std::wstring& resolved) {
    std::vector<std::wstring> parts;  // literal, reference, literal, ..., literal
    std::size_t begin = 0;
    for (;;) {
        const std::size_t open = written.find(L"${", begin);
        const std::size_t close = open == std::wstring::npos ? open : written.find(L'}', open);
        if (close == std::wstring::npos) {
            parts.push_back(written.substr(begin));
            break;
        }
        parts.push_back(written.substr(begin, open - begin));
        parts.push_back(written.substr(open, close + 1 - open));
        begin = close + 1;
    }
    std::vector<std::pair<std::wstring, std::wstring>> values;
    if (resolved.compare(0, parts[0].size(), parts[0]) != 0) return {};
    std::size_t at = parts[0].size();
    for (std::size_t i = 1; i + 1 < parts.size(); i += 2) {
        const std::wstring& next = parts[i + 1];
        const bool last = i + 2 == parts.size();
        if (next.empty() && !last) return {};
        const std::size_t found = last ? resolved.size() - std::min(next.size(), resolved.size()) : resolved.find(next, at);
        if (found == std::wstring::npos || found < at || resolved.compare(found, next.size(), next) != 0) return {};
        values.emplace_back(parts[i], resolved.substr(at, found - at));
        at = found + next.size();
    }
    return values;
}

// The lines instead keep the entry's ${...} references (${SELF_HOME}) where the check
// made them from the resolved text, so that they work wherever the application goes.
void keepReferences(std::vector<EntryWarning>& warnings, const std::wstring& written, const std::wstring& resolved) {
    std::vector<std::pair<std::wstring, std::wstring>> values = referenceValues(written, resolved);
    std::sort(values.begin(), values.end(),
              [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    for (EntryWarning& warning : warnings)
        for (std::wstring& line : warning.instead)
            for (const auto& [reference, value] : values) {
                if (value.size() < 2) continue;  // too short to stand for the reference
                for (std::size_t at = line.find(value); at != std::wstring::npos; at = line.find(value, at)) {
                    line.replace(at, value.size(), reference);
                    at += reference.size();
                }
            }
}

// What an applied line did: its pass (counted from 1), its effect, its value with the
// variables resolved, and the references that resolved to nothing.
void describeApplied(const PropertiesFile::Outcome& outcome, int pass, EntryReport& report) {
    report.pass = pass + 1;
    report.effect = effectOf(outcome.effect);
    report.resolved = outcome.resolved;
    for (const std::wstring& reference : outcome.emptyReferences) report.warnings.push_back(unresolved(reference));
}

// The user's file is applied after the .lap and never fails the load: a key it may not
// set, or a value a key refuses, is ignored.
void addUserEntryReports(const LoadRecord::User& user, const Properties& properties, const platform::Disk& disk,
                         std::vector<EntryReport>& reports) {
    for (std::size_t i = 0; i < user.entries.size(); ++i) {
        EntryReport report;
        report.file = user.fileName;
        report.line = user.entries[i].getLineNumber();
        report.text = user.entries[i].getLine();
        if (i >= user.outcomes.size() || !user.outcomes[i].applied || i >= user.passes.size()) {
            reports.push_back(report);
            continue;
        }
        const PropertiesFile::Outcome& outcome = user.outcomes[i];
        describeApplied(outcome, static_cast<int>(user.passes[i]), report);
        if (outcome.refused) {
            report.warnings.push_back({WarningKind::ignoredLine,
                                       msg::check::userFileMayNotSet(outcome.name),
                                       {}});
        } else if (!outcome.problem.empty()) {
            report.warnings.push_back(unusable(msg::check::lineIgnored(outcome.problem)));
        } else if (outcome.effect == PropertiesFile::Effect::addsOption) {
            report.value = report.resolved;
            addOptionWarnings(outcome, report.warnings);
        } else if (outcome.effect == PropertiesFile::Effect::setsKey) {
            report.key = outcome.name;
            report.value = outcome.value;
            addValueWarnings(outcome.name, outcome.value, properties, disk, report.warnings);
        } else {
            report.warnings.push_back(ignoredEntryWarning(outcome.name, outcome.value));
        }
        reports.push_back(report);
    }
}

// The launch's verdicts on the lines: which it keeps, which a later line overrides, which
// heap sizes the user's file replaces.
void addLineVerdicts(std::vector<EntryReport>& reports, const platform::Disk& disk) {
    std::vector<ConfiguredLine> lines;
    for (const EntryReport& report : reports) {
        ConfiguredLine line{!report.file.empty(), report.line, report.pass, ConfiguredLine::Effect::nothing,
                            report.key, report.value};
        if (report.effect == EffectKind::setsKey) line.effect = ConfiguredLine::Effect::setsKey;
        if (report.effect == EffectKind::addsOption) line.effect = ConfiguredLine::Effect::addsOption;
        lines.push_back(line);
    }
    const std::vector<LineVerdict> verdicts = judgeLines(lines, disk);
    for (std::size_t i = 0; i < reports.size(); ++i)
        if (const std::optional<std::size_t> winner = verdicts[i].overriddenBy)
            reports[i].warnings.push_back({WarningKind::overridden,
                                           msg::check::overriddenBy(entryPlace(reports[*winner]), reports[i].key),
                                           {}});
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const std::optional<std::size_t> by = verdicts[i].replacedBy;
        if (!by) continue;
        reports[i].warnings.push_back({WarningKind::overridden,
                                       msg::check::replacedBy(reports[*by].value, entryPlace(reports[*by]),
                                                              heapSizeKind(lines[i])),
                                       {}});
        reports[*by].replaces.push_back(entryPlace(reports[i]) + L": " + reports[i].value);
    }
}

}  // namespace

std::wstring entryPlace(const EntryReport& entry) {
    return entry.file.empty() ? L"line " + decimalText(entry.line) : entry.file + L":" + decimalText(entry.line);
}

std::vector<EntryReport> entryReports(const LoadRecord& record, const Properties& properties,
                                     const platform::Disk& disk) {
    std::vector<EntryReport> reports;
    const std::optional<std::size_t> failed = failedEntry(record, properties.getChosenJvm() != nullptr);
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        EntryReport report;
        report.line = record.entries[i].getLineNumber();
        report.text = record.entries[i].getLine();
        if (failed == i) {
            report.pass = static_cast<int>(record.passes[i]) + 1;
            report.failedHere = true;
        }
        // A load that failed leaves the entries of later passes, and the one that failed,
        // unapplied: they did nothing and are judged by nothing.
        const bool applied = i < record.outcomes.size() && record.outcomes[i].applied && i < record.passes.size();
        if (!applied) {
            reports.push_back(report);
            continue;
        }
        const PropertiesFile::Outcome& outcome = record.outcomes[i];
        describeApplied(outcome, static_cast<int>(record.passes[i]), report);
        if (outcome.effect == PropertiesFile::Effect::addsOption) {
            report.value = report.resolved;
            addOptionWarnings(outcome, report.warnings);
        } else if (outcome.effect == PropertiesFile::Effect::setsKey) {
            report.key = outcome.name;
            report.value = outcome.value;
            // A key alone on its line is set to the whole line: its own name is no value
            // to judge or to correct.
            if (report.text.find(L'=') == std::wstring::npos)
                report.warnings.push_back(unusable(msg::check::lineWithoutEquals(outcome.name, outcome.value)));
            else
                addValueWarnings(outcome.name, outcome.value, properties, disk, report.warnings);
        } else if (looksLikeOptionWithoutDash(report.text)) {
            report.warnings.push_back({WarningKind::ignoredLine,
                                       msg::check::optionWithoutDash,
                                       {L"-" + report.text}});
        } else {
            report.warnings.push_back(ignoredEntryWarning(outcome.name, outcome.value));
        }
        keepReferences(report.warnings, report.text, report.resolved);
        reports.push_back(report);
    }
    addUserEntryReports(record.user, properties, disk, reports);
    addLineVerdicts(reports, disk);
    return reports;
}
