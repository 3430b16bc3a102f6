#include <share.h>

#include <cstdio>
#include <memory>

#include "platform/platform.h"

namespace platform {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// _SH_DENYNO: an editor or a second launcher may hold the file open at the same time.
File openShared(const std::wstring& path, const wchar_t* mode) {
    return File(_wfsopen(path.c_str(), mode, _SH_DENYNO), &std::fclose);
}

}  // namespace

FileRead readConfigurationFile(const std::wstring& path, std::string& content) {
    // Binary: the core reads CR LF as LF itself, so Linux and Windows see the same lines.
    File file = openShared(path, L"rb");
    if (!file) return FileRead::cannotOpen;
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) content.append(buffer, count);
    return std::ferror(file.get()) ? FileRead::readError : FileRead::done;
}

void appendToTextFile(const std::wstring& path, const std::string& bytes) {
    // Text mode turns each line feed into CR LF.
    File file = openShared(path, L"at");
    if (!file) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::fflush(file.get());
}

}  // namespace platform
