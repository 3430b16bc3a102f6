#pragma once
#include <jni.h>

#include <optional>
#include <string>

// Why a VM refused to start, heard again where the launch cannot hear it. A launch gives
// the VM exactly the plan's options, without the invocation hooks that would let the
// launcher hear the VM (they would show in the program's input arguments), so the VM
// prints its reason to its own streams alone. Where those are not seen with the failure
// (the Windows GUI launcher), a probe repeats the same creation in a short-lived helper
// run of this same executable: the same library, the exact option strings, the same
// environment and working folder, with the hooks (VmCreationWatch) put first. It never
// looks for main, answers with what the VM printed, and ends; it is bounded in time.

// Names the helper's channels to it (platform::askHelper): the probe mode's only door.
constexpr char vmProbeVariable[] = "TOVIR_VM_PROBE";
// A creation that failed once fails again fast (well under a second, a few under
// emulation); a probe that takes longer is ended, so that the dialog is not held back.
constexpr unsigned vmProbeTimeoutMilliseconds = 10000;

// Shown after "Cannot create Java VM." when a probe ran but could not tell why.
constexpr wchar_t vmReasonUnknown[] = L"(The JVM's reason could not be learned.)";

// What the VM printed while the probe created it, as one line (VmOutputCapture); empty
// when the probe could not tell (it could not start, the VM started this time, or it
// ended as Java code asked, or took too long).
std::wstring probeVmFailure(const std::wstring& library, const JavaVMInitArgs& args,
                            unsigned timeoutMilliseconds = vmProbeTimeoutMilliseconds);

// "Cannot create Java VM." for a launch's VM that refused to start; followed by the
// probe's reason where the VM's own output is not seen with the failure and the detail
// is shown, so that no probe runs for nothing. When the probe could not tell, the text
// says so.
std::wstring cannotCreateJavaVmProbed(const std::wstring& library, const JavaVMInitArgs& args);

// At the start of the launcher: in a probe run, creates the VM as asked, answers, and
// gives the status to end with; nothing in a normal run.
std::optional<int> answerVmProbe();
