#include "platform/ReadOnlyFile.h"

#include <windows.h>
#include <io.h>
#include <share.h>

#include <cstdint>

namespace platform {

ReadOnlyFile openForReading(const std::wstring& path) {
    // _SH_DENYNO: the application may have the jar open at the same time.
    return ReadOnlyFile(_wfsopen(path.c_str(), L"rb", _SH_DENYNO));
}

bool fileSize(std::FILE* file, std::uint64_t& size) {
    const __int64 length = _filelengthi64(_fileno(file));
    if (length < 0) return false;
    size = static_cast<std::uint64_t>(length);
    return true;
}

bool seekTo(std::FILE* file, std::uint64_t offset) {
    // fseek takes a 32-bit long here; _fseeki64 reaches every offset.
    return offset <= static_cast<std::uint64_t>(INT64_MAX) &&
           _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

PathKind pathKind(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::none;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::folder : PathKind::file;
}

}  // namespace platform
