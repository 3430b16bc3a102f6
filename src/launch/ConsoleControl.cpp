#include "launch/ConsoleControl.h"

#include <atomic>

#include "common/Text.h"
#include "platform/platform.h"

namespace {

// What the event threads read, fixed before the handler is installed.
struct ConsoleCtrlTarget {
    JavaVM* javaVM;
    std::string jniMainClass;  // modified UTF-8, as FindClass takes it
    const ConsoleCtrlTarget* earlier;
};

// Targets are never freed: an event thread may still read one while the process ends.
// A later installation (tests make several) links the earlier target, so it stays owned.
std::atomic<const ConsoleCtrlTarget*> consoleCtrlTarget{nullptr};

}  // namespace

bool installConsoleControl(JavaVM* javaVM, const std::wstring& jniMainClass) {
    consoleCtrlTarget.store(
        new ConsoleCtrlTarget{javaVM, toModifiedUtf8(platform::toUtf16(jniMainClass)), consoleCtrlTarget.load()});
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
            // Undelivered, the event must not be swallowed, or nothing but a kill would
            // stop the process: the next handler (or the default action) takes it.
            return callInitiateExit();
        case platform::ctrlLogoffEvent:
            return true;
        default:
            return false;
    }
}

bool callInitiateExit() {
    const ConsoleCtrlTarget* target = consoleCtrlTarget.load();
    if (!target) return false;
    JNIEnv* env = nullptr;
    if (target->javaVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) < 0) return false;
    jclass mainClass = env->FindClass(target->jniMainClass.c_str());
    jmethodID initiateExit = mainClass ? env->GetStaticMethodID(mainClass, "initiateExit", "(I)V") : nullptr;
    if (initiateExit) env->CallStaticVoidMethod(mainClass, initiateExit, static_cast<jint>(0));
    // A missing method or an exception from the call: the event was not delivered.
    const bool pending = env->ExceptionOccurred() != nullptr;
    if (pending) env->ExceptionDescribe();
    target->javaVM->DetachCurrentThread();
    return initiateExit && !pending;
}
