#include "launch/PlanVerdicts.h"

#include <algorithm>
#include <memory>

#include "common/Guard.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "jvmselect/JVMCandidate.h"
#include "launch/LaunchPlan.h"
#include "launch/RuntimeClasses.h"
#include "launch/VmCreationWatch.h"
#include "launch/WorkingFolder.h"
#include "platform/Process.h"
#include "platform/VmOutput.h"

namespace {

// A JVM library is some tens of MB; a larger file is not read whole, and may be one.
constexpr std::size_t largestReadLibrary = 256u * 1024 * 1024;

bool namedNoJvmLibrary(const LaunchPlan& plan, const platform::Disk& disk) {
    return plan.jvm && plan.jvm->getFoundAt() == L"tovir.jvm.path" &&
           disk.kind(plan.library) == platform::PathKind::file && !mayExportCreateJavaVm(disk, plan.library);
}

// The steps of the launch before the VM, in the launch's order: nothing to run, the
// library, the options.
void requirePlanRuns(const LaunchPlan& plan, const platform::Disk& disk, bool noJvmLibrary) {
    guardedReporting(msg::launching, [&] {
        requireLaunchable(plan);
        if (disk.kind(plan.library) != platform::PathKind::file || noJvmLibrary) {
            // Nothing loads a folder or a missing file, and no JVM library is found where
            // JNI_CreateJavaVM is not: the load says why in its own words.
            platform::JVMLibrary library(plan.library);
        }
        const std::wstring mismatch = disk.libraryMismatch(plan.library);
        if (!mismatch.empty()) throw FailureMessage(mismatch);
        guardedReporting(msg::settingUpInitArguments, [&] {
            if (plan.optionsFailure) throw *plan.optionsFailure;
        });
    });
}

ReportedFailure classNotFound(const LaunchPlan& plan) {
    return reportedFailure(FailureMessage(msg::errorFindingClass(plan.jniMainClass)));
}

// The main class on no class path entry: the runtime itself may still hold it. One
// compiled for a later Java than the chosen one is refused by the VM
// (UnsupportedClassVersionError), and the launch fails as for a class it cannot find.
void judgeMainClass(const LaunchPlan& plan, MainClassVerdict& verdict) {
    const int feature = featureRelease(plan.javaVersion);
    verdict.classPath = readVmClassPath(splitClassPath(plan.vmClassPath));
    verdict.lookup = findClass(verdict.classPath, plan.mainClass, feature);
    if (!verdict.lookup.found()) {
        switch (findRuntimeClass(plan.jvm->getJavaHomePath(), plan.mainClass)) {
        case RuntimeClassLookup::found:
            return;
        case RuntimeClassLookup::unknown:
            verdict.onlyTheVmKnows = msg::check::runtimeClassesUnreadable;
            return;
        case RuntimeClassLookup::absent:
            verdict.failure = classNotFound(plan);
            return;
        }
    }
    // The same class in a later element: the first wins, the other is most likely an older copy.
    const std::vector<ClassPathElement> rest(
        verdict.classPath.begin() + static_cast<std::ptrdiff_t>(verdict.lookup.searched.size()), verdict.classPath.end());
    verdict.secondCopy = findClass(rest, plan.mainClass, feature);
    const std::optional<int> major = foundClassFileVersion(verdict.classPath, verdict.lookup);
    // Class-file version 45 is Java 1.1, 52 Java 8, 61 Java 17: the release is 44 below.
    if (feature <= 0 || !major || *major - 44 <= feature) return;
    verdict.reason = msg::check::compiledForLaterJava(plan.mainClass, decimalText(*major - 44), decimalText(*major),
                                                      decimalText(feature));
    verdict.failure = classNotFound(plan);
}

}  // namespace

ReportedFailure cannotCreateFailure(const std::wstring& launcher, const std::wstring& vmWords) {
    const bool heard = !platform::isConsoleLauncher(launcher);
    return guardedReporting(msg::launching, [&] {
        return reportedFailure(cannotCreateJavaVm(heard ? vmWords : std::wstring()));
    });
}

bool mayExportCreateJavaVm(const platform::Disk& disk, const std::wstring& path) {
    std::string bytes;
    if (disk.readStart(path, largestReadLibrary + 1, bytes) != platform::FileRead::done ||
        bytes.size() > largestReadLibrary)
        return true;
    return bytes.find(std::string("JNI_CreateJavaVM") + '\0') != std::string::npos;
}

std::vector<std::wstring> withToolOptions(const std::wstring& toolOptions, const std::vector<std::wstring>& options) {
    std::vector<std::wstring> all;
    for (std::size_t begin = toolOptions.find_first_not_of(L" \t\r\n"); begin != std::wstring::npos;) {
        const std::size_t end = std::min(toolOptions.find_first_of(L" \t\r\n", begin), toolOptions.size());
        all.push_back(toolOptions.substr(begin, end - begin));
        begin = toolOptions.find_first_not_of(L" \t\r\n", end);
    }
    all.insert(all.end(), options.begin(), options.end());
    return all;
}

void judgeLaunch(LaunchPlan& plan, const platform::Disk& disk, const std::wstring& toolOptions) {
    auto verdicts = std::make_shared<PlanVerdicts>();
    verdicts->judged = true;
    verdicts->namedNoJvmLibrary = namedNoJvmLibrary(plan, disk);
    try {
        requirePlanRuns(plan, disk, verdicts->namedNoJvmLibrary);
    } catch (const ReportedFailure& failure) {
        verdicts->beforeVm = failure;
        plan.verdicts = verdicts;
        return;
    }
    // The class is looked for as the VM will: from the folder it runs in.
    enterWorkingFolder(plan);
    judgeMainClass(plan, verdicts->mainClass);
    // What the VM would refuse, in the order it meets it: its options, then the class.
    verdicts->refusal = findVmRefusal(withToolOptions(toolOptions, plan.options), plan.javaVersion, disk);
    if (verdicts->refusal) {
        verdicts->refusalFailure = cannotCreateFailure(plan.launcher, verdicts->refusal->vmWords);
        verdicts->vmEndsSilently = verdicts->refusal->endsTheProcess && platform::vmEndLeavesLauncherSilent();
    } else if (!verdicts->mainClass.failure && verdicts->mainClass.onlyTheVmKnows.empty()) {
        verdicts->mainClass.onlyTheVmKnows = msg::check::onlyTheVmTells(plan.mainClass);
    }
    plan.verdicts = verdicts;
}
