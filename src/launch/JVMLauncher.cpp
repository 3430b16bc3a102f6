#include "launch/JVMLauncher.h"

#include <exception>

#include "common/Guard.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "jvmselect/JVMCandidate.h"
#include "launch/ConsoleControl.h"
#include "launch/DebugRecords.h"
#include "launch/MainThreadStack.h"
#include "launch/WorkingFolder.h"
#include "launch/SplashScreen.h"
#include "launch/VmFailureProbe.h"
#include "launch/StartupArchiveCache.h"
#include "platform/CacheFiles.h"
#include "platform/platform.h"
#include "platform/Memory.h"
#include "platform/Thread.h"
#include "settings/Properties.h"

namespace {

// Prints the pending exception, if any, to the VM's standard error.
bool describePendingException(JNIEnv* env) {
    if (!env->ExceptionOccurred()) return false;
    env->ExceptionDescribe();
    return true;
}

std::wstring javaText(JNIEnv* env, jstring text) {
    if (!text) return std::wstring();
    const char* bytes = env->GetStringUTFChars(text, nullptr);
    if (!bytes) return std::wstring();
    std::wstring result = platform::fromUtf8(bytes);
    env->ReleaseStringUTFChars(text, bytes);
    return result;
}

// The pending exception as Throwable.toString gives it, each cause on a line below; the
// exception is cleared.
std::wstring takeExceptionText(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    jclass throwable = env->FindClass("java/lang/Throwable");
    if (!throwable) {
        env->ExceptionClear();
        return std::wstring();
    }
    jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
    jmethodID getCause = env->GetMethodID(throwable, "getCause", "()Ljava/lang/Throwable;");
    std::wstring text;
    for (int depth = 0; thrown && toString && getCause && depth < 8; ++depth) {
        const std::wstring line = javaText(env, static_cast<jstring>(env->CallObjectMethod(thrown, toString)));
        if (env->ExceptionCheck()) break;
        text += (depth == 0 ? L"" : L"\nCaused by: ") + line;
        jthrowable cause = static_cast<jthrowable>(env->CallObjectMethod(thrown, getCause));
        if (env->ExceptionCheck() || env->IsSameObject(cause, thrown)) break;
        thrown = cause;
    }
    env->ExceptionClear();
    return text;
}

}  // namespace

bool JVMLauncher::takePendingException(JNIEnv* env) {
    if (!m_check) return describePendingException(env);
    if (!env->ExceptionCheck()) return false;
    m_pendingException = takeExceptionText(env);
    return true;
}

namespace {
constexpr const wchar_t* launchContext = msg::launching;
}  // namespace

LaunchPlan planLaunchOf(const Properties& settings) {
    return guardedReporting(launchContext, [&] { return planLaunch(settings, settings.getChosenJvm()); });
}

JVMLauncher::JVMLauncher(FailureReporter reportAndExit, FailureShower showFailure)
    : m_reportAndExit(reportAndExit), m_showFailure(showFailure) {}

JVMLauncher::~JVMLauncher() = default;

void JVMLauncher::launchPlanOf(const Properties& settings) {
    guardedReporting(launchContext, [&] { run(planLaunchOf(settings), Until::mainReturns); });
}

void JVMLauncher::launch(const LaunchPlan& plan, Until until) {
    guardedReporting(launchContext, [&] { run(plan, until); });
}

