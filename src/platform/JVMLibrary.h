#pragma once
#include <jni.h>

#include <string>

namespace platform {

using CreateJavaVMFunction = jint(JNICALL*)(JavaVM**, void**, void*);

// The JVM library, loaded for one launch and released when this object goes. A failure
// to load it, or a missing JNI_CreateJavaVM, throws a failure message that names the
// path and gives the system's reason, before any call into the library.
class JVMLibrary {
public:
    explicit JVMLibrary(const std::wstring& path);
    virtual ~JVMLibrary();
    JVMLibrary(const JVMLibrary&) = delete;
    JVMLibrary& operator=(const JVMLibrary&) = delete;

    CreateJavaVMFunction createJavaVM() const { return m_createJavaVM; }

private:
    void* m_handle = nullptr;
    CreateJavaVMFunction m_createJavaVM = nullptr;
};

}  // namespace platform
