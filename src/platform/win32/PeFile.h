#pragma once
#include <cstddef>
#include <string>

namespace platform {

// Reads up to size bytes of the PE headers of the file at path, from where its DOS header
// says they start; how many were read, 0 when the file cannot be read or has no DOS header.
std::size_t readPeHeaders(const std::wstring& path, unsigned char* bytes, std::size_t size);

}  // namespace platform
