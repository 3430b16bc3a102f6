#pragma once
#include <jni.h>

#include <memory>

#include "launch/JVMOptions.h"
#include "launch/PlaceholderWindow.h"

class Properties;
namespace platform {
class JVMLibrary;
}

// Runs the Java program of the finished settings inside this process: loads the chosen
// JVM library, creates the VM with the collected options and calls the main class's
// main with the arguments, on the calling thread. A failure is thrown as a
// ReportedFailure; the launcher must then be kept, not destroyed, while the VM lives.
class JVMLauncher {
public:
    explicit JVMLauncher(Properties& properties);
    // Releases nothing that matters once launch has returned: by then the VM is destroyed
    // and the library released.
    virtual ~JVMLauncher();
    JVMLauncher(const JVMLauncher&) = delete;
    JVMLauncher& operator=(const JVMLauncher&) = delete;

    // Returns only after main has returned and the VM has been destroyed.
    void launch();

    // The created VM; null until JNI_CreateJavaVM has succeeded and once it is destroyed.
    JavaVM* getJavaVM() const { return m_javaVM; }

private:
    void setupJvmInitArgs(JavaVMInitArgs& args);
    JNIEnv* createJavaVM(JavaVMInitArgs& args);
    jclass findMainClass(JNIEnv* env, const std::wstring& name);
    jmethodID findMainMethod(JNIEnv* env, jclass mainClass, const std::wstring& name);
    jobjectArray makeMainArguments(JNIEnv* env, const std::wstring& name);

    Properties& m_properties;
    JavaVM* m_javaVM = nullptr;
    // Held here rather than on launch's stack: a failure must not release the library
    // under a live VM while the failure unwinds; only the tear-down releases it.
    std::unique_ptr<platform::JVMLibrary> m_jvmLibrary;
    JVMOptions m_vmOptions;
    PlaceholderWindow m_placeholderWindow;
};
