#include <windows.h>

#include <optional>

#include "common/Failure.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "platform/Files.h"
#include "platform/JVMLibrary.h"
#include "platform/LibraryHeader.h"
#include "platform/Paths.h"
#include "platform/win32/PeFile.h"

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
    std::wstring withCode = L"error " + decimalText(code);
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

#if defined(__i386__) || defined(__x86_64__)
const wchar_t ownProcessor[] = L"x86";
#elif defined(__arm__) || defined(__aarch64__)
const wchar_t ownProcessor[] = L"ARM";
#else
#error "No processor family is known for this architecture."
#endif

// The format of the PE file at path; nothing when it is no PE file.
std::optional<LibraryFormat> readFormat(const std::wstring& path) {
    unsigned char pe[peHeadersSize];
    return peFormat(pe, readPeHeaders(path, pe, sizeof pe));
}

}  // namespace

std::wstring jvmLibraryMismatch(const std::wstring& path) {
    const std::optional<LibraryFormat> format = readFormat(path);
    if (!format) return std::wstring();
    return libraryMismatch(path, *format, {sizeof(void*) * 8, ownProcessor});
}

JVMLibrary::JVMLibrary(const std::wstring& configuredPath) {
    // By its full path only: given a bare name or a relative path, LoadLibraryW would
    // search, and might load another jvm.dll than the one that was checked.
    const std::wstring path = absolutePath(configuredPath);
    // Only a regular file is ever a library: loading a FIFO would wait for a writer forever.
    if (pathExists(path) && !isRegularFile(path))
        throw FailureMessage(msg::jvmLibraryNotAFile(path));
    // The system would only say "not a valid Win32 application".
    const std::wstring mismatch = jvmLibraryMismatch(path);
    if (!mismatch.empty()) throw FailureMessage(mismatch);
    // SetDllDirectoryW, not AddDllDirectory: it also serves the implicit imports of
    // jvm.dll and the plain LoadLibrary calls the VM makes later for its own DLLs.
    const std::wstring binFolder = runtimeBinFolder(path);
    if (!binFolder.empty()) SetDllDirectoryW(binFolder.c_str());
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) throw FailureMessage(msg::cannotLoadJvmLibrary(path, systemErrorText(GetLastError())));
    FARPROC symbol = GetProcAddress(module, "JNI_CreateJavaVM");
    if (!symbol) {
        FailureMessage message =
            msg::jvmLibraryWithoutCreate(path, systemErrorText(GetLastError()));
        FreeLibrary(module);
        throw message;
    }
    m_handle = module;
    // Through void(*)(), the type that converts to any function type without a warning.
    m_createJavaVM = reinterpret_cast<CreateJavaVMFunction>(reinterpret_cast<void (*)()>(symbol));
    m_getDefaultJavaVMInitArgs = reinterpret_cast<GetDefaultJavaVMInitArgsFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "JNI_GetDefaultJavaVMInitArgs")));
}

JVMLibrary::~JVMLibrary() {
    if (m_handle) FreeLibrary(static_cast<HMODULE>(m_handle));
}

}  // namespace platform
