#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "common/Failure.h"
#include "platform/JVMLibrary.h"
#include "platform/Paths.h"
#include "platform/LibraryMismatch.h"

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

// The processor families, by PE machine type; each has a 32-bit and a 64-bit member.
struct Machine {
    std::uint16_t type;
    const wchar_t* processor;
};
constexpr Machine machines[] = {{0x014C, L"x86"}, {0x8664, L"x86"}, {0x01C4, L"ARM"}, {0xAA64, L"ARM"}};

#if defined(__i386__) || defined(__x86_64__)
const wchar_t ownProcessor[] = L"x86";
#elif defined(__arm__) || defined(__aarch64__)
const wchar_t ownProcessor[] = L"ARM";
#else
#error "No processor family is known for this architecture."
#endif

std::uint16_t littleEndian16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t littleEndian32(const unsigned char* bytes) {
    return littleEndian16(bytes) | static_cast<std::uint32_t>(littleEndian16(bytes + 2)) << 16;
}

// The format the PE headers give: the machine type, and the width from the optional
// header's magic number (PE32 or PE32+). False when the file is no PE file.
bool readFormat(const std::wstring& path, LibraryFormat& format) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(_wfopen(path.c_str(), L"rb"), &std::fclose);
    unsigned char dos[64];
    if (!file || std::fread(dos, 1, sizeof dos, file.get()) != sizeof dos || dos[0] != 'M' || dos[1] != 'Z')
        return false;
    // The DOS header's last field says where the PE headers start.
    const std::uint32_t peOffset = littleEndian32(dos + 0x3C);
    unsigned char pe[26];
    if (peOffset > 0x7FFFFFFF || std::fseek(file.get(), static_cast<long>(peOffset), SEEK_SET) != 0 ||
        std::fread(pe, 1, sizeof pe, file.get()) != sizeof pe || pe[0] != 'P' || pe[1] != 'E' || pe[2] || pe[3])
        return false;
    const std::uint16_t magic = littleEndian16(pe + 24);
    if (magic != 0x10B && magic != 0x20B) return false;
    format.bits = magic == 0x20B ? 64 : 32;
    format.processor = L"another processor";
    for (const Machine& machine : machines)
        if (machine.type == littleEndian16(pe + 4)) format.processor = machine.processor;
    return true;
}

}  // namespace

std::wstring jvmLibraryMismatch(const std::wstring& path) {
    LibraryFormat format;
    if (!readFormat(path, format)) return std::wstring();
    return libraryMismatch(path, format, {sizeof(void*) * 8, ownProcessor});
}

JVMLibrary::JVMLibrary(const std::wstring& configuredPath) {
    // By its full path only: given a bare name or a relative path, LoadLibraryW would
    // search, and might load another jvm.dll than the one that was checked.
    const std::wstring path = absolutePath(configuredPath);
    // The system would only say "not a valid Win32 application".
    const std::wstring mismatch = jvmLibraryMismatch(path);
    if (!mismatch.empty()) throw FailureMessage(mismatch);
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
