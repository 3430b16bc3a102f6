#pragma once
// The start-up archive's files in the per-user cache folder: what is there (for the
// plan, without changing anything) and the launcher's step that settles them before the
// VM starts (deletes a stale archive, takes the lock, puts a finished archive in place).
#include <string>
#include <vector>

#include "launch/ArchiveCleaning.h"
#include "launch/StartupArchive.h"
#include "platform/CacheFiles.h"

class JVMCandidate;
struct LaunchPlan;

// The chosen JVM's version: its own, or, for one named by its library path
// (tovir.jvm.path), the one that the release file of the home holding it gives.
std::wstring chosenJavaVersion(const JVMCandidate& jvm, const std::wstring& library);

// The archive's state for a plan whose other parts are made; reads files, never writes.
StartupArchivePlan planStartupArchive(bool enabled, const LaunchPlan& plan, const std::wstring& applicationName);

// One line on the state, for tovir-check and the debug file; the state's one word.
std::wstring describeStartupArchive(const StartupArchivePlan& archive);
std::wstring startupArchiveStateName(StartupArchivePlan::State state);

// What the cleaning learns of an archive in a folder of the cache: it takes its lock
// (busy when another process holds it) and, when it has it, reads whether the JVM build
// it was made for is still installed and whether its temporary archive is complete.
// `current` when it is the plan's archive.
void learnCachedArchive(CachedArchive& archive, const std::wstring& folder, const StartupArchivePlan& plan,
                        platform::FileLock& lock);

// The launcher's step before the VM: settles the files for the plan's state and returns
// the options to add to the launch (none when the archive cannot be had now). Never
// fails the launch; the debug file says what was done and why.
ArchiveOptions settleStartupArchive(const LaunchPlan& plan);
