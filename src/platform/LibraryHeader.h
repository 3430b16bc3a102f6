#pragma once
// What a library's header says it was built for, read from its bytes the same way on
// every OS; used by the per-OS JVM library code, not by the core. Each reader takes the
// bytes that could be read and gives nothing when they are not of its format.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/LibraryMismatch.h"

namespace platform {

namespace libraryheader {

inline std::uint16_t littleEndian16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t littleEndian32(const unsigned char* bytes) {
    return littleEndian16(bytes) | static_cast<std::uint32_t>(littleEndian16(bytes + 2)) << 16;
}

}  // namespace libraryheader

// A PE file starts with a DOS header; its last field says where the PE headers start.
constexpr std::size_t dosHeaderSize = 64;
// The PE signature, the file header and the optional header's magic number.
constexpr std::size_t peHeadersSize = 26;

// Where the PE headers start, from a file's first bytes; nothing without a DOS header.
inline std::optional<std::uint32_t> peHeadersOffset(const unsigned char* bytes, std::size_t size) {
    if (size < dosHeaderSize || bytes[0] != 'M' || bytes[1] != 'Z') return std::nullopt;
    return libraryheader::littleEndian32(bytes + 0x3C);
}

// The format the PE headers give, from the bytes where they start: the machine type, and
// the width from the optional header's magic number (PE32 or PE32+).
inline std::optional<LibraryFormat> peFormat(const unsigned char* bytes, std::size_t size) {
    if (size < peHeadersSize || bytes[0] != 'P' || bytes[1] != 'E' || bytes[2] || bytes[3]) return std::nullopt;
    const std::uint16_t magic = libraryheader::littleEndian16(bytes + 24);
    if (magic != 0x10B && magic != 0x20B) return std::nullopt;
    // The processor families, by machine type; each has a 32-bit and a 64-bit member.
    static constexpr struct {
        std::uint16_t type;
        const wchar_t* processor;
    } machines[] = {{0x014C, L"x86"}, {0x8664, L"x86"}, {0x01C4, L"ARM"}, {0xAA64, L"ARM"}};
    LibraryFormat format{magic == 0x20B ? 64u : 32u, L"another processor"};
    for (const auto& machine : machines)
        if (machine.type == libraryheader::littleEndian16(bytes + 4)) format.processor = machine.processor;
    return format;
}

// The PE signature, the file header and the optional header up to and with its
// subsystem field, which PE32 and PE32+ keep at the same place.
constexpr std::size_t peSubsystemEnd = 94;
constexpr std::uint16_t peGuiSubsystem = 2;      // IMAGE_SUBSYSTEM_WINDOWS_GUI
constexpr std::uint16_t peConsoleSubsystem = 3;  // IMAGE_SUBSYSTEM_WINDOWS_CUI

// The subsystem the PE headers give, from the bytes where they start; nothing when they
// are no PE headers or their optional header ends before the field.
inline std::optional<std::uint16_t> peSubsystem(const unsigned char* bytes, std::size_t size) {
    if (size < peSubsystemEnd || bytes[0] != 'P' || bytes[1] != 'E' || bytes[2] || bytes[3]) return std::nullopt;
    const std::uint16_t magic = libraryheader::littleEndian16(bytes + 24);
    if ((magic != 0x10B && magic != 0x20B) || libraryheader::littleEndian16(bytes + 20) < peSubsystemEnd - 24)
        return std::nullopt;
    return libraryheader::littleEndian16(bytes + 92);
}

// The ELF identification, the file type and the machine.
constexpr std::size_t elfHeaderSize = 20;

// A family's processors run with either byte order: the other one is another processor.
inline std::wstring elfProcessor(const std::wstring& family, bool bigEndian) {
    return bigEndian ? family + L" (big-endian)" : family;
}

// The format the ELF identification and header give, from a file's first bytes: class,
// byte order and machine.
inline std::optional<LibraryFormat> elfFormat(const unsigned char* bytes, std::size_t size) {
    if (size < elfHeaderSize || bytes[0] != 0x7F || bytes[1] != 'E' || bytes[2] != 'L' || bytes[3] != 'F')
        return std::nullopt;
    const unsigned char elfClass = bytes[4];   // 1: 32-bit, 2: 64-bit
    const unsigned char byteOrder = bytes[5];  // 1: little-endian, 2: big-endian
    if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2)) return std::nullopt;
    const bool bigEndian = byteOrder == 2;
    const auto type = static_cast<std::uint16_t>(bigEndian ? bytes[18] << 8 | bytes[19] : bytes[19] << 8 | bytes[18]);
    // The processor families, by ELF machine; most have a 32-bit and a 64-bit member.
    static constexpr struct {
        std::uint16_t type;
        const wchar_t* processor;
    } machines[] = {
        {3, L"x86"},      {62, L"x86"},      // EM_386, EM_X86_64
        {40, L"ARM"},     {183, L"ARM"},     // EM_ARM, EM_AARCH64
        {20, L"PowerPC"}, {21, L"PowerPC"},  // EM_PPC, EM_PPC64
        {22, L"s390"},    {243, L"RISC-V"},  // EM_S390, EM_RISCV
        {8, L"MIPS"},     {43, L"SPARC"},    // EM_MIPS, EM_SPARCV9
        {2, L"SPARC"},                       // EM_SPARC
    };
    LibraryFormat format{elfClass == 2 ? 64u : 32u, L"another processor"};
    for (const auto& machine : machines)
        if (machine.type == type) format.processor = elfProcessor(machine.processor, bigEndian);
    return format;
}

}  // namespace platform
