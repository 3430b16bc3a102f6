#include <dlfcn.h>

#include <cstdio>
#include <optional>

#include "common/Failure.h"
#include "common/Messages.h"
#include "platform/Files.h"
#include "platform/JVMLibrary.h"
#include "platform/LibraryHeader.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

namespace {

std::wstring lastDlError() {
    const char* reason = dlerror();
    return reason ? fromUtf8(reason) : std::wstring(L"unknown reason");
}

#if defined(__i386__) || defined(__x86_64__)
const wchar_t ownFamily[] = L"x86";
#elif defined(__arm__) || defined(__aarch64__)
const wchar_t ownFamily[] = L"ARM";
#elif defined(__powerpc__)
const wchar_t ownFamily[] = L"PowerPC";
#elif defined(__s390__)
const wchar_t ownFamily[] = L"s390";
#elif defined(__riscv)
const wchar_t ownFamily[] = L"RISC-V";
#else
#error "No processor family is known for this architecture."
#endif
constexpr bool ownBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// The format of the ELF file at path; nothing when it is no ELF file.
std::optional<LibraryFormat> readFormat(const std::wstring& path) {
    posix::File file = posix::openFile(toNarrow(path));
    if (!file) return std::nullopt;
    unsigned char header[elfHeaderSize];
    return elfFormat(header, std::fread(header, 1, sizeof header, file.get()));
}

}  // namespace

std::wstring jvmLibraryMismatch(const std::wstring& path) {
    const std::optional<LibraryFormat> format = readFormat(path);
    if (!format) return std::wstring();
    return libraryMismatch(path, *format, {sizeof(void*) * 8, elfProcessor(ownFamily, ownBigEndian)});
}

JVMLibrary::JVMLibrary(const std::wstring& configuredPath) {
    // By its full path only: a name without a slash would make dlopen search
    // LD_LIBRARY_PATH and the loader's folders, and load another library than the one
    // that was checked. The VM also finds its home from this path.
    const std::wstring path = absolutePath(configuredPath);
    // Only a regular file is ever a library: loading a FIFO would wait for a writer forever.
    if (pathExists(path) && !isRegularFile(path))
        throw FailureMessage(msg::jvmLibraryNotAFile(path));
    // dlopen would say only "wrong ELF class" or nothing clearer.
    const std::wstring mismatch = jvmLibraryMismatch(path);
    if (!mismatch.empty()) throw FailureMessage(mismatch);
    dlerror();
    // RTLD_GLOBAL: the VM's own libraries resolve symbols of libjvm.so through it.
    m_handle = dlopen(toNarrow(path).c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!m_handle) throw FailureMessage(msg::cannotLoadJvmLibrary(path, lastDlError()));
    void* symbol = dlsym(m_handle, "JNI_CreateJavaVM");
    if (!symbol) {
        FailureMessage message = msg::jvmLibraryWithoutCreate(path, lastDlError());
        dlclose(m_handle);
        throw message;
    }
    m_createJavaVM = reinterpret_cast<CreateJavaVMFunction>(symbol);
    m_getDefaultJavaVMInitArgs =
        reinterpret_cast<GetDefaultJavaVMInitArgsFunction>(dlsym(m_handle, "JNI_GetDefaultJavaVMInitArgs"));
}

JVMLibrary::~JVMLibrary() {
    if (m_handle) dlclose(m_handle);
}

}  // namespace platform
