#include "platform/platform.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

FileRead readConfigurationFile(const std::wstring& path, std::string& content) {
    posix::File file = posix::openFile(toNarrow(path), "rb");
    if (!file) return FileRead::cannotOpen;
    return posix::readAll(file.get(), content) ? FileRead::done : FileRead::readError;
}

void appendToTextFile(const std::wstring& path, const std::string& bytes) {
    posix::File file = posix::openFile(toNarrow(path), "ab");
    if (!file) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::fflush(file.get());
}

}  // namespace platform
