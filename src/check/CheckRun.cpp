#include "check/CheckRun.h"

#include <cstdio>
#include <exception>

#include "check/ClassPathSearch.h"
#include "check/EntryChecks.h"
#include "check/RefusedOptions.h"
#include "check/ReportJson.h"
#include "check/ReportText.h"
#include "check/RuntimeClasses.h"
#include "check/Suggestions.h"
#include "common/Guard.h"
#include "jvmselect/JVMCandidate.h"
#include "launch/JVMLauncher.h"
#include "launch/LaunchPlan.h"
#include "launch/StartupArchiveCache.h"
#include "launch/VmCreationWatch.h"
#include "launch/WorkingFolder.h"
#include "platform/ConsoleOutput.h"
#include "platform/Files.h"
#include "platform/JVMLibrary.h"
#include "platform/Paths.h"
#include "platform/ReadOnlyFile.h"
#include "platform/VmOutput.h"
#include "platform/platform.h"
#include "settings/Properties.h"
#include "startup/Startup.h"

namespace {

// How the bytes became characters. A file read as UTF-8 that holds bytes which are not
// UTF-8 (a Latin-1 file) had those read one byte per character: the label says so.
std::wstring encodingName(const LoadRecord& record) {
    std::wstring name = textEncodingName(record.encoding);
    if (record.encoding != TextEncoding::utf8) return name;
    std::string bytes;
    if (platform::readConfigurationFile(record.fileName, bytes) != platform::FileRead::done) return name;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        const std::size_t length = decodeUtf8Sequence(bytes.data(), bytes.size(), i, code);
        if (length == 0) return name + L", with the bytes that are not UTF-8 read one byte per character (ISO 8859-1)";
        i += length;
    }
    return name;
}

JvmCandidateReport candidateReport(const ConsideredJVM& considered) {
    const JVMCandidate& jvm = considered.candidate;
    JvmCandidateReport report;
    // One JVM is one line: every place that listed its home.
    for (const std::wstring& place : jvm.getPlacesFound()) report.source += (report.source.empty() ? L"" : L"; ") + place;
    report.home = jvm.getJavaHomePath();
    report.version = jvm.getVersion();
    report.bundle = jvm.getJavaBundle();
    report.vmType = jvm.getBinJvmDir();
    report.library = jvm.getJvmPath();
    // A folder is no library, whatever its name: it exists, but nothing loads it.
    report.libraryExists = !report.library.empty() && platform::isRegularFile(report.library);
    report.fitsWidth = report.libraryExists && platform::jvmLibraryMismatch(report.library).empty();
    report.rejection = considered.rejection;
    return report;
}

// The chosen JVM among those the selection met, and why it came first.
std::optional<JvmChoice> choiceOf(const SelectionTrace& trace, const JVMCandidate* chosen) {
    if (!chosen) return std::nullopt;
    std::size_t acceptable = 0;
    for (const ConsideredJVM& considered : trace.considered) acceptable += considered.acceptable() ? 1 : 0;
    for (std::size_t i = 0; i < trace.considered.size(); ++i) {
        const ConsideredJVM& considered = trace.considered[i];
        if (!considered.acceptable() || considered.candidate.toString() != chosen->toString()) continue;
        const std::wstring& source = considered.candidate.getFoundAt();
        if (source == L"tovir.jvm.path" || source == L"tovir.java.home.path")
            return JvmChoice{i, L"named by " + source + L", which comes before any search"};
        if (acceptable == 1) return JvmChoice{i, L"the only acceptable JVM"};
        if (!trace.preferredAs.empty())
            return JvmChoice{i, trace.preferredAs + L", preferred to a higher rank by tovir.jvm.prefer=default"};
        return JvmChoice{i, L"the highest rank of the " + std::to_wstring(acceptable) +
                                L" acceptable JVMs: version first, then the bundle and VM type preferences (" +
                                chosen->getComparableVersion() + L")"};
    }
    return std::nullopt;
}

