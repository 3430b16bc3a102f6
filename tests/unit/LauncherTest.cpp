#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "JvmTestHomes.h"
#include "jvmselect/JVMCandidate.h"
#include "launch/JVMLauncher.h"
#include "launch/VmFailureProbe.h"
#include "platform/platform.h"
#include "settings/Properties.h"

// A whole launch against the stub JVM library, read back from its transcript.
namespace {

const bool onWindows = platform::pathSeparator == L'\\';

// Build paths are Linux paths; under Wine they are reached through drive Z:.
std::wstring nativePath(const std::string& path) {
    std::wstring wide(path.begin(), path.end());
    if (!onWindows) return wide;
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return L"Z:" + wide;
}

void setEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

std::string hex(const std::string& bytes) {
    std::string out;
    char digits[3];
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        out += digits;
    }
    return out;
}

std::string units(const std::u16string& text) {
    std::string out;
    char digits[5];
    for (char16_t c : text) {
        std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(c));
        out += digits;
    }
    return out;
}

// Stands in for the dialog, which only start-up shows: the text on standard error, then
// status 1.
[[noreturn]] void reportOnStandardError(const ReportedFailure& failure) {
    std::fprintf(stderr, "reported: %s\n", platform::toNarrow(failure.text).c_str());
    std::fflush(stderr);
    std::exit(1);
}

// Stands in for the dialog shown as the process already ends: the text alone.
void showOnStandardError(const ReportedFailure& failure) {
    std::fprintf(stderr, "reported: %s\n", platform::toNarrow(failure.text).c_str());
    std::fflush(stderr);
}

// The invocation hooks, which a probe puts before the launch's options, in the
// transcript's form.
const std::vector<std::string> hookOptionLines = {
    "option " + hex("vfprintf"), "option-extra-info-set", "option " + hex("exit"),
    "option-extra-info-set",     "option " + hex("abort"), "option-extra-info-set",
};

// Where the VM's own output is seen with the failure (a console program: Linux, and this
// test program on Windows as well), the launcher's failure follows it alone; elsewhere (the
// GUI launcher, the end-to-end suite's) a probe heard the reason, which the failure carries.
std::string withProbedReason(const std::string& reason) {
    return !platform::isConsoleLauncher() && !reason.empty() ? " " + reason : "";
}

class Launcher : public ::testing::Test {
protected:
    void SetUp() override {
        // Named once per test process; a death test's child runs SetUp again and must
        // find the parent's name, which it inherits through the environment.
        const char* named = std::getenv("TOVIR_STUB_TRANSCRIPT");
        m_transcript = named && *named ? named
                                       : ::testing::TempDir() + "tovir-launcher-" +
                                             std::to_string(platform::processId()) + ".txt";
        setEnvironment("TOVIR_STUB_TRANSCRIPT", m_transcript);
        setEnvironment("TOVIR_STUB_FAIL", "");
        m_jvm.setJvmPath(nativePath(TOVIR_STUBJVM_PATH));
        m_properties.setChosenJvm(&m_jvm);
        m_properties.setMainClass(L"com.example.App");
    }
    void TearDown() override { std::remove(m_transcript.c_str()); }

    std::vector<std::string> transcript() const {
        std::vector<std::string> lines;
        std::ifstream in(m_transcript);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::string m_transcript;
    JVMCandidate m_jvm;
    Properties m_properties;
};

}  // namespace

