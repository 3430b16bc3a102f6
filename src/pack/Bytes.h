#pragma once
// Little-endian fields of binary formats (PE, ICO, BMP), read and written in a byte string.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/LibraryHeader.h"

inline std::uint16_t readU16(const std::string& bytes, std::size_t at) {
    return platform::libraryheader::littleEndian16(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}

inline std::uint32_t readU32(const std::string& bytes, std::size_t at) {
    return platform::libraryheader::littleEndian32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}

inline void putU16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

inline void putU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    putU16(bytes, at, value & 0xFFFF);
    putU16(bytes, at + 2, value >> 16);
}

inline void appendU16(std::string& bytes, std::uint32_t value) {
    bytes.append(2, '\0');
    putU16(bytes, bytes.size() - 2, value);
}

inline void appendU32(std::string& bytes, std::uint32_t value) {
    bytes.append(4, '\0');
    putU32(bytes, bytes.size() - 4, value);
}

// Zero bytes up to the next multiple of the alignment.
inline void padTo(std::string& bytes, std::size_t alignment) {
    bytes.append((alignment - bytes.size() % alignment) % alignment, '\0');
}

inline std::uint32_t alignUp(std::uint32_t value, std::uint32_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}
