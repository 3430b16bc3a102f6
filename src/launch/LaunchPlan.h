#pragma once
// The launch as a value: what the launcher will do with the loaded settings and the
// chosen JVM, made by one function (planLaunch). The launcher executes a plan
// (JVMLauncher); tovir-check renders the same plan. Nothing here changes the settings.
//
//   Properties (loaded, const) ──┐
//   chosen JVMCandidate ─────────┴─> planLaunch ─> LaunchPlan ─┬─> JVMLauncher::launch (runs it)
//                                                             └─> tovir-check (renders it)
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Failure.h"
#include "launch/MainJar.h"
#include "launch/StartupArchive.h"
#include "platform/Disk.h"
#include "platform/ReadOnlyFile.h"

class JVMCandidate;
class Properties;
struct PlanVerdicts;

// A path that the launch uses, as configured and as it will be opened, and what is there.
struct PathObservation {
    enum class Role { jarsFolder, libraryFolder, splashFile, debugFile, jvmLibrary };
    enum class Expected { file, folder };
    Role role;
    std::wstring configured;  // as the settings give it
    std::wstring path;        // absolute: as the launch will open it
    platform::PathKind found = platform::PathKind::none;

    Expected expected() const;
    bool fits() const;  // the kind found is the kind expected
};

// What the heap options come from, so that the launcher can cap the maximum by the
// address space as it is once the JVM library is in place (tovir.memory.check.limits).
struct HeapPlan {
    std::int32_t requestedMaximum = 0, maximumLower = 0, maximumUpper = 0;
    std::int32_t requestedInitial = 0, initialLower = 0, initialUpper = 0;
    bool capByAddressSpace = false;
    std::size_t optionsAt = 0;  // where the heap options stand in LaunchPlan::options
    std::size_t optionCount = 0;
    // The user's -Xmx and -Xms options: a computed size of the same kind gives way to them.
    std::vector<std::wstring> userSizes;
};

struct LaunchPlan {
    const JVMCandidate* jvm = nullptr;  // none: "No JVM was chosen."
    std::wstring library;               // the JVM library, as it will be loaded
    std::wstring javaVersion;           // the chosen JVM's, "17.0.9"; empty when unknown
    std::wstring launcher;              // the executable that launches: this one, or the one a check checks
    std::wstring configurationFile;     // named by the failure for a missing main class
    std::wstring mainClass;             // as configured, or the main jar's Main-Class; dotted
    std::wstring jniMainClass;          // with "/" between package names
    std::vector<std::wstring> arguments;
    // The options in the order they reach the VM: a launch adds nothing to them.
    std::vector<std::wstring> options;
    HeapPlan heap;
    std::optional<std::wstring> mainThreadStackSize;  // the last -Xss or -XX:ThreadStackSize option
    bool enterCallerFolder = false;                   // tovir.working.dir=caller
    std::wstring workingFolder;                       // the folder the VM runs in
    std::wstring splashFile;                          // empty: no splash
    std::wstring splashJar;                           // the jar that holds splashFile; empty: a file
    MainJarPlan mainJar;                              // tovir.main.jar; its configured path empty: none
    bool trapConsoleControl = false;
    bool memoryCheckLimits = false;  // also: the placeholder window while the VM is prepared
    std::wstring debugFile;          // empty: no debug records
    std::vector<std::wstring> debugRecords;  // what the launch appends to the debug file
    std::wstring jarsInClasspath;    // the class-path text of the jars folders, each jar after a separator
    std::wstring libraryPath;        // the library-path text of the library folders
    std::wstring vmClassPath;        // the class path the VM will read: the last class-path option, else "."
    std::vector<PathObservation> observations;
    // Making the options failed (an environment variable with an open quote, a text the
    // VM cannot be given); the launch fails with it once it reaches the options.
    std::optional<ReportedFailure> optionsFailure;
    // tovir.startup.archive: its state and the options it adds, which the launcher puts
    // after the plan's options once it has settled the archive's files.
    StartupArchivePlan startupArchive;
    // What the launch would meet, judged without running it (launch/PlanVerdicts.h:
    // judgeLaunch, which tovir-check asks for); a launch has none.
    std::shared_ptr<const PlanVerdicts> verdicts;
};

// The one function: the loaded settings and the chosen JVM (may be null) as a plan, with
// what the disk holds at its paths. The jars folders are listed now; a failure to list
// one is thrown as a ReportedFailure, as the launch's first step.
LaunchPlan planLaunch(const Properties& settings, const JVMCandidate* chosen,
                      const platform::Disk& disk = platform::realDisk());

// Fails as the launch does when there is nothing to run: no JVM, then a main jar that
// java would not run or no main class, then no working folder (the caller's, gone).
void requireLaunchable(const LaunchPlan& plan);

// The options with the heap maximum capped by this largest free block of the address
// space, as the launch does once the library is loaded. Unchanged without the cap.
std::vector<std::wstring> optionsWithAddressSpace(const LaunchPlan& plan, std::uint32_t largestFreeBlockKb);