TEST_F(Launcher, CallsTheVmInOrderWithOptionsClassAndUtf16Arguments) {
    m_properties.addJavaSystemProperty(L"-Dfirst=1");
    m_properties.addJavaSystemProperty(L"-Djava.class.path=classes");
    m_properties.addLibraryPathDir(L"native");
    m_properties.setMemoryMaxLowerLimit(L"65536");
    m_properties.setMemoryInitLowerLimit(L"4096");
    m_properties.setCommandLineArgument(L"a", 0);
    m_properties.setCommandLineArgument(L"\u0436\u20ac\U0001F600", 2);  // position 1 stays an empty gap

    JVMLauncher launcher(reportOnStandardError);
    launcher.launch(planLaunchOf(m_properties));

    const std::string main = hex("com/example/App");
    const std::vector<std::string> expected = {
        "JNI_GetDefaultJavaVMInitArgs",  // for main's stack size: no -Xss
        // The plan's options and nothing else: no hooks, no extra information.
        "JNI_CreateJavaVM version=00010002 nOptions=6 ignoreUnrecognized=0",
        "option " + hex("-Dfirst=1"),
        "option " + hex("-Djava.class.path=classes"),
        "option " + hex("-Xmx65536k"),
        "option " + hex("-Xms4096k"),
        "option " + hex("-Djava.library.path=native"),
        "option " + hex(platform::toNarrow(L"-Dsun.java.command=com.example.App a \u0436\u20ac\U0001F600")),
        "ExceptionOccurred no",
        "FindClass " + main,
        "ExceptionOccurred no",
        // The VM's version decides how main is found.
        "FindClass " + hex("java/lang/System"),
        "GetStaticMethodID " + hex("java/lang/System.getProperty(Ljava/lang/String;)Ljava/lang/String;"),
        "NewStringUTF " + hex("java.specification.version"),
        "CallStaticObjectMethod java/lang/System",
        "DeleteLocalRef",
        "DeleteLocalRef",
        "GetStaticMethodID " + hex("com/example/App.main([Ljava/lang/String;)V"),
        "ExceptionOccurred no",
        "FindClass " + hex("java/lang/String"),
        "NewObjectArray 2 java/lang/String",
        "DeleteLocalRef",
        "NewString 1 " + units(u"a"),
        "SetObjectArrayElement 0 " + units(u"a"),
        "DeleteLocalRef",
        "NewString 4 " + units(u"\u0436\u20ac\U0001F600"),
        "SetObjectArrayElement 1 " + units(u"\u0436\u20ac\U0001F600"),
        "DeleteLocalRef",
        "CallStaticVoidMethod com/example/App 2",
        "DetachCurrentThread",
        "DestroyJavaVM",
        "unload",
    };
    EXPECT_EQ(transcript(), expected);
    EXPECT_EQ(m_properties.getMainClass(), L"com.example.App");
    EXPECT_EQ(launcher.getJavaVM(), nullptr);  // destroyed
}

// The VM is created on a new thread whose stack is the size java would give main's.
TEST_F(Launcher, TheVmIsCreatedOnAThreadWithMainsStackSize) {
    struct Case {
        const wchar_t* option;  // none: the VM's default
        const char* vmDefaultKb;
        unsigned long expectedKb;
    } cases[] = {
        {L"-Xss3m", "1536", 3072},
        {L"-XX:ThreadStackSize=2048", "1536", 2048},
        {nullptr, "1536", 1536},
    };
    setEnvironment("TOVIR_STUB_RECORD_STACK", "1");
    for (const Case& c : cases) {
        std::remove(m_transcript.c_str());
        setEnvironment("TOVIR_STUB_DEFAULT_STACK_KB", c.vmDefaultKb);
        Properties properties;
        properties.setChosenJvm(&m_jvm);
        properties.setMainClass(L"com.example.App");
        if (c.option) properties.addJavaSystemProperty(c.option);
        JVMLauncher(reportOnStandardError).launch(planLaunchOf(properties));
        unsigned long kb = 0;
        for (const std::string& line : transcript()) std::sscanf(line.c_str(), "thread stack %lu KB", &kb);
        // Windows reserves exactly the size asked for. glibc may hand a new thread the
        // cached stack of an ended one, when that is at most four times as large.
        EXPECT_GE(kb, c.expectedKb) << c.expectedKb;
        EXPECT_LT(kb, 4 * c.expectedKb) << c.expectedKb;
    }
    setEnvironment("TOVIR_STUB_RECORD_STACK", "");
    setEnvironment("TOVIR_STUB_DEFAULT_STACK_KB", "");
}

