#pragma once
#include <jni.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "launch/JVMOptions.h"
#include "launch/LaunchPlan.h"
#include "launch/MainMethod.h"
#include "launch/PlaceholderWindow.h"
#include "launch/VmCreationExit.h"
#include "launch/VmCreationWatch.h"

class Properties;

// The launch's plan for the loaded settings and their chosen JVM, made under the
// launch's own failure context, so that a failure to make it reads as the launch's.
// The launcher reads the plan alone, never the settings.
LaunchPlan planLaunchOf(const Properties& settings);

namespace platform {
class JVMLibrary;
}

// Runs a launch plan inside this process: loads the chosen JVM library, creates the VM
// with the collected options and calls the main class's main with the arguments, on a
// new thread sized as java sizes its main thread, while the calling thread waits. A failure is thrown as a
// ReportedFailure (the launcher must then be kept, not destroyed, while the VM lives),
// except where the VM ends the process itself while it is being created: a launch then
// shows its refusal with showFailure as the process ends (VmCreationExit), and a check
// shows it with reportAndExit, which ends the process.
class JVMLauncher {
public:
    explicit JVMLauncher(FailureReporter reportAndExit, FailureShower showFailure = nullptr);
    // Releases nothing that matters once launch has returned: by then the VM is destroyed
    // and the library released.
    virtual ~JVMLauncher();
    JVMLauncher(const JVMLauncher&) = delete;
    JVMLauncher& operator=(const JVMLauncher&) = delete;

    enum class Until {
        mainReturns,  // the launch itself
        mainFound,    // a check: no debug records, window or splash, and the VM is destroyed
                      // once main is found, without calling it
    };

    // Returns only after main has returned (or was found) and the VM has been destroyed.
    void launch(const LaunchPlan& plan, Until until = Until::mainReturns);
    // The launch of the settings' plan (planLaunchOf): the settings are read for the plan
    // alone, and the launch reads the plan.
    void launchPlanOf(const Properties& settings);

    // How far the last launch got, for a check that asks (set as each step succeeds), also
    // from another thread while the launch still runs.
    bool vmCreated() const { return m_vmCreated; }
    bool mainClassFound() const { return m_mainClassFound; }
    bool mainMethodFound() const { return m_mainMethodFound; }
    // A check's pending exception, as Java prints it (its causes below it): why the VM
    // did not find the class or its main. A launch describes it on standard error instead.
    const std::wstring& pendingException() const { return m_pendingException; }

    // The created VM; null until JNI_CreateJavaVM has succeeded and once it is destroyed.
    JavaVM* getJavaVM() const { return m_javaVM; }

private:
    void run(const LaunchPlan& plan, Until until);
    // From the VM's creation to its end: on the calling thread for a check, on the new
    // main thread for a launch.
    void runVm(const LaunchPlan& plan, Until until);
    void setupJvmInitArgs(const LaunchPlan& plan, JavaVMInitArgs& args, bool check);
    JNIEnv* createJavaVM(const LaunchPlan& plan, JavaVMInitArgs& args);
    jclass findMainClass(JNIEnv* env, const std::wstring& name);
    MainMethod findMain(JNIEnv* env, jclass mainClass, const LaunchPlan& plan);
    jobjectArray makeMainArguments(JNIEnv* env, const LaunchPlan& plan);
    bool takePendingException(JNIEnv* env);

    FailureReporter m_reportAndExit;
    FailureShower m_showFailure;
    JavaVM* m_javaVM = nullptr;
    std::atomic<bool> m_vmCreated{false};
    std::atomic<bool> m_mainClassFound{false};
    std::atomic<bool> m_mainMethodFound{false};
    bool m_check = false;
    std::wstring m_pendingException;
    // Held here rather than on launch's stack: a failure must not release the library
    // under a live VM while the failure unwinds; only the tear-down releases it.
    std::unique_ptr<platform::JVMLibrary> m_jvmLibrary;
    JVMOptions m_vmOptions;
    ArchiveOptions m_startupArchiveOptions;  // before and after the plan's options
    PlaceholderWindow m_placeholderWindow;
};
