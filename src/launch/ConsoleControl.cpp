#include "launch/ConsoleControl.h"

#include <atomic>

#include "platform/platform.h"

namespace {

// What the event threads read, fixed before the handler is installed.
struct ConsoleCtrlTarget {
    JavaVM* javaVM;
    std::string jniMainClass;  // narrow, as FindClass takes it
    const ConsoleCtrlTarget* earlier;
};

// Targets are never freed: an event thread may still read one while the process ends.
// A later installation (tests make several) links the earlier target, so it stays owned.
std::atomic<const ConsoleCtrlTarget*> consoleCtrlTarget{nullptr};

}  // namespace

bool installConsoleControl(JavaVM* javaVM, const std::wstring& jniMainClass) {
    consoleCtrlTarget.store(new ConsoleCtrlTarget{javaVM, platform::toNarrow(jniMainClass), consoleCtrlTarget.load()});
    return platform::addConsoleCtrlHandler(consoleCtrlHandler);
}

void removeConsoleControl() {
    platform::removeConsoleCtrlHandler();
}

bool consoleCtrlHandler(std::uint32_t eventType) {
    switch (eventType) {
        case platform::ctrlCEvent:
        case platform::ctrlBreakEvent:
        case platform::ctrlCloseEvent:
        case platform::ctrlShutdownEvent:
            callInitiateExit();
            return true;
        case platform::ctrlLogoffEvent:
            return true;
        default:
            return false;
    }
}

void callInitiateExit() {
    const ConsoleCtrlTarget* target = consoleCtrlTarget.load();
    if (!target) return;
    JNIEnv* env = nullptr;
    if (target->javaVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) < 0) return;
    jclass mainClass = env->FindClass(target->jniMainClass.c_str());
    jmethodID initiateExit = mainClass ? env->GetStaticMethodID(mainClass, "initiateExit", "(I)V") : nullptr;
    if (initiateExit) {
        // An exception thrown by initiateExit is the Java program's own business.
        env->CallStaticVoidMethod(mainClass, initiateExit, static_cast<jint>(0));
    } else if (env->ExceptionOccurred()) {
        env->ExceptionDescribe();
    }
    target->javaVM->DetachCurrentThread();
}
