#include <windows.h>

#include "common/Failure.h"
#include "platform/JVMLibrary.h"
#include "platform/Paths.h"

namespace platform {

namespace {

// The system's own text for an error code, without the trailing line end.
std::wstring systemErrorText(DWORD code) {
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring result = length ? std::wstring(text, length) : std::wstring();
    if (text) LocalFree(text);
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' '))
        result.pop_back();
    std::wstring withCode = L"error " + std::to_wstring(code);
    return result.empty() ? withCode : result + L" (" + withCode + L")";
}

// jvm.dll sits in <runtime>\bin\<type>\; the DLLs it imports (Java 8's C runtime, for
// one) sit in <runtime>\bin\ and are found only if that folder is searched.
std::wstring runtimeBinFolder(const std::wstring& jvmPath) {
    size_t typeFolder = jvmPath.find_last_of(L"\\/");
    if (typeFolder == std::wstring::npos || typeFolder == 0) return std::wstring();
    size_t binFolder = jvmPath.find_last_of(L"\\/", typeFolder - 1);
    if (binFolder == std::wstring::npos) return std::wstring();
    return jvmPath.substr(0, binFolder);
}

}  // namespace

JVMLibrary::JVMLibrary(const std::wstring& configuredPath) {
    // By its full path only: given a bare name or a relative path, LoadLibraryW would
    // search, and might load another jvm.dll than the one that was checked.
    const std::wstring path = absolutePath(configuredPath);
    // SetDllDirectoryW, not AddDllDirectory: it also serves the implicit imports of
    // jvm.dll and the plain LoadLibrary calls the VM makes later for its own DLLs.
    const std::wstring binFolder = runtimeBinFolder(path);
    if (!binFolder.empty()) SetDllDirectoryW(binFolder.c_str());
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) throw FailureMessage(L"Cannot load the JVM library " + path + L": " + systemErrorText(GetLastError()));
    FARPROC symbol = GetProcAddress(module, "JNI_CreateJavaVM");
    if (!symbol) {
        FailureMessage message =
            L"The JVM library " + path + L" has no JNI_CreateJavaVM: " + systemErrorText(GetLastError());
        FreeLibrary(module);
        throw message;
    }
    m_handle = module;
    // Through void(*)(), the type that converts to any function type without a warning.
    m_createJavaVM = reinterpret_cast<CreateJavaVMFunction>(reinterpret_cast<void (*)()>(symbol));
}

JVMLibrary::~JVMLibrary() {
    if (m_handle) FreeLibrary(static_cast<HMODULE>(m_handle));
}

}  // namespace platform