// Why each acceptable JVM but the chosen one came second: the Java the environment
// names, or a lower rank, or an equal one met later (the chosen one is never below
// another unless the environment named it).
void explainPassedOver(CheckReport& report, const SelectionTrace& trace) {
    if (!report.chosen) return;
    const JVMCandidate& chosen = trace.considered[report.chosen->candidate].candidate;
    for (std::size_t i = 0; i < report.candidates.size(); ++i) {
        if (i == report.chosen->candidate || !report.candidates[i].acceptable()) continue;
        const JVMCandidate& other = trace.considered[i].candidate;
        std::wstring& why = report.candidates[i].notChosen;
        if (!trace.preferredAs.empty())
            why = trace.preferredAs + L" comes first with tovir.jvm.prefer=default";
        else if (other.ranksBelow(chosen))
            why = L"a lower rank than the chosen JVM";
        else
            why = L"the same rank as the chosen JVM, which was found first";
    }
}

const wchar_t* roleName(PathObservation::Role role) {
    switch (role) {
    case PathObservation::Role::jarsFolder: return L"jars folder";
    case PathObservation::Role::libraryFolder: return L"library folder";
    case PathObservation::Role::splashFile: return L"splash file";
    case PathObservation::Role::debugFile: return L"debug file";
    case PathObservation::Role::jvmLibrary: return L"the JVM library";
    }
    return L"";
}

const wchar_t* kindName(platform::PathKind kind) {
    switch (kind) {
    case platform::PathKind::file: return L"file";
    case platform::PathKind::folder: return L"folder";
    case platform::PathKind::none: break;
    }
    return L"nothing";
}

PlanReport planReport(const LaunchPlan& plan) {
    PlanReport report;
    report.library = plan.library.empty() ? plan.library : platform::absolutePath(plan.library);
    report.options = plan.options;
    const StartupArchivePlan& archive = plan.startupArchive;
    report.options.insert(report.options.end(), archive.options.begin(), archive.options.end());
    report.startupArchiveState = startupArchiveStateName(archive.state);
    report.startupArchive = describeStartupArchive(archive);
    report.startupArchiveOptions = archive.options;
    report.mainClass = plan.mainClass;
    report.arguments = plan.arguments;
    report.workingFolder = plan.workingFolder;
    report.mainThreadStackSize = plan.mainThreadStackSize.value_or(std::wstring());
    for (const PathObservation& seen : plan.observations)
        report.paths.push_back({roleName(seen.role), seen.path,
                                seen.expected() == PathObservation::Expected::folder ? L"folder" : L"file",
                                kindName(seen.found), seen.fits()});
    return report;
}

void recordFailure(CheckReport& report, const ReportedFailure& failure) {
    report.failure = failure.text;
    report.failureDetail = failure.detail;
}

// The steps of the launch before the VM, on the plan, in the launch's order: nothing to
// run, the library, the options.
void requirePlanRuns(const LaunchPlan& plan) {
    guardedReporting(L"Error while launching program with JVM.", [&] {
        requireLaunchable(plan);
        if (platform::pathKind(plan.library) != platform::PathKind::file) {
            // Nothing loads a folder or a missing file; the load says why in its own words.
            platform::JVMLibrary library(plan.library);
        }
        const std::wstring mismatch = platform::jvmLibraryMismatch(plan.library);
        if (!mismatch.empty()) throw FailureMessage(mismatch);
        guardedReporting(L"Error while setting up JVM init arguments.", [&] {
            if (plan.optionsFailure) throw *plan.optionsFailure;
        });
    });
}

// The launcher's failure for a VM that refuses an option: "Cannot create Java VM.", and
// the VM's words after it where the launcher hears them again (its probe) because the
// VM's own output is not seen with the failure. A VM that ends the process as it
// refuses leaves only its own words on Linux; they are named here all the same.
ReportedFailure refusalFailure(const VmRefusal& refusal) {
    const bool heard = refusal.endsTheProcess || !platform::vmOutputShownWithFailure();
    return guardedReporting(L"Error while launching program with JVM.", [&] {
        return reportedFailure(cannotCreateJavaVm(heard ? refusal.vmWords : std::wstring()));
    });
}

// The main class on no class path entry: the runtime itself may still hold it.
std::optional<ReportedFailure> missingMainClass(const LaunchPlan& plan, const ClassLookup& lookup,
                                                std::wstring& onlyTheVmKnows) {
    if (lookup.found()) return std::nullopt;
    switch (findRuntimeClass(plan.jvm->getJavaHomePath(), plan.mainClass)) {
    case RuntimeClassLookup::found:
        return std::nullopt;
    case RuntimeClassLookup::unknown:
        onlyTheVmKnows = L"the main class is on no class path entry, and the runtime's own class list cannot be "
                         L"read: only the VM can tell whether it loads it (tovir-check --deep)";
        return std::nullopt;
    case RuntimeClassLookup::absent:
        break;
    }
    return reportedFailure(FailureMessage(L"Error occurred while attempting to find Java class " + plan.jniMainClass));
}