TEST_F(Launcher, NoArgumentsGiveAnEmptyArray) {
    JVMLauncher launcher(reportOnStandardError);
    launcher.launch(planLaunchOf(m_properties));
    const std::vector<std::string> lines = transcript();
    EXPECT_EQ(lines[1], "JNI_CreateJavaVM version=00010002 nOptions=1 ignoreUnrecognized=0");
    EXPECT_EQ(lines[2], "option " + hex("-Dsun.java.command=com.example.App"));
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "option-extra-info-set"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NewObjectArray 0 java/lang/String"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CallStaticVoidMethod com/example/App 0"), lines.end());
}

TEST_F(Launcher, EachInjectedFailureReportsItsMessage) {
    struct Case {
        const char* step;
        std::string message;
        bool described;
        bool destroyed = false;  // only an exception out of main lets the VM end in order
        // An exception out of main reaches the thread's uncaught-exception handler as
        // the thread detaches, before the VM is destroyed.
        bool uncaught = false;
    } cases[] = {
        // The VM printed nothing: the probe could not tell why.
        {"create", "Cannot create Java VM." + withProbedReason("(The JVM's reason could not be learned.)"), false},
        {"create-reason", "Cannot create Java VM." + withProbedReason("Stub option -Xstub is not valid"), false},
        {"create-exception", "Error occurred while creating Java VM.", true},
        {"find-class-exception", "Error occurred while attempting to find Java class com/example/App", true},
        {"class-missing", "Cannot find main Java class com/example/App", false},
        {"method-exception", "Error occurred while getting main method in Java class com/example/App", true},
        {"method-missing", "Cannot find main method in Java class.", false},
        {"array", "Error creating new object array to hold command line arguments.", false},
        {"arguments-exception", "Error occurred while setting command line arguments for the Java class com/example/App",
         true},
        {"main-exception", "Error occured while calling main method in Java class com/example/App", false, true, true},
    };
    m_properties.setCommandLineArgument(L"x", 0);
    const FailureDetailShown shown;
    for (const Case& c : cases) {
        std::remove(m_transcript.c_str());
        setEnvironment("TOVIR_STUB_FAIL", c.step);
        EXPECT_EQ(reportedText([&] { JVMLauncher(reportOnStandardError).launch(planLaunchOf(m_properties)); }),
                  shownWithDetail(platform::fromUtf8(c.message)))
            << c.step;
        const std::vector<std::string> lines = transcript();
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "DestroyJavaVM") != lines.end(), c.destroyed) << c.step;
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "ExceptionDescribe") != lines.end(), c.described) << c.step;
        const auto detached = std::find(lines.begin(), lines.end(), "DetachCurrentThread uncaught");
        EXPECT_EQ(detached != lines.end(), c.uncaught) << c.step;
        if (c.uncaught) {
            EXPECT_LT(detached, std::find(lines.begin(), lines.end(), "DestroyJavaVM")) << c.step;
        }
    }
}

TEST_F(Launcher, LibraryThatCannotBeUsedIsNamedWithTheReasonBeforeAnyCall) {
    // The system's words for a reason depend on its version and language; on Windows the
    // error number that follows them is the reason to look for.
    const std::wstring missing = nativePath(onWindows ? "/no/such/bin/server/jvm.dll" : "/no/such/libjvm.so");
    const std::wstring helper = nativePath(TOVIR_STUBHELPER_PATH);
    struct Case {
        std::wstring path;
        std::wstring beginning;
        std::wstring reason;
    } cases[] = {
        {missing, L"Cannot load the JVM library " + missing + L": ", onWindows ? L"(error 126)" : L"No such file"},
        {helper, L"The JVM library " + helper + L" has no JNI_CreateJavaVM: ",
         onWindows ? L"(error 127)" : L"JNI_CreateJavaVM"},
    };
    const FailureDetailShown shown;
    for (const Case& c : cases) {
        m_jvm.setJvmPath(c.path);
        const std::wstring text =
            reportedText([&] { JVMLauncher(reportOnStandardError).launch(planLaunchOf(m_properties)); });
        EXPECT_EQ(text.rfind(shownWithDetail(c.beginning), 0), 0u) << platform::toNarrow(text);
        EXPECT_NE(text.find(c.reason, shownWithDetail(c.beginning).size()), std::wstring::npos)
            << platform::toNarrow(text);
        EXPECT_TRUE(transcript().empty());
    }
}

