#include "launch/MainMethod.h"

#include "common/Failure.h"
#include "common/Messages.h"

namespace {

constexpr jint staticModifier = 0x0008;
constexpr jint privateModifier = 0x0002;
constexpr jint abstractModifier = 0x0400;

std::wstring dotted(std::wstring name) {
    for (wchar_t& c : name)
        if (c == L'/') c = L'.';
    return name;
}

// A failure of a reflective call leaves an exception pending, which the caller
// describes: the launch's own failure follows it.
class PendingException {};

jint intResult(JNIEnv* env, jobject object, const char* className, const char* method) {
    jclass type = env->FindClass(className);
    if (!type) throw PendingException{};
    jmethodID id = env->GetMethodID(type, method, "()I");
    env->DeleteLocalRef(type);
    if (!id) throw PendingException{};
    const jint value = env->CallIntMethod(object, id);
    if (env->ExceptionCheck()) throw PendingException{};
    return value;
}

bool booleanResult(JNIEnv* env, jobject object, const char* className, const char* method) {
    jclass type = env->FindClass(className);
    if (!type) throw PendingException{};
    jmethodID id = env->GetMethodID(type, method, "()Z");
    env->DeleteLocalRef(type);
    if (!id) throw PendingException{};
    const jboolean value = env->CallBooleanMethod(object, id);
    if (env->ExceptionCheck()) throw PendingException{};
    return value == JNI_TRUE;
}

// java 25 refuses to make the instance for these, each with its own words.
jmethodID instanceConstructor(JNIEnv* env, jclass mainClass, const std::wstring& name) {
    const jint classModifiers = intResult(env, mainClass, "java/lang/Class", "getModifiers");
    if (classModifiers & abstractModifier)
        throw FailureMessage(msg::abstractMainClass(name));
    if (booleanResult(env, mainClass, "java/lang/Class", "isMemberClass") && !(classModifiers & staticModifier))
        throw FailureMessage(msg::innerMainClass(name));
    const FailureMessage noConstructor = msg::noZeroArgumentConstructor(name);
    jmethodID constructor = env->GetMethodID(mainClass, "<init>", "()V");
    if (!constructor) {
        env->ExceptionClear();
        throw noConstructor;
    }
    jobject reflected = env->ToReflectedMethod(mainClass, constructor, JNI_FALSE);
    if (!reflected) throw PendingException{};
    const jint modifiers = intResult(env, reflected, "java/lang/reflect/Constructor", "getModifiers");
    env->DeleteLocalRef(reflected);
    if (modifiers & privateModifier) throw noConstructor;
    return constructor;
}

MainMethod launchProtocolMain(JNIEnv* env, jclass mainClass, const std::wstring& name) {
    jclass finder = env->FindClass("jdk/internal/misc/MethodFinder");
    if (!finder) throw PendingException{};
    jmethodID find = env->GetStaticMethodID(finder, "findMainMethod", "(Ljava/lang/Class;)Ljava/lang/reflect/Method;");
    if (!find) throw PendingException{};
    jobject method = env->CallStaticObjectMethod(finder, find, mainClass);
    env->DeleteLocalRef(finder);
    if (env->ExceptionCheck()) throw PendingException{};
    if (!method)
        throw FailureMessage(msg::mainNotFound(name));
    MainMethod main;
    main.isStatic = (intResult(env, method, "java/lang/reflect/Method", "getModifiers") & staticModifier) != 0;
    main.takesArguments = intResult(env, method, "java/lang/reflect/Method", "getParameterCount") != 0;
    main.method = env->FromReflectedMethod(method);
    env->DeleteLocalRef(method);
    if (!main.method) throw PendingException{};
    if (!main.isStatic) main.constructor = instanceConstructor(env, mainClass, name);
    return main;
}

}  // namespace

int javaFeatureVersion(const std::wstring& version) {
    auto component = [&](std::size_t at) {
        int value = 0;
        for (; at < version.size() && version[at] >= L'0' && version[at] <= L'9' && value < 100000; ++at)
            value = value * 10 + (version[at] - L'0');
        return value;
    };
    const int first = component(0);
    return first == 1 && version.size() > 2 && version[1] == L'.' ? component(2) : first;
}

// The running VM's java.specification.version, as a feature version; 0 when it cannot
// be read, with the exception cleared: the older rule then stands.
int runningJavaFeatureVersion(JNIEnv* env) {
    jclass system = env->FindClass("java/lang/System");
    jmethodID getProperty =
        system ? env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;") : nullptr;
    jstring key = getProperty ? env->NewStringUTF("java.specification.version") : nullptr;
    jstring value = key ? static_cast<jstring>(env->CallStaticObjectMethod(system, getProperty, key)) : nullptr;
    std::wstring version;
    const char* bytes = value && !env->ExceptionCheck() ? env->GetStringUTFChars(value, nullptr) : nullptr;
    if (bytes) {
        for (const char* c = bytes; *c; ++c) version += static_cast<wchar_t>(static_cast<unsigned char>(*c));
        env->ReleaseStringUTFChars(value, bytes);
    }
    env->ExceptionClear();
    for (jobject local : {static_cast<jobject>(value), static_cast<jobject>(key), static_cast<jobject>(system)})
        if (local) env->DeleteLocalRef(local);
    return javaFeatureVersion(version);
}

bool findsInstanceMain(int featureVersion) {
    return featureVersion >= 25;
}

MainMethod findMainMethod(JNIEnv* env, jclass mainClass, const std::wstring& name) {
    if (findsInstanceMain(runningJavaFeatureVersion(env))) {
        try {
            return launchProtocolMain(env, mainClass, dotted(name));
        } catch (const PendingException&) {
            return MainMethod{};
        }
    }
    MainMethod main;
    main.method = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
    return main;
}

void callMain(JNIEnv* env, jclass mainClass, const MainMethod& main, jobjectArray arguments) {
    if (main.isStatic) {
        if (main.takesArguments)
            env->CallStaticVoidMethod(mainClass, main.method, arguments);
        else
            env->CallStaticVoidMethod(mainClass, main.method);
        return;
    }
    jobject instance = env->NewObject(mainClass, main.constructor);
    if (!instance) return;  // the constructor's exception is pending, as with java
    if (main.takesArguments)
        env->CallVoidMethod(instance, main.method, arguments);
    else
        env->CallVoidMethod(instance, main.method);
    env->DeleteLocalRef(instance);
}
