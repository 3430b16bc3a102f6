#pragma once
#include <jni.h>

#include <string>
#include <vector>

#include "common/Failure.h"

// Shows a reported failure and ends the process with status 1; never returns. Only
// start-up may show the failure, so it hands one to the launch.
using FailureReporter = void (*)(const ReportedFailure& failure);

// A VM may end the process itself while it is being created, after printing why
// (HotSpot: "Error occurred during initialization of VM" and the reason, then its abort
// hook, then the end with status 1). The invocation hooks below make such an end show
// the launcher's failure "Cannot create Java VM." with what the VM printed, and end with
// status 1. They act only while a watch lives: before and after it, an exit or abort of
// the VM goes its own way, so System.exit(n) still ends the process with n once its
// shutdown hooks have run. What the VM prints always goes on to the stream it was meant
// for; a copy is kept only while a watch lives. One watch at a time.
class VmCreationWatch {
public:
    // The options "vfprintf", "exit" and "abort" with the hooks as extra information.
    // A launch puts them after every other option, so the user's options keep their
    // places; a check puts them first (see JVMLauncher).
    static std::vector<JavaVMOption> hookOptions();

    // reportAndExit must not be null.
    explicit VmCreationWatch(FailureReporter reportAndExit);
    virtual ~VmCreationWatch();
    VmCreationWatch(const VmCreationWatch&) = delete;
    VmCreationWatch& operator=(const VmCreationWatch&) = delete;

    // What the VM has printed since the watch began, as one line (VmOutputCapture).
    std::wstring printed() const;
};

// "Cannot create Java VM.", followed after one space by what the VM printed, if anything.
std::wstring cannotCreateJavaVm(const std::wstring& printed);