TEST_F(Launcher, VmEndingTheProcessWhileCreatedShowsTheFailureAndKeepsItsEnd) {
    // Without hooks the VM ends the process itself; the exit handler tells its refusal
    // (status 1 on the creating thread) and shows the failure as the process ends.
    const FailureDetailShown shown;
    struct Case {
        const char* step;
        std::string shown;  // a pattern
    } cases[] = {
        {"create-abort", withProbedReason("Error occurred during initialization of VM Stub heap of 512k is too small")},
        // A long reason keeps its first words; the rest is the probe's test's.
        {"create-long-reason",
         withProbedReason("Error occurred during initialization of VM Stub reason line 00001 of a reason .*")},
    };
    for (const Case& c : cases) {
        setEnvironment("TOVIR_STUB_FAIL", c.step);
        // What the stub prints to standard output is no part of the test's log.
        EXPECT_EXIT((std::freopen(onWindows ? "NUL" : "/dev/null", "w", stdout),
                     JVMLauncher(reportOnStandardError, showOnStandardError).launch(planLaunchOf(m_properties))),
                    ::testing::ExitedWithCode(1),
                    "^reported: Error in Java launcher\\. Cannot create Java VM\\." + c.shown + "\n$")
            << c.step;
        const std::vector<std::string> lines = transcript();
        // The VM made its own end, which the launcher let run.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "abort hook returned"), lines.end()) << c.step;
        std::remove(m_transcript.c_str());
    }
}

TEST_F(Launcher, AProbeRepeatsTheCreationWithHooksFirstAndAnswersWhatTheVmPrinted) {
    char option[] = "-Dprobe=\xc3\xa9 x";  // the bytes the VM got, passed on unchanged
    JavaVMOption options[] = {{option, nullptr}};
    const JavaVMInitArgs args{JNI_VERSION_1_2, 1, options, JNI_FALSE};
    const std::wstring library = nativePath(TOVIR_STUBJVM_PATH);
    struct Case {
        const char* step;
        std::wstring reason;  // empty: the probe cannot tell
    } cases[] = {
        {"create-reason", L"Stub option -Xstub is not valid"},
        {"create-abort", L"Error occurred during initialization of VM Stub heap of 512k is too small"},
        {"create-exit", L""},  // an end that Java code asked for is no refusal
        {"", L""},             // the VM starts this time; main is never sought
    };
    setEnvironment("TOVIR_STUB_EXIT_STATUS", "143");
    for (const Case& c : cases) {
        std::remove(m_transcript.c_str());
        setEnvironment("TOVIR_STUB_FAIL", c.step);
        EXPECT_EQ(platform::toNarrow(probeVmFailure(library, args)), platform::toNarrow(c.reason)) << c.step;
        const std::vector<std::string> lines = transcript();
        ASSERT_GE(lines.size(), 8u) << c.step;
        EXPECT_EQ(lines[0], "JNI_CreateJavaVM version=00010002 nOptions=4 ignoreUnrecognized=0") << c.step;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 7), hookOptionLines) << c.step;
        EXPECT_EQ(lines[7], "option " + hex(option)) << c.step;
        EXPECT_EQ(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("FindClass", 0) == 0; }),
                  lines.end())
            << c.step;
    }
    setEnvironment("TOVIR_STUB_EXIT_STATUS", "");

    // A long reason keeps its first words and its last, with the marker between.
    setEnvironment("TOVIR_STUB_FAIL", "create-long-reason");
    const std::string reason = platform::toNarrow(probeVmFailure(library, args));
    EXPECT_EQ(reason.rfind("Error occurred during initialization of VM Stub reason line 00001 of a reason", 0), 0u);
    EXPECT_NE(reason.find(" [...] Stub reason line "), std::string::npos);
    EXPECT_EQ(reason.substr(reason.size() - 16), "Stub reason ends");

    // A probe that does not end in its time is ended, and tells nothing.
    setEnvironment("TOVIR_STUB_FAIL", "create-probe-hangs");
    EXPECT_EQ(probeVmFailure(library, args, 3000), L"");
}