void JVMLauncher::run(const LaunchPlan& plan, Until until) {
    m_vmCreated = false;
    m_mainClassFound = false;
    m_mainMethodFound = false;
    m_check = until == Until::mainFound;
    m_pendingException.clear();
    // 1. Debug records; they show the class path and library path made of the
    // configured folders.
    // A check leaves no trace: no debug records, no window, no splash.
    const bool check = until == Until::mainFound;
    if (!check) writeDebugRecords(plan);
    requireLaunchable(plan);
    // The start-up archive's files are settled before the VM reads its options; a check
    // changes nothing and adds none.
    m_startupArchiveOptions = check ? ArchiveOptions() : settleStartupArchive(plan);

    // 2. and 3. The placeholder window, made and served by this thread while the VM is
    // prepared, and the splash screen.
    if (!check && plan.memoryCheckLimits) m_placeholderWindow.create();
    if (!check) showSplashScreen(plan.library, plan.splashFile, plan.splashJar);

    // 4. The JVM library.
    m_jvmLibrary = std::make_unique<platform::JVMLibrary>(plan.library);
    if (check) {
        runVm(plan, until);
        return;
    }

    // As java: the VM is created, main runs and the VM is destroyed on a new thread
    // whose stack -Xss sizes; the process's first thread has a stack that neither the
    // options nor the VM control (ulimit -s, the executable's header), on which Java
    // code misbehaves. This thread serves the placeholder window until main is next, then
    // waits, and takes over the failure.
    struct MainThread {
        JVMLauncher* launcher;
        const LaunchPlan* plan;
        std::exception_ptr failure;
    } mainThread{this, &plan, nullptr};
    const std::size_t stackSize =
        mainThreadStackSize(plan.mainThreadStackSize, m_jvmLibrary->getDefaultJavaVMInitArgs());
    const platform::ThreadBody body = [](void* context) {
        MainThread& thread = *static_cast<MainThread*>(context);
        try {
            thread.launcher->runVm(*thread.plan, Until::mainReturns);
        } catch (...) {
            thread.failure = std::current_exception();
        }
        return 0;
    };
    // Where no thread can be made, the VM runs on this one, as java does.
    if (platform::ThreadHandle thread = platform::startThread(stackSize, body, &mainThread)) {
        m_placeholderWindow.serveUntilMainIsNext(thread);
        platform::joinThread(thread);
    } else {
        body(&mainThread);
    }
    if (mainThread.failure) std::rethrow_exception(mainThread.failure);
}

void JVMLauncher::runVm(const LaunchPlan& plan, Until until) {
    const bool check = until == Until::mainFound;
    // 5. to 7. The VM, in the working folder it is to have. Heap sizing sees the
    // address space with the library in place.
    JavaVMInitArgs args{};
    setupJvmInitArgs(plan, args, check);
    enterWorkingFolder(plan);
    JNIEnv* env = createJavaVM(plan, args);
    m_vmCreated = true;
    if (!plan.mainJar.configured.empty()) {
        const std::wstring failure = applyMainJarManifest(env, plan.mainJar, check);
        if (!failure.empty()) {
            takePendingException(env);
            throw FailureMessage(failure);
        }
    }

    // 8. to 10. Main class, main method and its arguments.
    const std::wstring& mainClassName = plan.jniMainClass;
    jclass mainClass = findMainClass(env, mainClassName);
    m_mainClassFound = true;
    // A start that lists its classes for the start-up archive has listed those of its
    // start-up now: the next start may have the archive made while this program runs.
    if (!check) platform::releaseKeptLock();
    const MainMethod mainMethod = findMain(env, mainClass, plan);
    m_mainMethodFound = true;
    jobjectArray arguments = makeMainArguments(env, plan);
    if (check) {
        m_javaVM->DestroyJavaVM();
        m_javaVM = nullptr;
        m_jvmLibrary.reset();
        return;
    }

    // 11. Console-control handler. It takes its own copy of the name now: event
    // threads must not read the plan while this thread may use it.
    if (plan.trapConsoleControl && !installConsoleControl(m_javaVM, mainClassName))
        throw FailureMessage(msg::consoleEventsNotCaught);

    // 12. The placeholder window's end, on the thread that serves it.
    m_placeholderWindow.mainIsNext();

    // 13. and 14. main.
    callMain(env, mainClass, mainMethod, arguments);
    const bool mainThrew = env->ExceptionCheck() == JNI_TRUE;

    // 15. Tear down as java does. Detaching ends the main thread for Java
    // (Thread.join, isAlive) and hands an exception that left main to the thread's
    // uncaught-exception handler; DestroyJavaVM then waits for the program's other
    // non-daemon threads and runs its shutdown hooks, so no buffered data is lost.
    if (m_javaVM->DetachCurrentThread() != JNI_OK) describePendingException(env);
    m_javaVM->DestroyJavaVM();
    m_javaVM = nullptr;
    // Whether or not it was installed; before the library goes, so that no event
    // thread calls into a released library.
    removeConsoleControl();
    m_jvmLibrary.reset();
    if (mainThrew) throw FailureMessage(msg::mainThrew(mainClassName));
}

