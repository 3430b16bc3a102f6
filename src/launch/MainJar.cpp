#include "launch/MainJar.h"

#include "common/Messages.h"
#include "launch/MainMethod.h"
#include "platform/platform.h"

MainJarPlan planMainJar(const std::wstring& configured, const std::wstring& path, const std::wstring& opened) {
    MainJarPlan jar{configured, path, opened, JarManifest(), std::wstring()};
    // The words of java's launcher (the jar) and of its launcher helper (the manifest).
    switch (readJarFileManifest(opened, jar.manifest)) {
    case JarRead::cannotOpen: jar.failure = msg::unableToAccessJar(path); break;
    case JarRead::invalid: jar.failure = msg::invalidJar(path); break;
    case JarRead::done:
        if (!jar.manifest.present) jar.failure = msg::invalidJar(path);
        else if (!jar.manifest.mainClass) jar.failure = msg::noMainManifestAttribute(path);
        break;
    }
    return jar;
}

namespace {

// A static method of the runtime's own, which JNI calls without the access checks that
// Java code would meet; none, its lookup's exception cleared, where the runtime has none.
jmethodID runtimeHook(JNIEnv* env, const char* className, const char* name, const char* signature, jclass& owner) {
    owner = env->FindClass(className);
    jmethodID method = owner ? env->GetStaticMethodID(owner, name, signature) : nullptr;
    if (!method) env->ExceptionClear();
    return method;
}

jstring javaString(JNIEnv* env, const std::wstring& text) {
    const std::u16string units = platform::toUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

}  // namespace

std::wstring applyMainJarManifest(JNIEnv* env, const MainJarPlan& jar, bool check) {
    const JarManifest& manifest = jar.manifest;
    const std::wstring failed = msg::applyingManifest(jar.path);
    jclass owner = nullptr;
    if (manifest.launcherAgentClass && !check) {
        if (jmethodID load = runtimeHook(env, "sun/instrument/InstrumentationImpl", "loadAgent",
                                         "(Ljava/lang/String;)V", owner)) {
            jstring path = javaString(env, jar.path);
            if (path) env->CallStaticVoidMethod(owner, load, path);
            if (!path || env->ExceptionCheck()) return msg::errorLoadingAgent(jar.path);
        }
    }
    if (jmethodID add = runtimeHook(env, "sun/launcher/LauncherHelper", "addExportsOrOpens", "(Ljava/lang/String;Z)V",
                                    owner)) {
        for (const auto& [value, open] : {std::make_pair(&manifest.addExports, false),
                                          std::make_pair(&manifest.addOpens, true)}) {
            if (!*value) continue;
            jstring text = javaString(env, **value);
            if (text) env->CallStaticVoidMethod(owner, add, text, static_cast<jboolean>(open));
            if (!text || env->ExceptionCheck()) return failed;
        }
    }
    if (manifest.enableNativeAccess && runningJavaFeatureVersion(env) >= 22) {
        if (*manifest.enableNativeAccess != L"ALL-UNNAMED")
            return msg::illegalNativeAccess(*manifest.enableNativeAccess);
        if (jmethodID enable = runtimeHook(env, "jdk/internal/module/Modules", "addEnableNativeAccessToAllUnnamed",
                                           "()V", owner)) {
            env->CallStaticVoidMethod(owner, enable);
            if (env->ExceptionCheck()) return failed;
        }
    }
    return std::wstring();
}
