#include "check/CheckRun.h"

#include <cstdio>

#include "check/ClassPathSearch.h"
#include "check/EntryChecks.h"
#include "check/RefusedOptions.h"
#include "check/ReportJson.h"
#include "check/ReportText.h"
#include "common/Guard.h"
#include "jvmselect/JVMCandidate.h"
#include "launch/JVMLauncher.h"
#include "launch/VmCreationWatch.h"
#include "launch/WorkingFolder.h"
#include "platform/ConsoleOutput.h"
#include "platform/JVMLibrary.h"
#include "platform/Paths.h"
#include "platform/platform.h"
#include "settings/Properties.h"
#include "startup/Startup.h"

namespace {

std::wstring encodingName(TextEncoding encoding) {
    return encoding == TextEncoding::utf8 ? L"UTF-8" : L"one byte per character (ISO 8859-1)";
}

JvmCandidateReport candidateReport(const ConsideredJVM& considered) {
    const JVMCandidate& jvm = considered.candidate;
    JvmCandidateReport report;
    report.source = jvm.getFoundAt();
    report.home = jvm.getJavaHomePath();
    report.version = jvm.getVersion();
    report.bundle = jvm.getJavaBundle();
    report.vmType = jvm.getBinJvmDir();
    report.library = jvm.getJvmPath();
    report.libraryExists = !report.library.empty() && platform::pathExists(report.library);
    report.fitsWidth = report.libraryExists && platform::jvmLibraryMismatch(report.library).empty();
    report.rejection = considered.rejection;
    return report;
}

// The chosen JVM among those the selection met, and why it came first.
std::optional<JvmChoice> choiceOf(const SelectionTrace& trace, const JVMCandidate* chosen) {
    if (!chosen) return std::nullopt;
    std::size_t acceptable = 0;
    for (const ConsideredJVM& considered : trace.considered) acceptable += considered.rejection.empty() ? 1 : 0;
    for (std::size_t i = 0; i < trace.considered.size(); ++i) {
        const ConsideredJVM& considered = trace.considered[i];
        if (!considered.rejection.empty() || considered.candidate.toString() != chosen->toString()) continue;
        const std::wstring& source = considered.candidate.getFoundAt();
        if (source == L"tovir.jvm.path" || source == L"tovir.java.home.path")
            return JvmChoice{i, L"named by " + source + L", which comes before any search"};
        if (acceptable == 1) return JvmChoice{i, L"the only acceptable JVM"};
        return JvmChoice{i, L"the highest rank of the " + std::to_wstring(acceptable) +
                                L" acceptable JVMs: version first, then the bundle and VM type preferences (" +
                                chosen->getComparableVersion() + L")"};
    }
    return std::nullopt;
}

// The class path the VM will read: the last class-path option, else the current folder.
std::vector<std::wstring> vmClassPath(const std::vector<std::wstring>& options) {
    const std::wstring prefix = L"-Djava.class.path=";
    std::wstring value = L".";
    for (const std::wstring& option : options)
        if (option.compare(0, prefix.size(), prefix) == 0) value = option.substr(prefix.size());
    return splitClassPath(value);
}

void recordFailure(CheckReport& report, const ReportedFailure& failure) {
    report.failure = failure.text;
    report.failureDetail = failure.detail;
}

bool refusesToStart(const std::vector<std::wstring>& options) {
    for (const std::wstring& option : options)
        if (findRefusedOption(option)) return true;
    return false;
}

// --deep: a VM that ends the process while it is created leaves only this way out.
CheckReport* g_deepReport = nullptr;
bool g_deepJson = false;
platform::StandardOutputToError* g_vmOutputAside = nullptr;

[[noreturn]] void deepCheckFailed(const ReportedFailure& failure) {
    g_vmOutputAside->restore();
    recordFailure(*g_deepReport, failure);
    g_deepReport->deep->vmMessages = failure.detail;
    printReport(*g_deepReport, g_deepJson);
    platform::exitProcess(launchFailsStatus);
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
    const std::wstring exe = platform::absolutePath(launcherOf(command.target));
    report.launcher = exe;
    Properties properties;
    LoadRecord record;
    try {
        setStartupFacts(properties, exe, command.arguments);
        loadConfiguration(properties, &record);
    } catch (const ReportedFailure& failure) {
        recordFailure(report, failure);
    }
    report.configuration = {record.fileName, record.read, record.read ? encodingName(record.encoding) : std::wstring()};
    report.entries = entryReports(record, properties);
    for (const ConsideredJVM& considered : record.selection.considered)
        report.candidates.push_back(candidateReport(considered));
    if (report.failure) return report;
    report.chosen = choiceOf(record.selection, properties.getChosenJvm());

    // The launch plan: the launch's own steps on a copy, up to the options.
    Properties copy(properties);
    try {
        guardedReporting(L"Error while launching program with JVM.", [&] {
            prepareLaunch(copy);
            requireLaunchable(copy);
            const std::wstring library = platform::absolutePath(copy.getChosenJvm()->getJvmPath());
            const std::wstring mismatch = platform::jvmLibraryMismatch(library);
            if (!mismatch.empty()) throw FailureMessage(mismatch);
            LaunchPlan plan;
            plan.library = library;
            plan.options = finishOptions(copy);
            for (const JavaVMOption& hook : VmCreationWatch::hookOptions())
                plan.options.push_back(platform::fromUtf8(hook.optionString));
            plan.mainClass = copy.getMainClass();
            plan.arguments = copy.getMainArguments();
            report.plan = plan;
        });
    } catch (const ReportedFailure& failure) {
        recordFailure(report, failure);
        return report;
    }
    // The class is looked for as the VM will: from the folder it runs in.
    enterWorkingDir(copy);
    report.mainClass = findClass(vmClassPath(report.plan->options), report.plan->mainClass);
    platform::changeDirectory(properties.getSelfHomePath());

    // An option of the java command ends the launch as the VM is created. The VM refuses
    // it before it reads the hooks, which come last, so the launcher shows nothing of its
    // complaint. --deep asks the VM itself instead.
    if (!command.deep && refusesToStart(report.plan->options)) {
        recordFailure(report, reportedFailure(cannotCreateJavaVm(L"")));
        return report;
    }

    if (command.deep) {
        report.deep = DeepReport{};
        // Standard output is the report's: the VM's messages and logs go to standard error.
        platform::StandardOutputToError vmOutputAside;
        g_deepReport = &report;
        g_deepJson = command.json;
        g_vmOutputAside = &vmOutputAside;
        // As in the launcher, a launcher whose VM failed is never destroyed: the library
        // must stay while the VM may live.
        Properties& deep = *new Properties(properties);
        auto* launcher = new JVMLauncher(deep, deepCheckFailed);
        try {
            launcher->launch(JVMLauncher::Until::mainFound);
            report.deep->vmCreated = report.deep->mainClassFound = report.deep->mainMethodFound = true;
            delete launcher;
            delete &deep;
        } catch (const ReportedFailure& failure) {
            recordFailure(report, failure);
            report.deep->vmCreated = launcher->getJavaVM() != nullptr;
            report.deep->vmMessages = failure.detail;
        }
    }
    return report;
}
