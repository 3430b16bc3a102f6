#include "launch/JVMLauncher.h"

#include "common/Guard.h"
#include "common/Text.h"
#include "jvmselect/JVMCandidate.h"
#include "launch/ClassPath.h"
#include "launch/ConsoleControl.h"
#include "launch/DebugRecords.h"
#include "launch/HeapSize.h"
#include "launch/JavaCommand.h"
#include "launch/WorkingFolder.h"
#include "launch/SplashScreen.h"
#include "platform/platform.h"
#include "settings/ConfigurationFileName.h"
#include "settings/Properties.h"

namespace {

// Prints the pending exception, if any, to the VM's standard error.
bool describePendingException(JNIEnv* env) {
    if (!env->ExceptionOccurred()) return false;
    env->ExceptionDescribe();
    return true;
}

}  // namespace

void prepareLaunch(Properties& properties) {
    resolveFoldersForWorkingDir(properties);
    prepareClassPathAndLibraryPath(properties);
}

void requireLaunchable(const Properties& properties) {
    if (!properties.getChosenJvm()) throw FailureMessage(L"No JVM was chosen.");
    // Without a main class there is nothing to run: say so before anything is loaded.
    if (properties.getMainClass().empty())
        throw FailureMessage(L"No main class is configured: add tovir.main.class to " +
                             configurationFileName(properties.getFullPathAndNameOfExe()));
}

const std::vector<std::wstring>& finishOptions(Properties& properties) {
    addHeapSizeOptions(properties);
    addClassPathAndLibraryPathOptions(properties);
    addClosingOptions(properties);
    return properties.getJavaSystemProperties();
}

JVMLauncher::JVMLauncher(Properties& properties, FailureReporter reportAndExit)
    : m_properties(properties), m_reportAndExit(reportAndExit) {}

JVMLauncher::~JVMLauncher() = default;

void JVMLauncher::launch(Until until) {
    guardedReporting(L"Error while launching program with JVM.", [&] {
        // 1. Debug records; they show the class path and library path made of the
        // configured folders.
        // A check leaves no trace: no debug records, no window, no splash.
        const bool check = until == Until::mainFound;
        prepareLaunch(m_properties);
        if (!check) writeDebugRecords(m_properties);
        requireLaunchable(m_properties);
        const JVMCandidate* jvm = m_properties.getChosenJvm();

        // 2. Placeholder window, and 3. splash screen.
        if (m_properties.isMemoryCheckLimits() && !check) m_placeholderWindow.create();
        if (!check) showSplashScreen(*jvm, m_properties.getSplashFile());

        // 4. The JVM library.
        m_jvmLibrary = std::make_unique<platform::JVMLibrary>(jvm->getJvmPath());

        // 5. to 7. The VM, in the working folder it is to have. Heap sizing sees the
        // address space with the library in place.
        JavaVMInitArgs args{};
        setupJvmInitArgs(args, check);
        enterWorkingDir(m_properties);
        JNIEnv* env = createJavaVM(args);

        // 8. to 10. Main class, main method and its arguments.
        const std::wstring mainClassName = m_properties.getJniMainClass();
        jclass mainClass = findMainClass(env, mainClassName);
        jmethodID mainMethod = findMainMethod(env, mainClass, mainClassName);
        jobjectArray arguments = makeMainArguments(env, mainClassName);
        if (until == Until::mainFound) {
            m_javaVM->DestroyJavaVM();
            m_javaVM = nullptr;
            m_jvmLibrary.reset();
            return;
        }

        // 11. Console-control handler. It takes its own copy of the name now: event
        // threads must not read the settings while this thread may use them.
        if (m_properties.isTrapConsoleCtrl() && !installConsoleControl(m_javaVM, mainClassName))
            throw FailureMessage(L"Unable to catch console ctrl events.");

        // 12. The placeholder window's end.
        m_placeholderWindow.destroy();

        // 13. and 14. main, on this thread.
        env->CallStaticVoidMethod(mainClass, mainMethod, arguments);
        const bool mainThrew = describePendingException(env);

        // 15. Tear down, after an exception too, as java does: DestroyJavaVM waits for
        // the program's other non-daemon threads and runs its shutdown hooks, so no
        // buffered data is lost.
        m_javaVM->DestroyJavaVM();
        m_javaVM = nullptr;
        // Whether or not it was installed; before the library goes, so that no event
        // thread calls into a released library.
        removeConsoleControl();
        m_jvmLibrary.reset();
        if (mainThrew) throw FailureMessage(L"Error occured while calling main method in Java class " + mainClassName);
    });
}

void JVMLauncher::setupJvmInitArgs(JavaVMInitArgs& args, bool hooksFirst) {
    // Reporting: an option that cannot be made says why itself.
    guardedReporting(L"Error while setting up JVM init arguments.", [&] {
        args.version = JNI_VERSION_1_2;
        args.nOptions = 0;
        args.options = nullptr;
        args.ignoreUnrecognized = JNI_FALSE;
        m_vmOptions.assign(finishOptions(m_properties));
        // The hooks come last, so that the user's options keep their places for the
        // program. A check puts them first, where the VM takes them before it reads (and
        // may refuse) any other option, so that its complaint is heard.
        const std::vector<JavaVMOption> hooks = VmCreationWatch::hookOptions();
        if (hooksFirst)
            for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook) m_vmOptions.prepend(*hook);
        else
            for (const JavaVMOption& hook : hooks) m_vmOptions.append(hook);
        args.nOptions = m_vmOptions.count();
        args.options = m_vmOptions.data();
    });
}

JNIEnv* JVMLauncher::createJavaVM(JavaVMInitArgs& args) {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    {
        const VmCreationWatch watch(m_reportAndExit);
        if (m_jvmLibrary->createJavaVM()(&vm, reinterpret_cast<void**>(&env), &args) < 0)
            throw FailureMessage(cannotCreateJavaVm(watch.printed()));
    }
    if (describePendingException(env)) throw FailureMessage(L"Error occurred while creating Java VM.");
    m_javaVM = vm;
    return env;
}

jclass JVMLauncher::findMainClass(JNIEnv* env, const std::wstring& name) {
    jclass mainClass = env->FindClass(toModifiedUtf8(platform::toUtf16(name)).c_str());
    if (describePendingException(env))
        throw FailureMessage(L"Error occurred while attempting to find Java class " + name);
    if (!mainClass) throw FailureMessage(L"Cannot find main Java class " + name);
    return mainClass;
}

jmethodID JVMLauncher::findMainMethod(JNIEnv* env, jclass mainClass, const std::wstring& name) {
    jmethodID mainMethod = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
    if (describePendingException(env))
        throw FailureMessage(L"Error occurred while getting main method in Java class " + name);
    if (!mainMethod) throw FailureMessage(L"Cannot find main method in Java class.");
    return mainMethod;
}

jobjectArray JVMLauncher::makeMainArguments(JNIEnv* env, const std::wstring& name) {
    const std::vector<std::wstring> arguments = m_properties.getMainArguments();
    jstring empty = env->NewStringUTF("");
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(arguments.size()), stringClass, empty);
    if (!array) throw FailureMessage(L"Error creating new object array to hold command line arguments.");
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Arguments reach Java as UTF-16, untouched by any code page.
        const std::u16string units = platform::toUtf16(arguments[i]);
        jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
    }
    if (describePendingException(env))
        throw FailureMessage(L"Error occurred while setting command line arguments for the Java class " + name);
    return array;
}
