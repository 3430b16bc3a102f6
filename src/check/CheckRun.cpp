#include "check/CheckRun.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

#include "check/CheckMain.h"
#include "check/ClassPathSearch.h"
#include "check/EntryChecks.h"
#include "check/EnvironmentWarnings.h"
#include "check/JvmLibraryFile.h"
#include "common/Messages.h"
#include "launch/VmRefusals.h"
#include "check/ReportJson.h"
#include "check/ReportText.h"
#include "launch/RuntimeClasses.h"
#include "check/Suggestions.h"
#include "common/Guard.h"
#include "common/Text.h"
#include "launch/VmClassPath.h"
#include "jvmselect/JVMCandidate.h"
#include "launch/JVMLauncher.h"
#include "launch/LaunchPlan.h"
#include "launch/PlanVerdicts.h"
#include "launch/StartupArchiveCache.h"
#include "launch/VmCreationWatch.h"
#include "launch/WorkingFolder.h"
#include "platform/ConsoleOutput.h"
#include "platform/Disk.h"
#include "platform/Environment.h"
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
        if (length == 0) return name + msg::check::notUtf8Bytes;
        i += length;
    }
    return name;
}

JvmCandidateReport candidateReport(const ConsideredJVM& considered, const platform::Disk& disk) {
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
    report.libraryExists = !report.library.empty() && disk.isRegularFile(report.library);
    report.fitsWidth = report.libraryExists && disk.libraryMismatch(report.library).empty();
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
            return JvmChoice{i, msg::check::namedBySetting(source)};
        if (acceptable == 1) return JvmChoice{i, msg::check::onlyAcceptableJvm};
        if (!trace.preferredAs.empty())
            return JvmChoice{i, msg::check::preferredToHigherRank(trace.preferredAs)};
        return JvmChoice{i, msg::check::highestRank(decimalText(acceptable), chosen->getComparableVersion())};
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
            why = msg::check::comesFirstByDefault(trace.preferredAs);
        else if (other.ranksBelow(chosen))
            why = msg::check::lowerRank;
        else
            why = msg::check::sameRankFoundFirst;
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
    report.options.insert(report.options.begin(), archive.frontOptions.begin(), archive.frontOptions.end());
    report.options.insert(report.options.end(), archive.options.begin(), archive.options.end());
    report.startupArchiveState = startupArchiveStateName(archive.state);
    report.startupArchive = describeStartupArchive(archive);
    report.startupArchiveOptions = archive.frontOptions;
    report.startupArchiveOptions.insert(report.startupArchiveOptions.end(), archive.options.begin(),
                                        archive.options.end());
    report.mainClass = plan.mainClass;
    if (!plan.mainJar.configured.empty()) {
        report.mainJar = plan.mainJar.opened;
        const JarManifest& manifest = plan.mainJar.manifest;
        const std::wstring classPath = decodeText(manifest.classPath.data(), manifest.classPath.size(), TextEncoding::utf8);
        const std::pair<const wchar_t*, std::optional<std::wstring>> given[] = {
            {L"Main-Class", manifest.mainClass},
            {L"Class-Path", classPath.empty() ? std::nullopt : std::optional<std::wstring>(classPath)},
            {L"Launcher-Agent-Class", manifest.launcherAgentClass},
            {L"Add-Exports", manifest.addExports},
            {L"Add-Opens", manifest.addOpens},
            {L"Enable-Native-Access", manifest.enableNativeAccess},
            {L"SplashScreen-Image", manifest.splashScreenImage},
        };
        for (const auto& [name, value] : given)
            if (value) report.manifest.push_back(std::wstring(name) + L": " + *value);
    }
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

// The line that caused the failure, for its located error; none leaves the file alone.
void locateFailure(CheckReport& report, const EntryReport* entry) {
    if (entry) report.failureEntry = static_cast<std::size_t>(entry - report.entries.data());
    else report.failureEntry.reset();
}

// A failure with nothing of its own any more: the VM's word outweighed it.
void clearFailure(CheckReport& report) {
    report.failure.reset();
    report.failureDetail.clear();
    report.failureReason.clear();
    report.failureEntry.reset();
}

// A VM that ends the process itself as it refuses to start: where the launcher then says
// nothing, the check says so and gives the VM's words instead of the launcher's.
void recordVmEnd(CheckReport& report, const ReportedFailure& launchersFailure, const std::wstring& vmWords,
                 const std::wstring& why, bool launcherSilent) {
    report.failureReason = why;
    if (!launcherSilent) {
        recordFailure(report, launchersFailure);
        return;
    }
    report.failure = msg::vmEndsTheLaunch(vmWords);
    report.failureDetail = vmWords;
    report.endedBy = LaunchEnd::vm;
}

// The line that gave the refused option says why, as a located warning; a line the
// check already warned about as refused keeps its own words. The failure is located there.
void warnOfRefusal(CheckReport& report, const VmRefusal& refusal, const std::wstring& why) {
    EntryReport* line = nullptr;
    for (EntryReport& entry : report.entries)
        if (entry.effect == EffectKind::addsOption && startsWith(entry.value, refusal.option)) line = &entry;
    locateFailure(report, line);
    if (!line) return;
    for (const EntryWarning& warning : line->warnings)
        if (warning.kind == WarningKind::refusedOption) return;
    line->warnings.push_back({WarningKind::refusedOption, why, {}});
}

void recordRefusal(CheckReport& report, const PlanVerdicts& verdicts) {
    const VmRefusal& refusal = *verdicts.refusal;
    const std::wstring why = msg::check::vmRefuses(refusal.option, refusal.reason);
    warnOfRefusal(report, refusal, why);
    if (refusal.endsTheProcess) {
        recordVmEnd(report, *verdicts.refusalFailure, refusal.vmWords, why, verdicts.vmEndsSilently);
        return;
    }
    recordFailure(report, *verdicts.refusalFailure);
    report.failureReason = why;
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
void suggestMainClass(CheckReport& report, const std::vector<ClassPathElement>& classPath,
                      const std::wstring& mainClass, int feature) {
    std::optional<Suggestion> fix;
    if (std::optional<ClassNearMiss> miss = findClassNearMiss(classPath, mainClass)) {
        fix = miss->kind == ClassNearMiss::Kind::otherCase
                  ? classCaseSuggestion(mainClass, miss->element, miss->className)
                  : classInJarFolderSuggestion(mainClass, miss->element, miss->entry);
    } else if (std::optional<NestedJarClass> nested = findClassInNestedJar(classPath, mainClass)) {
        fix = classInNestedJarSuggestion(mainClass, nested->element, nested->nestedJar);
    }
    // "Outer.Inner": the VM names a nested class Outer$Inner.
    for (std::size_t dot = mainClass.rfind(L'.'); !fix && dot != std::wstring::npos && dot > 0;
         dot = mainClass.rfind(L'.', dot - 1)) {
        std::wstring nested = mainClass;
        for (std::size_t at = dot; at != std::wstring::npos && at < nested.size(); at = nested.find(L'.', at + 1))
            nested[at] = L'$';
        if (findClass(classPath, nested, feature).found())
            fix = Suggestion{msg::check::nestedClassWithDollar, {L"tovir.main.class=" + nested}};
    }
    if (fix) addWarning(report, L"tovir.main.class", WarningKind::unusableValue, *fix);
}

// The same main class in two elements: the first wins, and the other is most likely an
// older copy.
void warnOfSecondMainClass(CheckReport& report, const MainClassVerdict& verdict) {
    if (!verdict.secondCopy.found()) return;
    addWarning(report, L"tovir.main.class", WarningKind::likelyMistake,
               Suggestion{msg::check::secondCopy(verdict.lookup.className, verdict.lookup.searched.back().element,
                                                 verdict.secondCopy.searched.back().element),
                          {}});
}

// A heap size of the user's that the heap the launcher computes (tovir.memory.*) comes
// after: the VM takes the last, so the user's line does nothing.
void warnOfBeatenHeapOptions(CheckReport& report, const LaunchPlan& plan) {
    const auto computed = plan.options.begin() + static_cast<std::ptrdiff_t>(plan.heap.optionsAt);
    for (auto option = computed; option != computed + static_cast<std::ptrdiff_t>(plan.heap.optionCount); ++option)
        for (EntryReport& entry : report.entries)
            if (entry.effect == EffectKind::addsOption && startsWith(entry.value, option->substr(0, 4)))
                entry.warnings.push_back({WarningKind::overridden, msg::check::beatenHeapOption(*option), {}});
}

// The entry that gives the class path: the last class-path option, else the last jars folder.
EntryReport* classPathEntry(CheckReport& report) {
    EntryReport* option = nullptr;
    for (EntryReport& entry : report.entries)
        if (entry.effect == EffectKind::addsOption && startsWith(entry.value, L"-Djava.class.path=")) option = &entry;
    return option ? option : settingEntry(report, L"tovir.classpath.jars.dir");
}

// A jar that a manifest names and that is not there: the VM passes over it in silence.
void warnOfMissingManifestJars(CheckReport& report, const std::vector<ClassPathElement>& classPath) {
    EntryReport* entry = classPathEntry(report);
    if (!entry) return;
    for (const ClassPathElement& element : classPath)
        if (!element.namedBy.empty() && element.kind != ElementKind::jar && element.kind != ElementKind::folder)
            entry->warnings.push_back(
                {WarningKind::likelyMistake,
                 msg::check::manifestNames(element.namedBy, element.path, element.kind == ElementKind::missing),
                 {}});
}

// --deep: the one report, printed once by whichever way the deep check ends. The VM
// may end the process while it is created (abort hook) or as Java code asks (exit hook,
// on the VM's thread), and the time limit may run out while the VM still works: each
// prints the report and ends the process here.
struct DeepRun {
    CheckReport* report = nullptr;
    bool json = false;
    bool keepStaticFailure = false;
    unsigned timeLimitSeconds = 0;
    platform::StandardOutputToError* vmOutputAside = nullptr;
    const JVMLauncher* launcher = nullptr;
    std::atomic<bool> ending{false};
};
DeepRun g_deep;

void recordProgress(DeepReport& deep, const JVMLauncher& launcher) {
    deep.vmCreated = launcher.vmCreated();
    deep.mainClassFound = launcher.mainClassFound();
    deep.mainMethodFound = launcher.mainMethodFound();
}

// Where the launch was when it was cut short.
std::wstring stepOf(const DeepReport& deep) {
    if (!deep.vmCreated) return msg::check::whileVmCreated;
    if (!deep.mainClassFound) return msg::check::asMainClassInitialised;
    return msg::check::asMainLookedUp;
}

// What the launch was still doing when the time limit came.
std::wstring stillWorkingAt(const DeepReport& deep) {
    if (!deep.vmCreated) return msg::check::vmStillCreated;
    if (!deep.mainClassFound) return msg::check::mainClassStillInitialised;
    return msg::check::mainStillLookedUp;
}

[[noreturn]] void endDeepCheck(int status) {
    g_deep.vmOutputAside->restore();
    platform::exitProcess(printReportStatus(*g_deep.report, g_deep.json, status));
}

// Another way out is already printing the report and ends the process.
[[noreturn]] void waitForTheEnd() {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// The launch's own words stand in the outcome (or the plan's, where it already knew them);
// the VM's stand apart: what it printed while it was created, or the exception that a
// later step left pending.
void recordDeepFailure(CheckReport& report, const ReportedFailure& failure, bool keepStaticFailure,
                       const std::wstring& vmMessages) {
    if (!keepStaticFailure) recordFailure(report, failure);
    report.deep->vmMessages = vmMessages;
}

// The VM ends the process as it refuses to start. The watch's failure carries the VM's
// words; which launcher is checked decides whether its failure does.
[[noreturn]] void deepCheckFailed(const ReportedFailure&) {
    if (g_deep.ending.exchange(true)) waitForTheEnd();
    CheckReport& report = *g_deep.report;
    const std::wstring vmWords = VmCreationWatch::printedForTheLaunch();
    if (!g_deep.keepStaticFailure)
        recordVmEnd(report, cannotCreateFailure(report.launcher, vmWords), vmWords, {},
                    platform::vmEndLeavesLauncherSilent());
    report.deep->vmMessages = VmCreationWatch::printedByTheVm();
    report.onlyTheVmKnows.clear();
    endDeepCheck(launchFailsStatus);
}

// Java code asks the VM to end the process (System.exit) before main is found: the
// launch ends there too, with that status and without a word of the launcher.
void javaCodeEnds(int status) {
    if (g_deep.ending.exchange(true)) waitForTheEnd();
    CheckReport& report = *g_deep.report;
    DeepReport& deep = *report.deep;
    recordProgress(deep, *g_deep.launcher);
    deep.javaExitStatus = status;
    deep.cutShort = msg::check::javaCodeEnds(decimalText(status), stepOf(deep));
    report.onlyTheVmKnows.clear();
    clearFailure(report);
    if (status != 0) {
        report.failure = deep.cutShort;
        report.endedBy = LaunchEnd::javaCode;
        // The main class's static initialisers ran it.
        locateFailure(report, settingEntry(report, L"tovir.main.class"));
    }
    endDeepCheck(status == 0 ? launchGoesAheadStatus : launchFailsStatus);
}

// The time limit came before the VM was created and main found.
[[noreturn]] void deepCheckTimedOut() {
    if (g_deep.ending.exchange(true)) waitForTheEnd();
    CheckReport& report = *g_deep.report;
    DeepReport& deep = *report.deep;
    recordProgress(deep, *g_deep.launcher);
    deep.timedOut = true;
    deep.cutShort = msg::check::deepEndedAfter(decimalText(g_deep.timeLimitSeconds), stillWorkingAt(deep));
    deep.vmMessages = VmCreationWatch::printedByTheVm();
    report.onlyTheVmKnows.clear();
    clearFailure(report);
    report.failure = msg::check::mainNotReachedWithin(decimalText(g_deep.timeLimitSeconds), stillWorkingAt(deep));
    report.endedBy = LaunchEnd::timeLimit;
    endDeepCheck(launchFailsStatus);
}

void runDeep(CheckReport& report, const LaunchPlan& plan, const CheckCommand& command) {
    report.deep = DeepReport{};
    // Standard output is the report's: the VM's messages and logs go to standard error.
    platform::StandardOutputToError vmOutputAside;
    // As in the launcher, a launcher whose VM failed is never destroyed: the library
    // must stay while the VM may live.
    auto* launcher = new JVMLauncher(deepCheckFailed);
    g_deep.report = &report;
    g_deep.json = command.json;
    g_deep.keepStaticFailure = report.failure.has_value();
    g_deep.timeLimitSeconds = command.deepTimeoutSeconds;
    g_deep.vmOutputAside = &vmOutputAside;
    g_deep.launcher = launcher;
    VmCreationWatch::listenForJavaExit(javaCodeEnds);

    // The VM works on a thread of its own, so that this one can keep the time limit: a
    // static initialiser may never end.
    struct Outcome {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
        std::optional<ReportedFailure> failure;
    };
    auto* outcome = new Outcome;  // the thread may outlive this function, never the process
    std::thread([launcher, &plan, outcome] {
        std::optional<ReportedFailure> failure;
        try {
            launcher->launch(plan, JVMLauncher::Until::mainFound);
        } catch (const ReportedFailure& thrown) {
            failure = thrown;
        }
        const std::lock_guard<std::mutex> hold(outcome->lock);
        outcome->failure = failure;
        outcome->done = true;
        outcome->ended.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(outcome->lock);
    if (!outcome->ended.wait_for(hold, std::chrono::seconds(command.deepTimeoutSeconds),
                                 [outcome] { return outcome->done; })) {
        hold.unlock();
        deepCheckTimedOut();
    }
    // A way out that is already under way (the VM ending the process) finishes first.
    if (g_deep.ending.exchange(true)) {
        hold.unlock();
        waitForTheEnd();
    }
    VmCreationWatch::listenForJavaExit(nullptr);
    recordProgress(*report.deep, *launcher);
    report.onlyTheVmKnows.clear();
    if (!outcome->failure) {
        // The VM's word outweighs what was judged without it.
        clearFailure(report);
        report.endedBy = LaunchEnd::launcher;
        delete launcher;
        return;
    }
    recordDeepFailure(report, *outcome->failure, g_deep.keepStaticFailure,
                      launcher->vmCreated() ? launcher->pendingException() : VmCreationWatch::printedByTheVm());
}

std::wstring userFileState(const LoadRecord::User& user) {
    if (user.fileName.empty()) return std::wstring();
    if (user.read) return msg::check::userFileRead;
    return user.problem.empty() ? std::wstring(msg::check::userFileNotThere) : msg::check::userFileNotUsed(user.problem);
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
    report.configuration = {record.fileName, read, read ? encodingName(record) : std::wstring(), record.user.fileName,
                            userFileState(record.user), environmentWarnings(platform::realDisk())};
    report.entries = entryReports(record, properties, platform::realDisk());
    for (const EntryReport& entry : report.entries)
        if (entry.failedHere) locateFailure(report, &entry);
    for (const ConsideredJVM& considered : record.selection.considered)
        report.candidates.push_back(candidateReport(considered, platform::realDisk()));
    suggestWiderMaximum(report, properties);
    suggestJava8Minimum(report, properties);
    if (report.failure) return;
    report.chosen = choiceOf(record.selection, properties.getChosenJvm());
    explainPassedOver(report, record.selection);

    // The launcher's own plan and its verdicts: the report renders them.
    LaunchPlan plan;
    try {
        plan = planLaunchOf(properties);
        report.plan = planReport(plan);
        warnOfBeatenHeapOptions(report, plan);
    } catch (const ReportedFailure& failure) {
        recordFailure(report, failure);
        if (plan.jvm) locateFailure(report, settingEntry(report, plan.jvm->getFoundAt()));
        return;
    }
    judgeLaunch(plan, platform::realDisk(), platform::environmentVariable(L"JAVA_TOOL_OPTIONS"));
    platform::changeDirectory(properties.getSelfHomePath());
    const PlanVerdicts& verdicts = *plan.verdicts;
    if (verdicts.beforeVm) {
        recordFailure(report, *verdicts.beforeVm);
        // A JVM that a setting named fails on that setting's line.
        if (plan.jvm) locateFailure(report, settingEntry(report, plan.jvm->getFoundAt()));
        if (verdicts.namedNoJvmLibrary)
            addWarning(report, L"tovir.jvm.path", WarningKind::unusableValue,
                       notAJvmLibrarySuggestion(platform::absolutePath(plan.library)));
        return;
    }
    const MainClassVerdict& mainClass = verdicts.mainClass;
    report.mainClass = mainClass.lookup;
    report.onlyTheVmKnows = mainClass.onlyTheVmKnows;
    const int feature = featureRelease(plan.javaVersion);
    if (mainClass.failure && !mainClass.lookup.found())
        suggestMainClass(report, mainClass.classPath, plan.mainClass, feature);
    warnOfSecondMainClass(report, mainClass);
    warnOfMissingManifestJars(report, mainClass.classPath);
    if (verdicts.refusal)
        recordRefusal(report, verdicts);
    else if (mainClass.failure) {
        recordFailure(report, *mainClass.failure);
        report.failureReason = mainClass.reason;
        locateFailure(report, settingEntry(report, L"tovir.main.class"));
    }
    if (command.deep) runDeep(report, plan, command);
}

}  // namespace

int printReportStatus(const CheckReport& report, bool json, int status) {
    platform::writeText(stdout, json ? renderReportJson(report) : renderReportText(report));
    return statusAfterWriting(status);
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
        report.failure = msg::check::couldNotFinish(platform::fromUtf8(unexpected.what()));
        report.failureDetail = *report.failure;
    } catch (...) {
        report.failure = std::wstring(msg::check::couldNotFinishAtAll);
        report.failureDetail = *report.failure;
    }
    return report;
}
