// The event table and callInitiateExit against a fake VM whose JNI tables record every
// call, so each path shows its exact sequence of JNI calls.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "launch/ConsoleControl.h"

namespace {

struct FakeJvm {
    bool attachFails = false;
    bool classFound = true;
    bool methodFound = true;
    bool exceptionPending = false;
    std::vector<std::string> calls;
};
FakeJvm fake;

_jclass fakeClass;
_jmethodID* const fakeMethod = reinterpret_cast<_jmethodID*>(&fakeClass);
_jthrowable fakeException;

JNINativeInterface_ makeEnvTable();
JNINativeInterface_ envTable = makeEnvTable();
JNIEnv_ env{&envTable};

jint JNICALL attachCurrentThread(JavaVM*, void** penv, void* args) {
    fake.calls.push_back(args ? "AttachCurrentThread with arguments" : "AttachCurrentThread");
    if (fake.attachFails) return JNI_ERR;
    *penv = &env;
    return JNI_OK;
}

jint JNICALL detachCurrentThread(JavaVM*) {
    fake.calls.push_back("DetachCurrentThread");
    return JNI_OK;
}

jclass JNICALL findClass(JNIEnv*, const char* name) {
    fake.calls.push_back(std::string("FindClass ") + name);
    return fake.classFound ? &fakeClass : nullptr;
}

jmethodID JNICALL getStaticMethodID(JNIEnv*, jclass cls, const char* name, const char* signature) {
    fake.calls.push_back(std::string("GetStaticMethodID ") + (cls == &fakeClass ? "" : "(wrong class) ") + name + " " +
                         signature);
    return fake.methodFound ? fakeMethod : nullptr;
}

// The C++ JNIEnv wrapper forwards the variadic call to the va_list form.
void JNICALL callStaticVoidMethodV(JNIEnv*, jclass cls, jmethodID method, va_list arguments) {
    jint value = va_arg(arguments, jint);
    bool right = cls == &fakeClass && method == fakeMethod;
    fake.calls.push_back(std::string("CallStaticVoidMethod ") + (right ? "" : "(wrong target) ") +
                         std::to_string(value));
}

jthrowable JNICALL exceptionOccurred(JNIEnv*) {
    fake.calls.push_back("ExceptionOccurred");
    return fake.exceptionPending ? &fakeException : nullptr;
}

void JNICALL exceptionDescribe(JNIEnv*) {
    fake.calls.push_back("ExceptionDescribe");
}

JNINativeInterface_ makeEnvTable() {
    JNINativeInterface_ table{};
    table.FindClass = findClass;
    table.GetStaticMethodID = getStaticMethodID;
    table.CallStaticVoidMethodV = callStaticVoidMethodV;
    table.ExceptionOccurred = exceptionOccurred;
    table.ExceptionDescribe = exceptionDescribe;
    return table;
}

JNIInvokeInterface_ makeVmTable() {
    JNIInvokeInterface_ table{};
    table.AttachCurrentThread = attachCurrentThread;
    table.DetachCurrentThread = detachCurrentThread;
    return table;
}
JNIInvokeInterface_ vmTable = makeVmTable();
JavaVM_ vm{&vmTable};

class ConsoleControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake = FakeJvm();
        ASSERT_TRUE(installConsoleControl(&vm, L"com/example/App"));
    }
    void TearDown() override { removeConsoleControl(); }
};

const std::vector<std::string> initiateExitCalled = {
    "AttachCurrentThread",
    "FindClass com/example/App",
    "GetStaticMethodID initiateExit (I)V",
    "CallStaticVoidMethod 0",
    "ExceptionOccurred",
    "DetachCurrentThread",
};

TEST_F(ConsoleControlTest, EventTableSaysWhichEventsReachInitiateExitAndWhichAreHandled) {
    struct Case {
        std::uint32_t eventType;
        bool callsInitiateExit;
        bool handled;
    } cases[] = {
        {0, true, true},    // Ctrl+C
        {1, true, true},    // Ctrl+Break
        {2, true, true},    // close
        {3, false, false},  {4, false, false},
        {5, false, true},   // logoff
        {6, true, true},    // shutdown
        {7, false, false},  {0xFFFFFFFF, false, false},
    };
    for (const Case& c : cases) {
        fake.calls.clear();
        EXPECT_EQ(consoleCtrlHandler(c.eventType), c.handled) << "event " << c.eventType;
        EXPECT_EQ(fake.calls, c.callsInitiateExit ? initiateExitCalled : std::vector<std::string>())
            << "event " << c.eventType;
    }
}

TEST_F(ConsoleControlTest, EachOutcomeEndsDetachedDescribesAPendingExceptionAndSaysWhetherDelivered) {
    std::vector<std::string> calledAndThrew = initiateExitCalled;
    calledAndThrew.insert(calledAndThrew.end() - 1, "ExceptionDescribe");
    struct Case {
        const char* name;
        FakeJvm setup;
        std::vector<std::string> calls;
        bool delivered;
    } cases[] = {
        {"attach fails: the VM is gone, nothing to detach", {true, true, true, false, {}}, {"AttachCurrentThread"},
         false},
        {"class missing, exception pending",
         {false, false, true, true, {}},
         {"AttachCurrentThread", "FindClass com/example/App", "ExceptionOccurred", "ExceptionDescribe",
          "DetachCurrentThread"},
         false},
        {"class missing, nothing pending",
         {false, false, true, false, {}},
         {"AttachCurrentThread", "FindClass com/example/App", "ExceptionOccurred", "DetachCurrentThread"},
         false},
        {"initiateExit missing, exception pending",
         {false, true, false, true, {}},
         {"AttachCurrentThread", "FindClass com/example/App", "GetStaticMethodID initiateExit (I)V",
          "ExceptionOccurred", "ExceptionDescribe", "DetachCurrentThread"},
         false},
        {"initiateExit throws", {false, true, true, true, {}}, calledAndThrew, false},
        {"initiateExit returns", {false, true, true, false, {}}, initiateExitCalled, true},
    };
    for (Case& c : cases) {
        fake = c.setup;
        EXPECT_EQ(callInitiateExit(), c.delivered) << c.name;
        EXPECT_EQ(fake.calls, c.calls) << c.name;
    }
}

TEST_F(ConsoleControlTest, AnUndeliveredEventGoesToTheNextHandler) {
    fake.methodFound = false;
    for (std::uint32_t event : {0u, 1u, 2u, 6u}) EXPECT_FALSE(consoleCtrlHandler(event)) << "event " << event;
    EXPECT_TRUE(consoleCtrlHandler(5));  // logoff is never passed on
}

TEST(ConsoleControl, EventThreadsUseTheNameAsItWasAtInstallation) {
    std::wstring name = L"com/example/App";
    ASSERT_TRUE(installConsoleControl(&vm, name));
    name = L"changed/Later";
    fake = FakeJvm();
    callInitiateExit();
    removeConsoleControl();
    EXPECT_EQ(fake.calls, initiateExitCalled);
}

}  // namespace
