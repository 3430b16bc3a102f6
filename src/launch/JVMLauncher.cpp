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
#include "settings/Properties.h"

namespace {

// Prints the pending exception, if any, to the VM's standard error.
bool describePendingException(JNIEnv* env) {
    if (!env->ExceptionOccurred()) return false;
    env->ExceptionDescribe();
    return true;
}

}  // namespace

JVMLauncher::JVMLauncher(Properties& properties) : m_properties(properties) {}

JVMLauncher::~JVMLauncher() = default;

void JVMLauncher::launch() {
    guardedReporting(L"Error while launching program with JVM.", [&] {
        // 1. Debug records; they show the class path and library path made of the
        // configured folders.
        resolveFoldersForWorkingDir(m_properties);
        prepareClassPathAndLibraryPath(m_properties);
        writeDebugRecords(m_properties);
        const JVMCandidate* jvm = m_properties.getChosenJvm();
        if (!jvm) throw FailureMessage(L"No JVM was chosen.");

        // 2. Placeholder window, and 3. splash screen.
        if (m_properties.isMemoryCheckLimits()) m_placeholderWindow.create();
        showSplashScreen(*jvm, m_properties.getSplashFile());

        // 4. The JVM library.
        m_jvmLibrary = std::make_unique<platform::JVMLibrary>(jvm->getJvmPath());

        // 5. Heap sizing sees the address space with the library in place.
        addHeapSizeOptions(m_properties);

        // 6. and 7. The VM, in the working folder it is to have.
        JavaVMInitArgs args{};
        setupJvmInitArgs(args);
        enterWorkingDir(m_properties);
        JNIEnv* env = createJavaVM(args);

        // 8. to 10. Main class, main method and its arguments.
        const std::wstring mainClassName = m_properties.getJniMainClass();
        jclass mainClass = findMainClass(env, mainClassName);
        jmethodID mainMethod = findMainMethod(env, mainClass, mainClassName);
        jobjectArray arguments = makeMainArguments(env, mainClassName);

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

void JVMLauncher::setupJvmInitArgs(JavaVMInitArgs& args) {
    // Reporting: an option that cannot be made says why itself.
    guardedReporting(L"Error while setting up JVM init arguments.", [&] {
        args.version = JNI_VERSION_1_2;
        args.nOptions = 0;
        args.options = nullptr;
        args.ignoreUnrecognized = JNI_FALSE;
        addClassPathAndLibraryPathOptions(m_properties);
        addClosingOptions(m_properties);
        m_vmOptions.assign(m_properties.getJavaSystemProperties());
        args.nOptions = m_vmOptions.count();
        args.options = m_vmOptions.data();
    });
}

JNIEnv* JVMLauncher::createJavaVM(JavaVMInitArgs& args) {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint result = m_jvmLibrary->createJavaVM()(&vm, reinterpret_cast<void**>(&env), &args);
    if (result < 0) throw FailureMessage(L"Cannot create Java VM.");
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
