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

    JVMLauncher launcher(m_properties);
    launcher.launch();

    const std::string main = hex("com/example/App");
    const std::vector<std::string> expected = {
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
        "GetStaticMethodID " + hex("com/example/App.main([Ljava/lang/String;)V"),
        "ExceptionOccurred no",
        "NewStringUTF ",
        "FindClass " + hex("java/lang/String"),
        "NewObjectArray 2 java/lang/String",
        "NewString 1 " + units(u"a"),
        "SetObjectArrayElement 0 " + units(u"a"),
        "NewString 4 " + units(u"\u0436\u20ac\U0001F600"),
        "SetObjectArrayElement 1 " + units(u"\u0436\u20ac\U0001F600"),
        "ExceptionOccurred no",
        "CallStaticVoidMethod com/example/App 2",
        "ExceptionOccurred no",
        "DestroyJavaVM",
        "unload",
    };
    EXPECT_EQ(transcript(), expected);
    EXPECT_EQ(m_properties.getMainClass(), L"com.example.App");
    EXPECT_EQ(launcher.getJavaVM(), nullptr);  // destroyed
}

TEST_F(Launcher, NoArgumentsGiveAnEmptyArray) {
    JVMLauncher launcher(m_properties);
    launcher.launch();
    const std::vector<std::string> lines = transcript();
    EXPECT_EQ(lines[0], "JNI_CreateJavaVM version=00010002 nOptions=1 ignoreUnrecognized=0");
    EXPECT_EQ(lines[1], "option " + hex("-Dsun.java.command=com.example.App"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NewObjectArray 0 java/lang/String"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CallStaticVoidMethod com/example/App 0"), lines.end());
}

TEST_F(Launcher, EachInjectedFailureReportsItsMessage) {
    struct Case {
        const char* step;
        std::string message;
        bool described;
        bool destroyed = false;  // only an exception out of main lets the VM end in order
    } cases[] = {
        {"create", "Cannot create Java VM.", false},
        {"create-exception", "Error occurred while creating Java VM.", true},
        {"find-class-exception", "Error occurred while attempting to find Java class com/example/App", true},
        {"class-missing", "Cannot find main Java class com/example/App", false},
        {"method-exception", "Error occurred while getting main method in Java class com/example/App", true},
        {"method-missing", "Cannot find main method in Java class.", false},
        {"array", "Error creating new object array to hold command line arguments.", false},
        {"arguments-exception", "Error occurred while setting command line arguments for the Java class com/example/App",
         true},
        {"main-exception", "Error occured while calling main method in Java class com/example/App", true, true},
    };
    m_properties.setCommandLineArgument(L"x", 0);
    const FailureDetailShown shown;
    for (const Case& c : cases) {
        std::remove(m_transcript.c_str());
        setEnvironment("TOVIR_STUB_FAIL", c.step);
        JVMLauncher launcher(m_properties);
        EXPECT_EQ(reportedText([&] { launcher.launch(); }), shownWithDetail(platform::fromUtf8(c.message))) << c.step;
        const std::vector<std::string> lines = transcript();
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "DestroyJavaVM") != lines.end(), c.destroyed) << c.step;
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "ExceptionDescribe") != lines.end(), c.described) << c.step;
        // The launcher leaves a failed VM alone; the test cleans up after it.
        if (JavaVM* vm = launcher.getJavaVM()) vm->DestroyJavaVM();
    }
}

TEST_F(Launcher, LibraryThatCannotBeUsedIsNamedWithTheReasonBeforeAnyCall) {
    if (onWindows) GTEST_SKIP() << "the system's reasons differ; the end-to-end suite checks the message box";
    struct Case {
        std::wstring path;
        std::wstring beginning;
        std::wstring reason;
    } cases[] = {
        {L"/no/such/libjvm.so", L"Cannot load the JVM library /no/such/libjvm.so: ", L"No such file"},
        {nativePath(TOVIR_STUBHELPER_PATH),
         L"The JVM library " + nativePath(TOVIR_STUBHELPER_PATH) + L" has no JNI_CreateJavaVM: ", L"JNI_CreateJavaVM"},
    };
    const FailureDetailShown shown;
    for (const Case& c : cases) {
        m_jvm.setJvmPath(c.path);
        const std::wstring text = reportedText([&] { JVMLauncher(m_properties).launch(); });
        EXPECT_EQ(text.rfind(shownWithDetail(c.beginning), 0), 0u) << platform::toNarrow(text);
        EXPECT_NE(text.find(c.reason, shownWithDetail(c.beginning).size()), std::wstring::npos)
            << platform::toNarrow(text);
        EXPECT_TRUE(transcript().empty());
    }
}
