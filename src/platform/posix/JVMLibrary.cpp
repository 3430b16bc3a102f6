#include <dlfcn.h>

#include "common/Failure.h"
#include "platform/JVMLibrary.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace platform {

namespace {

std::wstring lastDlError() {
    const char* reason = dlerror();
    return reason ? fromUtf8(reason) : std::wstring(L"unknown reason");
}

}  // namespace

JVMLibrary::JVMLibrary(const std::wstring& configuredPath) {
    // By its full path only: a name without a slash would make dlopen search
    // LD_LIBRARY_PATH and the loader's folders, and load another library than the one
    // that was checked. The VM also finds its home from this path.
    const std::wstring path = absolutePath(configuredPath);
    dlerror();
    // RTLD_GLOBAL: the VM's own libraries resolve symbols of libjvm.so through it.
    m_handle = dlopen(toNarrow(path).c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!m_handle) throw FailureMessage(L"Cannot load the JVM library " + path + L": " + lastDlError());
    void* symbol = dlsym(m_handle, "JNI_CreateJavaVM");
    if (!symbol) {
        FailureMessage message = L"The JVM library " + path + L" has no JNI_CreateJavaVM: " + lastDlError();
        dlclose(m_handle);
        throw message;
    }
    m_createJavaVM = reinterpret_cast<CreateJavaVMFunction>(symbol);
}

JVMLibrary::~JVMLibrary() {
    if (m_handle) dlclose(m_handle);
}

}  // namespace platform