void JVMLauncher::setupJvmInitArgs(const LaunchPlan& plan, JavaVMInitArgs& args, bool check) {
    // Reporting: an option that cannot be made says why itself.
    guardedReporting(msg::settingUpInitArguments, [&] {
        args.version = JNI_VERSION_1_2;
        args.nOptions = 0;
        args.options = nullptr;
        args.ignoreUnrecognized = JNI_FALSE;
        if (plan.optionsFailure) throw *plan.optionsFailure;
        // The free block is measured only when it is used: the walk is not free.
        std::vector<std::wstring> options = plan.heap.capByAddressSpace
                                                 ? optionsWithAddressSpace(plan, platform::largestFreeAddressBlock())
                                                 : plan.options;
        options.insert(options.begin(), m_startupArchiveOptions.front.begin(), m_startupArchiveOptions.front.end());
        options.insert(options.end(), m_startupArchiveOptions.back.begin(), m_startupArchiveOptions.back.end());
        m_vmOptions.assign(options);
        // A launch gives the VM these options and nothing else: the program sees them as
        // its input arguments (and restarts itself with them). Only a check, which never
        // runs main, adds the invocation hooks: first, where the VM takes them before it
        // reads (and may refuse) any other option, so that its complaint is heard, and
        // last, as the check has always heard the VM.
        if (check) {
            const std::vector<JavaVMOption> early = VmCreationWatch::earlyHookOptions();
            for (auto hook = early.rbegin(); hook != early.rend(); ++hook) m_vmOptions.prepend(*hook);
            for (const JavaVMOption& hook : VmCreationWatch::hookOptions()) m_vmOptions.append(hook);
        }
        args.nOptions = m_vmOptions.count();
        args.options = m_vmOptions.data();
    });
}

JNIEnv* JVMLauncher::createJavaVM(const LaunchPlan& plan, JavaVMInitArgs& args) {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const auto create = [&] { return m_jvmLibrary->createJavaVM()(&vm, reinterpret_cast<void**>(&env), &args); };
    if (m_check) {
        // The launcher's words heard by the check: the VM's reason only where the launcher
        // learns it by its probe, as a console launcher's reader has just read it.
        const VmCreationWatch watch(m_reportAndExit);
        const bool probed = !platform::isConsoleLauncher(plan.launcher);
        if (create() < 0) throw FailureMessage(cannotCreateJavaVm(probed ? watch.printed() : std::wstring()));
    } else {
        // Without hooks the VM prints its reason to its own streams, and may end the
        // process itself (VmCreationExit); the probe hears it again where those streams
        // are not seen.
        const VmCreationExit exit(m_showFailure, plan.library, args);
        if (create() < 0) throw FailureMessage(cannotCreateJavaVmProbed(plan.library, args));
    }
    if (takePendingException(env)) throw FailureMessage(msg::errorCreatingJavaVm);
    m_javaVM = vm;
    return env;
}

jclass JVMLauncher::findMainClass(JNIEnv* env, const std::wstring& name) {
    jclass mainClass = env->FindClass(toModifiedUtf8(platform::toUtf16(name)).c_str());
    if (takePendingException(env))
        throw FailureMessage(msg::errorFindingClass(name));
    if (!mainClass) throw FailureMessage(msg::cannotFindMainClass(name));
    return mainClass;
}

MainMethod JVMLauncher::findMain(JNIEnv* env, jclass mainClass, const LaunchPlan& plan) {
    const std::wstring& name = plan.jniMainClass;
    const MainMethod main = findMainMethod(env, mainClass, name);
    if (takePendingException(env))
        throw FailureMessage(msg::errorGettingMain(name));
    if (!main.method) throw FailureMessage(msg::cannotFindMain);
    return main;
}

jobjectArray JVMLauncher::makeMainArguments(JNIEnv* env, const LaunchPlan& plan) {
    const FailureMessage failed = msg::errorSettingArguments(plan.jniMainClass);
    const std::vector<std::wstring>& arguments = plan.arguments;
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        takePendingException(env);
        throw failed;
    }
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(arguments.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!array) {
        takePendingException(env);
        throw FailureMessage(msg::errorMakingArgumentArray);
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Arguments reach Java as UTF-16, untouched by any code page.
        const std::u16string units = platform::toUtf16(arguments[i]);
        jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
        if (!text || env->ExceptionCheck()) {
            takePendingException(env);
            throw failed;
        }
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        // Each string lives on in the array: its local reference would only fill the
        // frame, whose capacity is small, for any number of arguments.
        env->DeleteLocalRef(text);
        if (env->ExceptionCheck()) {
            takePendingException(env);
            throw failed;
        }
    }
    return array;
}