TEST(VmFailureProbe, OnlyAParentsChannelsMakeAProbeRun) {
    // Without the parent's secret (or with one that its channel does not carry) no
    // channels make a probe run.
    for (const char* value : {"nonsense", "3;4", "3,", "99999,99998", "3,4", "3,4,0123456789abcdef0123456789abcdef",
                              "3,4,not-a-secret"}) {
        setEnvironment(vmProbeVariable, value);
        EXPECT_FALSE(answerVmProbe().has_value()) << value;
    }
    setEnvironment(vmProbeVariable, "");
}

TEST_F(Launcher, VmEndAskedForWhileCreatedKeepsItsStatusAndShowsNoFailure) {
    // Java code asked the VM to end as it started: its handler of SIGINT, SIGTERM or
    // SIGHUP (128 + the signal), or System.exit. java ends so, without a word.
    const FailureDetailShown shown;
    setEnvironment("TOVIR_STUB_FAIL", "create-exit");
    for (int status : {130, 143, 129, 1}) {
        setEnvironment("TOVIR_STUB_EXIT_STATUS", std::to_string(status));
        EXPECT_EXIT(JVMLauncher(reportOnStandardError, showOnStandardError).launch(planLaunchOf(m_properties)),
                    ::testing::ExitedWithCode(status), "^$")
            << status;
        const std::vector<std::string> lines = transcript();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "exit hook returned"), lines.end()) << status;
        std::remove(m_transcript.c_str());
    }
    setEnvironment("TOVIR_STUB_EXIT_STATUS", "");
}

TEST_F(Launcher, VmEndingTheProcessOnceCreatedKeepsItsOwnStatus) {
    setEnvironment("TOVIR_STUB_FAIL", "main-exit");
    EXPECT_EXIT(JVMLauncher(reportOnStandardError, showOnStandardError).launch(planLaunchOf(m_properties)),
                ::testing::ExitedWithCode(7),
                "^stub main says goodbye\n$");
    const std::vector<std::string> lines = transcript();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "exit hook returned"), lines.end());
}

TEST_F(Launcher, NoMainClassFailsWithTheConfigurationFileBeforeTheLibraryIsLoaded) {
    struct Case {
        std::wstring executable;
        std::wstring configuration;
    } cases[] = {
        {L"C:\\Apps\\MyApp\\bin\\MYAPP.EXE", L"C:\\Apps\\MyApp\\bin\\MYAPP.lap"},
        {L"/opt/my.app/bin/myapp", L"/opt/my.app/bin/myapp.lap"},
    };
    m_properties.setMainClass(L"");
    const FailureDetailShown shown;
    for (const Case& c : cases) {
        m_properties.setFullPathAndNameOfExe(c.executable);
        EXPECT_EQ(reportedText([&] { JVMLauncher(reportOnStandardError).launch(planLaunchOf(m_properties)); }),
                  shownWithDetail(L"No main class is configured: add tovir.main.class to " + c.configuration));
        EXPECT_TRUE(transcript().empty());
    }
}

namespace {

TEST_F(Launcher, ACheckFindsMainWithoutCallingItAndDestroysTheVm) {
    JVMLauncher launcher(reportOnStandardError);
    launcher.launch(planLaunchOf(m_properties), JVMLauncher::Until::mainFound);
    const std::vector<std::string> lines = transcript();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GetStaticMethodID " + hex("com/example/App.main([Ljava/lang/String;)V")),
              lines.end());
    EXPECT_EQ(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.rfind("CallStaticVoidMethod", 0) == 0; }),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DestroyJavaVM"), lines.end());
    EXPECT_EQ(launcher.getJavaVM(), nullptr);
}

}  // namespace
