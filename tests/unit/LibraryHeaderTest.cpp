// What a JVM library's first bytes say it was built for: both formats are read on every
// host, so the PE reader is tested on Linux and the ELF reader under Wine too.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/LibraryHeader.h"
#include "platform/Process.h"

namespace {

constexpr std::size_t peOffset = 0x80;

void put16(std::string& bytes, std::size_t at, std::uint16_t value, bool bigEndian = false) {
    bytes[at + (bigEndian ? 1 : 0)] = static_cast<char>(value & 0xFF);
    bytes[at + (bigEndian ? 0 : 1)] = static_cast<char>(value >> 8);
}

// A DOS header that points to the PE headers right behind it.
std::string peFile(std::uint16_t machine, std::uint16_t magic) {
    std::string bytes(peOffset + 26, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put16(bytes, 0x3C, peOffset);
    bytes.replace(peOffset, 4, std::string("PE\0\0", 4));
    put16(bytes, peOffset + 4, machine);
    put16(bytes, peOffset + 24, magic);
    return bytes;
}

std::string elfFile(char elfClass, char byteOrder, std::uint16_t machine) {
    std::string bytes = std::string("\x7F" "ELF", 4) + elfClass + byteOrder + std::string(14, '\0');
    put16(bytes, 18, machine, byteOrder == 2);
    return bytes;
}

// As the Windows launcher reads a file: the DOS header, then the PE headers it points to.
std::optional<platform::LibraryFormat> readPe(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::optional<std::uint32_t> offset = platform::peHeadersOffset(data, bytes.size());
    if (!offset || *offset > bytes.size()) return std::nullopt;
    return platform::peFormat(data + *offset, bytes.size() - *offset);
}

std::optional<platform::LibraryFormat> readElf(const std::string& bytes) {
    return platform::elfFormat(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::wstring described(const std::optional<platform::LibraryFormat>& format) {
    return format ? std::to_wstring(format->bits) + L"-bit " + format->processor : L"not recognised";
}

struct Case {
    const char* name;
    std::string bytes;
    std::wstring format;
};

TEST(LibraryHeader, PeHeadersGiveTheWidthAndTheProcessor) {
    std::string farOffset = peFile(0x8664, 0x20B);
    put16(farOffset, 0x3C, 0x1000);
    std::string noSignature = peFile(0x8664, 0x20B);
    noSignature[peOffset + 3] = '\1';
    const Case cases[] = {
        {"PE32 for x86", peFile(0x014C, 0x10B), L"32-bit x86"},
        {"PE32+ for x86-64", peFile(0x8664, 0x20B), L"64-bit x86"},
        {"PE32+ for ARM64", peFile(0xAA64, 0x20B), L"64-bit ARM"},
        {"an unknown machine", peFile(0x0200, 0x20B), L"64-bit another processor"},
        {"a ROM image's magic number", peFile(0x014C, 0x107), L"not recognised"},
        {"no MZ", "ZM" + peFile(0x8664, 0x20B).substr(2), L"not recognised"},
        {"DOS header cut short", peFile(0x8664, 0x20B).substr(0, 63), L"not recognised"},
        {"PE headers cut short", peFile(0x8664, 0x20B).substr(0, peOffset + 25), L"not recognised"},
        {"PE headers beyond the file", farOffset, L"not recognised"},
        {"no PE signature", noSignature, L"not recognised"},
    };
    for (const Case& c : cases) EXPECT_EQ(described(readPe(c.bytes)), c.format) << c.name;
}

// The optional header as far as its subsystem field, with the size the file header gives it.
std::string peImage(std::uint16_t magic, std::uint16_t subsystem, std::uint16_t optionalHeaderSize = 0xE0) {
    std::string bytes = peFile(0x014C, magic);
    bytes.resize(peOffset + platform::peSubsystemEnd);
    put16(bytes, peOffset + 20, optionalHeaderSize);
    put16(bytes, peOffset + 92, subsystem);
    return bytes;
}

std::wstring subsystemOf(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::optional<std::uint16_t> subsystem = platform::peSubsystem(data + peOffset, bytes.size() - peOffset);
    return subsystem ? std::to_wstring(*subsystem) : L"none";
}

// The console launcher is the GUI one with this field changed, so both widths must give it.
TEST(LibraryHeader, PeHeadersGiveTheSubsystemInBothWidths) {
    std::string noSignature = peImage(0x10B, 3);
    noSignature[peOffset + 1] = 'X';
    const Case cases[] = {
        {"PE32 GUI", peImage(0x10B, 2), L"2"},
        {"PE32 console", peImage(0x10B, 3), L"3"},
        {"PE32+ GUI", peImage(0x20B, 2), L"2"},
        {"PE32+ console", peImage(0x20B, 3), L"3"},
        {"the smallest optional header that holds it", peImage(0x10B, 3, 70), L"3"},
        {"an optional header that ends before it", peImage(0x10B, 3, 69), L"none"},
        {"headers cut before its second byte", peImage(0x20B, 3).substr(0, peOffset + 93), L"none"},
        {"a ROM image's magic number", peImage(0x107, 3), L"none"},
        {"no PE signature", noSignature, L"none"},
    };
    for (const Case& c : cases) EXPECT_EQ(subsystemOf(c.bytes), c.format) << c.name;
}

// This test program is a console program: Windows reads so from its image and from its
// file (a GUI one is the end-to-end suite's); on Linux every launcher is one.
TEST(LibraryHeader, ThisConsoleProgramIsSeenAsOne) {
    EXPECT_TRUE(platform::isConsoleLauncher());
    EXPECT_TRUE(platform::isConsoleLauncher(platform::executablePath()));
}

TEST(LibraryHeader, ElfIdentificationGivesTheWidthByteOrderAndProcessor) {
    const Case cases[] = {
        {"64-bit x86-64", elfFile(2, 1, 62), L"64-bit x86"},
        {"32-bit x86", elfFile(1, 1, 3), L"32-bit x86"},
        {"64-bit ARM", elfFile(2, 1, 183), L"64-bit ARM"},
        {"big-endian s390x", elfFile(2, 2, 22), L"64-bit s390 (big-endian)"},
        {"little-endian PowerPC", elfFile(2, 1, 21), L"64-bit PowerPC"},
        {"an unknown machine", elfFile(2, 1, 0x7777), L"64-bit another processor"},
        {"no class", elfFile(0, 1, 62), L"not recognised"},
        {"an unknown byte order", elfFile(2, 3, 62), L"not recognised"},
        {"cut short", elfFile(2, 1, 62).substr(0, 19), L"not recognised"},
        {"no ELF magic", "\x7F" "ELG" + elfFile(2, 1, 62).substr(4), L"not recognised"},
    };
    for (const Case& c : cases) EXPECT_EQ(described(readElf(c.bytes)), c.format) << c.name;
}

}  // namespace
