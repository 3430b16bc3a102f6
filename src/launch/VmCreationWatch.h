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
// status 1. They act only while a watch lives, and only on the abort hook: an exit the
// VM makes through its exit hook was asked for by Java code (Ctrl+C, SIGTERM: 128 + the
// signal; System.exit(n)), and ends with its status and no failure, during creation as
// after it, as with java. What the VM prints always goes on to the stream it was meant
// for; a copy is kept only while a watch lives. One watch at a time. Only processes that
// never run main use the hooks (tovir-check --deep, the launcher's probe): a launch's VM
// gets none, since they would be among the program's input arguments (VmCreationExit).
class VmCreationWatch {
public:
    // The options "vfprintf", "exit" and "abort" with the hooks as extra information.
    // A check puts them after every other option, the probe before (VmFailureProbe).
    static std::vector<JavaVMOption> hookOptions();
    // A check's hooks, put before every other option, with the launch's after them: the
    // VM may refuse an option before it reads the launch's hooks, and a check must hear
    // why, yet tell what the launch would have heard (printed). Their "vfprintf" keeps
    // its copy for printedByTheVm alone.
    static std::vector<JavaVMOption> earlyHookOptions();

    // A check's listener for an end that Java code asks for (System.exit, also in a
    // static initialiser), told the status before the VM ends the process with it; it may
    // end the process itself. For the process; null: none.
    using JavaExitListener = void (*)(int status);
    static void listenForJavaExit(JavaExitListener listener);

    // reportAndExit must not be null.
    explicit VmCreationWatch(FailureReporter reportAndExit);
    virtual ~VmCreationWatch();
    VmCreationWatch(const VmCreationWatch&) = delete;
    VmCreationWatch& operator=(const VmCreationWatch&) = delete;

    // What the VM has printed since the watch began, as one line (VmOutputCapture).
    std::wstring printed() const;
    // Everything the VM printed while the last watch lived, heard by either hooks, as one
    // line; kept until the next watch begins.
    static std::wstring printedByTheVm();
    // What the launch's own hooks heard of it (printed), as one line; kept likewise.
    static std::wstring printedForTheLaunch();
};

// "Cannot create Java VM.", followed after one space by what the VM printed, if anything.
std::wstring cannotCreateJavaVm(const std::wstring& printed);
