#include "platform/win32/PeFile.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/LibraryHeader.h"

namespace platform {

std::size_t readPeHeaders(const std::wstring& path, unsigned char* bytes, std::size_t size) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(_wfopen(path.c_str(), L"rb"), &std::fclose);
    if (!file) return 0;
    unsigned char dos[dosHeaderSize];
    const std::optional<std::uint32_t> peOffset = peHeadersOffset(dos, std::fread(dos, 1, sizeof dos, file.get()));
    // fseek takes a long, 32 bits on Windows.
    if (!peOffset || *peOffset > 0x7FFFFFFF || std::fseek(file.get(), static_cast<long>(*peOffset), SEEK_SET) != 0)
        return 0;
    return std::fread(bytes, 1, size, file.get());
}

}  // namespace platform
