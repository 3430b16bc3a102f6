#include <dlfcn.h>
#include <elf.h>

#include <cstdint>
#include <cstring>

#include "common/Failure.h"
#include "platform/JVMLibrary.h"
#include "platform/Paths.h"
#include "platform/LibraryMismatch.h"
#include "platform/Text.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

namespace {

std::wstring lastDlError() {
    const char* reason = dlerror();
    return reason ? fromUtf8(reason) : std::wstring(L"unknown reason");
}

// The processor families, by ELF machine; most have a 32-bit and a 64-bit member.
struct Machine {
    std::uint16_t type;
    const wchar_t* processor;
};
constexpr Machine machines[] = {
    {EM_386, L"x86"},         {EM_X86_64, L"x86"},      {EM_ARM, L"ARM"},         {EM_AARCH64, L"ARM"},
    {EM_PPC, L"PowerPC"},     {EM_PPC64, L"PowerPC"},   {EM_S390, L"s390"},      {EM_RISCV, L"RISC-V"},
    {EM_MIPS, L"MIPS"},       {EM_SPARCV9, L"SPARC"},   {EM_SPARC, L"SPARC"},
};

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

// A family's processors run with either byte order: the other one is another processor.
std::wstring processorName(const std::wstring& family, bool bigEndian) {
    return bigEndian ? family + L" (big-endian)" : family;
}

// The format the ELF identification and header give: class, byte order and machine.
// False when the file is no ELF file.
bool readFormat(const std::wstring& path, LibraryFormat& format) {
    posix::File file = posix::openFile(toNarrow(path));
    unsigned char header[20];
    if (!file || std::fread(header, 1, sizeof header, file.get()) != sizeof header ||
        std::memcmp(header, ELFMAG, SELFMAG) != 0)
        return false;
    const unsigned char elfClass = header[EI_CLASS];
    const unsigned char byteOrder = header[EI_DATA];
    if ((elfClass != ELFCLASS32 && elfClass != ELFCLASS64) || (byteOrder != ELFDATA2LSB && byteOrder != ELFDATA2MSB))
        return false;
    const bool bigEndian = byteOrder == ELFDATA2MSB;
    const unsigned char* machineField = header + 18;
    const auto type = static_cast<std::uint16_t>(bigEndian ? machineField[0] << 8 | machineField[1]
                                                           : machineField[1] << 8 | machineField[0]);
    format.bits = elfClass == ELFCLASS64 ? 64 : 32;
    format.processor = L"another processor";
    for (const Machine& machine : machines)
        if (machine.type == type) format.processor = processorName(machine.processor, bigEndian);
    return true;
}

}  // namespace

std::wstring jvmLibraryMismatch(const std::wstring& path) {
    LibraryFormat format;
    if (!readFormat(path, format)) return std::wstring();
    return libraryMismatch(path, format, {sizeof(void*) * 8, processorName(ownFamily, ownBigEndian)});
}

JVMLibrary::JVMLibrary(const std::wstring& configuredPath) {
    // By its full path only: a name without a slash would make dlopen search
    // LD_LIBRARY_PATH and the loader's folders, and load another library than the one
    // that was checked. The VM also finds its home from this path.
    const std::wstring path = absolutePath(configuredPath);
    // dlopen would say only "wrong ELF class" or nothing clearer.
    const std::wstring mismatch = jvmLibraryMismatch(path);
    if (!mismatch.empty()) throw FailureMessage(mismatch);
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
