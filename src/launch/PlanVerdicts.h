#pragma once
// What a launch plan would meet, judged without running the VM, in the launch's order:
// the steps before the VM (nothing to run, the JVM library, the options), then what the
// VM reads (the main class on its class path, the options it refuses). tovir-check
// renders these verdicts and judges nothing of its own; a launch never makes them.
#include <optional>
#include <string>
#include <vector>

#include "common/Failure.h"
#include "launch/VmClassPath.h"
#include "launch/VmRefusals.h"
#include "platform/Disk.h"

struct LaunchPlan;

// The main class as the VM would look for it.
struct MainClassVerdict {
    std::vector<ClassPathElement> classPath;  // as the VM reads it
    ClassLookup lookup;                       // in the class path
    // The launch's failure: on no class path entry nor in the runtime, or compiled for a
    // later Java than the chosen one.
    std::optional<ReportedFailure> failure;
    std::wstring reason;          // why, where the failure's words do not say it (a later Java)
    std::wstring onlyTheVmKnows;  // what only a created VM can tell
    ClassLookup secondCopy;       // a later element that holds it again; the VM loads the first
};

struct PlanVerdicts {
    bool judged = false;
    // The first step before the VM that fails, with the launcher's words.
    std::optional<ReportedFailure> beforeVm;
    // tovir.jvm.path names a file that cannot export JNI_CreateJavaVM (the java program,
    // another library): the load fails.
    bool namedNoJvmLibrary = false;
    // Judged only when the steps before the VM pass.
    MainClassVerdict mainClass;
    // The first option the VM refuses, in the order it reads them (JAVA_TOOL_OPTIONS
    // first), the launcher's failure for it, and whether the VM ends the process itself
    // while the launcher says nothing (its words are then all the user sees).
    std::optional<VmRefusal> refusal;
    std::optional<ReportedFailure> refusalFailure;
    bool vmEndsSilently = false;
};

// Judges the plan into plan.verdicts. Once the steps before the VM pass, it enters the
// plan's working folder, as the VM would run there, and leaves it current: relative
// class-path elements and agent files are read from it. toolOptions is the
// environment's JAVA_TOOL_OPTIONS.
void judgeLaunch(LaunchPlan& plan, const platform::Disk& disk, const std::wstring& toolOptions);

// False when the file certainly exports no JNI_CreateJavaVM: every library that exports
// it holds the name in its export table, so a file without that name among its bytes
// cannot. True also when it cannot be read whole.
bool mayExportCreateJavaVm(const platform::Disk& disk, const std::wstring& path);

// The launcher's words for a VM that cannot start: "Cannot create Java VM.", and the
// VM's words after it where the launcher hears them again (its probe) because the VM's
// own output is not seen with the failure: a launcher that is no console program.
ReportedFailure cannotCreateFailure(const std::wstring& launcher, const std::wstring& vmWords);

// The options as the VM reads them: JAVA_TOOL_OPTIONS' blank-separated words first.
std::vector<std::wstring> withToolOptions(const std::wstring& toolOptions, const std::vector<std::wstring>& options);
