#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "platform/platform.h"

namespace platform {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openFile(const std::wstring& path, const char* mode) {
    return File(std::fopen(toNarrow(path).c_str(), mode), &std::fclose);
}

}  // namespace

FileRead readConfigurationFile(const std::wstring& path, std::string& content) {
    File file = openFile(path, "rb");
    if (!file) return FileRead::cannotOpen;
    // fopen opens a folder on Linux; Windows refuses it, and so do we.
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0 || S_ISDIR(info.st_mode)) return FileRead::cannotOpen;
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) content.append(buffer, count);
    return std::ferror(file.get()) ? FileRead::readError : FileRead::done;
}

void appendToTextFile(const std::wstring& path, const std::string& bytes) {
    File file = openFile(path, "ab");
    if (!file) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::fflush(file.get());
}

}  // namespace platform
