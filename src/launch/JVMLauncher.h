#pragma once
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "launch/JVMOptions.h"
#include "launch/PlaceholderWindow.h"
#include "launch/VmCreationWatch.h"

class Properties;

// The steps of a launch that need no JVM, for the launcher and for a check of it, in the
// order the launch runs them: the paths made absolute where the working folder asks it
// and the class-path texts made; whether there is a JVM and a main class to run; then,
// once the library is loaded, the options in the order they reach the VM.
void prepareLaunch(Properties& properties);
void requireLaunchable(const Properties& properties);
const std::vector<std::wstring>& finishOptions(Properties& properties);
namespace platform {
class JVMLibrary;
}

// Runs the Java program of the finished settings inside this process: loads the chosen
// JVM library, creates the VM with the collected options and calls the main class's
// main with the arguments, on the calling thread. A failure is thrown as a
// ReportedFailure (the launcher must then be kept, not destroyed, while the VM lives),
// except where the VM would end the process while it is being created: there
// reportAndExit shows it and ends the process.
class JVMLauncher {
public:
    JVMLauncher(Properties& properties, FailureReporter reportAndExit);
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
    void launch(Until until = Until::mainReturns);

    // The created VM; null until JNI_CreateJavaVM has succeeded and once it is destroyed.
    JavaVM* getJavaVM() const { return m_javaVM; }

private:
    void setupJvmInitArgs(JavaVMInitArgs& args, bool hooksFirst);
    JNIEnv* createJavaVM(JavaVMInitArgs& args);
    jclass findMainClass(JNIEnv* env, const std::wstring& name);
    jmethodID findMainMethod(JNIEnv* env, jclass mainClass, const std::wstring& name);
    jobjectArray makeMainArguments(JNIEnv* env, const std::wstring& name);

    Properties& m_properties;
    FailureReporter m_reportAndExit;
    JavaVM* m_javaVM = nullptr;
    // Held here rather than on launch's stack: a failure must not release the library
    // under a live VM while the failure unwinds; only the tear-down releases it.
    std::unique_ptr<platform::JVMLibrary> m_jvmLibrary;
    JVMOptions m_vmOptions;
    PlaceholderWindow m_placeholderWindow;
};
