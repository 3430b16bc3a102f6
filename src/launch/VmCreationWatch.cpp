#include "launch/VmCreationWatch.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

#include "common/KeptForProcess.h"
#include "common/Messages.h"
#include "launch/VmOutputCapture.h"
#include "platform/platform.h"

namespace {

// Set while a watch lives. The hooks run on whatever thread the VM calls them from.
std::atomic<FailureReporter> g_reporter{nullptr};
std::atomic<bool> g_reporting{false};
std::atomic<VmCreationWatch::JavaExitListener> g_javaExitListener{nullptr};

std::mutex& captureLock() {
    static std::mutex& lock = keptForProcess<std::mutex>();
    return lock;
}

VmOutputCapture& capture() {
    static VmOutputCapture& output = keptForProcess<VmOutputCapture>();
    return output;
}

// A check's copy of everything the VM printed, also before it read the launcher's hooks.
VmOutputCapture& everything() {
    static VmOutputCapture& output = keptForProcess<VmOutputCapture>();
    return output;
}

std::wstring capturedLine() {
    const std::lock_guard<std::mutex> hold(captureLock());
    return capture().line();
}

// Nothing may be thrown into the VM's frames: a hook that cannot do its work returns.
jint print(std::FILE* stream, const char* format, va_list arguments, bool launchHearsIt) {
    try {
        const std::string text = platform::formatVmText(format, arguments);
        if (g_reporter.load()) {
            const std::lock_guard<std::mutex> hold(captureLock());
            if (launchHearsIt) capture().append(text);
            everything().append(text);
        }
        platform::writeVmOutput(stream, text);
        return static_cast<jint>(text.size());
    } catch (...) {
        return -1;
    }
}

jint JNICALL printHook(std::FILE* stream, const char* format, va_list arguments) {
    return print(stream, format, arguments, true);
}

jint JNICALL earlyPrintHook(std::FILE* stream, const char* format, va_list arguments) {
    return print(stream, format, arguments, false);
}

// Another VM thread is already reporting and will end the process. Returning would let
// the VM end it at once, under the dialog.
void waitForTheReport() {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// The VM cannot start and is about to end the process. During creation the failure is
// shown first and the process ends here; otherwise the VM goes on to its own end.
void endingVm() {
    const FailureReporter reportAndExit = g_reporter.load();
    if (!reportAndExit) return;
    if (g_reporting.exchange(true)) waitForTheReport();
    try {
        reportAndExit(reportedFailure(cannotCreateJavaVm(capturedLine())));
    } catch (...) {
        // The reporter could not even be tried: the status still says failure.
    }
    platform::exitProcess(1);
}

// HotSpot calls the exit hook only for an end that Java code asked for (Runtime.exit or
// halt), after the shutdown hooks: during creation, its handler of SIGINT, SIGTERM or
// SIGHUP asking for 128 + the signal, or System.exit in a class it runs as it starts
// (a system class loader, an agent). That is no failure to start: as with java, the VM
// ends the process with that status and the launcher shows nothing. A VM that cannot
// start ends through the abort hook instead (os::abort, then exit(1)).
void JNICALL exitHook(jint status) {
    if (g_reporter.load() && g_reporting.load()) waitForTheReport();
    if (const VmCreationWatch::JavaExitListener listener = g_javaExitListener.load()) listener(status);
}

void JNICALL abortHook() { endingVm(); }

}  // namespace

std::vector<JavaVMOption> VmCreationWatch::hookOptions() {
    // The invocation interface wants writable option strings.
    static char print[] = "vfprintf";
    static char exit[] = "exit";
    static char abort[] = "abort";
    return {JavaVMOption{print, reinterpret_cast<void*>(&printHook)},
            JavaVMOption{exit, reinterpret_cast<void*>(&exitHook)},
            JavaVMOption{abort, reinterpret_cast<void*>(&abortHook)}};
}

std::vector<JavaVMOption> VmCreationWatch::earlyHookOptions() {
    static char print[] = "vfprintf";
    std::vector<JavaVMOption> hooks = hookOptions();
    hooks[0] = JavaVMOption{print, reinterpret_cast<void*>(&earlyPrintHook)};
    return hooks;
}

void VmCreationWatch::listenForJavaExit(JavaExitListener listener) {
    g_javaExitListener.store(listener);
}

VmCreationWatch::VmCreationWatch(FailureReporter reportAndExit) {
    {
        const std::lock_guard<std::mutex> hold(captureLock());
        capture().clear();
        everything().clear();
    }
    g_reporter.store(reportAndExit);
}

VmCreationWatch::~VmCreationWatch() {
    g_reporter.store(nullptr);
}

std::wstring VmCreationWatch::printed() const {
    return capturedLine();
}

std::wstring VmCreationWatch::printedByTheVm() {
    const std::lock_guard<std::mutex> hold(captureLock());
    return everything().line();
}

std::wstring VmCreationWatch::printedForTheLaunch() {
    return capturedLine();
}

std::wstring cannotCreateJavaVm(const std::wstring& printed) {
    const std::wstring message = msg::cannotCreateJavaVm;
    return printed.empty() ? message : message + L" " + printed;
}
