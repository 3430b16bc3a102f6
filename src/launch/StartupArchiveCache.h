#pragma once
// The start-up archive's files in the per-user cache folder: what is there (for the
// plan, without changing anything) and the launcher's step that settles them before the
// VM starts (deletes a stale archive, takes the lock, puts a finished archive in place).
#include <cstdint>
#include <string>
#include <vector>

#include "launch/StartupArchive.h"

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

// A small file's bytes, empty when it is missing or cannot be read; a file's first four
// bytes as a little-endian number, 0 when it has fewer.
std::string readSmallFile(const std::wstring& path);
std::uint32_t firstWord(const std::wstring& path);

// The launcher's step before the VM: settles the files for the plan's state and returns
// the options to add to the launch (none when the archive cannot be had now). Never
// fails the launch; the debug file says what was done and why.
ArchiveOptions settleStartupArchive(const LaunchPlan& plan);