// The entry whose value of the key the launch uses: the last that set it.
EntryReport* settingEntry(CheckReport& report, const std::wstring& key) {
    EntryReport* setting = nullptr;
    for (EntryReport& entry : report.entries)
        if (entry.effect == EffectKind::setsKey && entry.key == key &&
            (!setting || entry.pass > setting->pass || (entry.pass == setting->pass && entry.line > setting->line)))
            setting = &entry;
    return setting;
}

void addWarning(CheckReport& report, const std::wstring& key, WarningKind kind, const Suggestion& fix) {
    EntryReport* entry = settingEntry(report, key);
    if (!entry) return;
    for (const EntryWarning& warning : entry->warnings)
        if (warning.message == fix.message) return;
    entry->warnings.push_back({kind, fix.message, fix.instead});
}

// A maximum such as "17" excludes 17.0.x: the JVMs it left out say so.
void suggestWiderMaximum(CheckReport& report, const Properties& properties) {
    for (const JvmCandidateReport& candidate : report.candidates) {
        if (candidate.rejection.kind != RejectionKind::aboveMaximum) continue;
        if (std::optional<Suggestion> fix = maximumVersionSuggestion(properties.getMaxJavaVersion(), candidate.version))
            addWarning(report, L"tovir.max.java.version", WarningKind::likelyMistake, *fix);
    }
}

// "min 8" admits Java 9 and later only: Java 8 numbers itself 1.8.
void suggestJava8Minimum(CheckReport& report, const Properties& properties) {
    if (std::optional<Suggestion> fix = minimumVersionSuggestion(properties.getMinJavaVersion()))
        addWarning(report, L"tovir.min.java.version", WarningKind::likelyMistake, *fix);
}

// A main class that neither the class path nor the runtime holds may be there in a form
// the VM does not load: another case, a folder of a jar, a jar inside a jar.
void suggestMainClass(CheckReport& report, const std::vector<std::wstring>& classPath, const std::wstring& mainClass) {
    std::optional<Suggestion> fix;
    if (std::optional<ClassNearMiss> miss = findClassNearMiss(classPath, mainClass)) {
        fix = miss->kind == ClassNearMiss::Kind::otherCase
                  ? classCaseSuggestion(mainClass, miss->element, miss->className)
                  : classInJarFolderSuggestion(mainClass, miss->element, miss->entry);
    } else if (std::optional<NestedJarClass> nested = findClassInNestedJar(classPath, mainClass)) {
        fix = classInNestedJarSuggestion(mainClass, nested->element, nested->nestedJar);
    }
    if (fix) addWarning(report, L"tovir.main.class", WarningKind::unusableValue, *fix);
}

// --deep: a VM that ends the process while it is created leaves only this way out.
CheckReport* g_deepReport = nullptr;
bool g_deepJson = false;
bool g_keepStaticFailure = false;
platform::StandardOutputToError* g_vmOutputAside = nullptr;

// The launch's own words stand in the outcome (or the plan's, where it already knew them);
// the VM's stand apart: what it printed while it was created, or the exception that a
// later step left pending.
void recordDeepFailure(CheckReport& report, const ReportedFailure& failure, bool keepStaticFailure,
                       const std::wstring& vmMessages) {
    if (!keepStaticFailure) recordFailure(report, failure);
    report.deep->vmMessages = vmMessages;
}

[[noreturn]] void deepCheckFailed(const ReportedFailure& failure) {
    g_vmOutputAside->restore();
    recordDeepFailure(*g_deepReport, failure, g_keepStaticFailure, VmCreationWatch::printedByTheVm());
    printReport(*g_deepReport, g_deepJson);
    platform::exitProcess(launchFailsStatus);
}

