#include "platform/ReadOnlyFile.h"

#include <sys/stat.h>

#include <limits>

#include "platform/Text.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

ReadOnlyFile openForReading(const std::wstring& path) {
    return ReadOnlyFile(posix::openFile(toNarrow(path)).release());
}

bool fileSize(std::FILE* file, std::uint64_t& size) {
    struct stat info {};
    if (fstat(fileno(file), &info) != 0) return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool seekTo(std::FILE* file, std::uint64_t offset) {
    return offset <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) &&
           fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

PathKind pathKind(const std::wstring& path) {
    struct stat info {};
    if (stat(toNarrow(path).c_str(), &info) != 0) return PathKind::none;
    return S_ISDIR(info.st_mode) ? PathKind::folder : PathKind::file;
}

}  // namespace platform