void runDeep(CheckReport& report, const Properties& properties, const LaunchPlan& plan, bool json) {
    report.deep = DeepReport{};
    const bool keepStaticFailure = report.failure.has_value();
    // Standard output is the report's: the VM's messages and logs go to standard error.
    platform::StandardOutputToError vmOutputAside;
    g_deepReport = &report;
    g_deepJson = json;
    g_keepStaticFailure = keepStaticFailure;
    g_vmOutputAside = &vmOutputAside;
    // As in the launcher, a launcher whose VM failed is never destroyed: the library
    // must stay while the VM may live.
    auto* launcher = new JVMLauncher(properties, deepCheckFailed);
    try {
        launcher->launch(plan, JVMLauncher::Until::mainFound);
        report.deep->vmCreated = report.deep->mainClassFound = report.deep->mainMethodFound = true;
        report.onlyTheVmKnows.clear();
        delete launcher;
    } catch (const ReportedFailure& failure) {
        report.deep->vmCreated = launcher->vmCreated();
        report.deep->mainClassFound = launcher->mainClassFound();
        report.deep->mainMethodFound = launcher->mainMethodFound();
        recordDeepFailure(report, failure, keepStaticFailure,
                          launcher->vmCreated() ? launcher->pendingException() : VmCreationWatch::printedByTheVm());
        report.onlyTheVmKnows.clear();
    }
}

void evaluate(CheckReport& report, const CheckCommand& command) {
    const std::wstring exe = platform::executablePathAsRun(launcherOf(command.target));
    report.launcher = exe;
    Properties properties;
    LoadRecord record;
    try {
        setStartupFacts(properties, exe, command.arguments);
        loadConfiguration(properties, &record);
    } catch (const ReportedFailure& failure) {
        recordFailure(report, failure);
    }
    // A file that was read but refused (a NUL byte) was read all the same.
    std::string bytes;
    const bool read = record.read || (!record.fileName.empty() &&
                                      platform::readConfigurationFile(record.fileName, bytes) == platform::FileRead::done);
    report.configuration = {record.fileName, read, read ? encodingName(record) : std::wstring()};
    report.entries = entryReports(record, properties);
    for (const ConsideredJVM& considered : record.selection.considered)
        report.candidates.push_back(candidateReport(considered));
    suggestWiderMaximum(report, properties);
    suggestJava8Minimum(report, properties);
    if (report.failure) return;
    report.chosen = choiceOf(record.selection, properties.getChosenJvm());
    explainPassedOver(report, record.selection);

    // The launcher's own plan, and its steps up to the VM.
    LaunchPlan plan;
    try {
        plan = planLaunchOf(properties);
        report.plan = planReport(plan);
        requirePlanRuns(plan);
    } catch (const ReportedFailure& failure) {
        recordFailure(report, failure);
        return;
    }
    // The class is looked for as the VM will: from the folder it runs in.
    enterWorkingFolder(plan);
    const std::vector<std::wstring> classPath = splitClassPath(plan.vmClassPath);
    report.mainClass = findClass(classPath, plan.mainClass);
    const std::optional<ReportedFailure> missing = missingMainClass(plan, *report.mainClass, report.onlyTheVmKnows);
    if (missing) suggestMainClass(report, classPath, plan.mainClass);
    platform::changeDirectory(properties.getSelfHomePath());

    // What the VM would refuse, in the order it meets it: its options, then the class.
    if (std::optional<VmRefusal> refusal = findVmRefusal(plan.options, plan.jvm->getVersion()))
        recordFailure(report, refusalFailure(*refusal));
    else if (missing)
        recordFailure(report, *missing);
    else if (report.onlyTheVmKnows.empty())
        report.onlyTheVmKnows = L"whether the VM accepts every option and finds main in " + plan.mainClass +
                                L" only the VM can tell (tovir-check --deep)";
    if (command.deep) runDeep(report, properties, plan, command.json);
}

}  // namespace

void printReport(const CheckReport& report, bool json) {
    platform::writeText(stdout, json ? renderReportJson(report) : renderReportText(report));
    std::fflush(stdout);
}

std::wstring launcherOf(const std::wstring& target) {
    const std::wstring suffix = L".lap";
    if (target.size() <= suffix.size() || target.compare(target.size() - suffix.size(), suffix.size(), suffix) != 0)
        return target;
    return target.substr(0, target.size() - suffix.size()) + platform::executableSuffix;
}

CheckReport runCheck(const CheckCommand& command) {
    CheckReport report;
    try {
        evaluate(report, command);
    } catch (const std::exception& unexpected) {
        // No failure of the tool itself may leave the user without a report and a status.
        report.failure = L"tovir-check could not finish the check: " + platform::fromUtf8(unexpected.what());
        report.failureDetail = *report.failure;
    } catch (...) {
        report.failure = std::wstring(L"tovir-check could not finish the check.");
        report.failureDetail = *report.failure;
    }
    return report;
}
