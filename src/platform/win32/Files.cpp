#include <windows.h>
#include <io.h>
#include <share.h>

#include <cstdio>
#include <memory>

#include "platform/Files.h"

namespace platform {

namespace {

// A C run-time find handle, closed when it goes out of scope.
class FindHandle {
public:
    FindHandle(const std::wstring& pattern, _wfinddata_t& data) : m_handle(_wfindfirst(pattern.c_str(), &data)) {}
    ~FindHandle() {
        if (valid()) _findclose(m_handle);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    bool valid() const { return m_handle != -1; }
    bool next(_wfinddata_t& data) { return _wfindnext(m_handle, &data) == 0; }

private:
    intptr_t m_handle;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// _SH_DENYNO: an editor or a second launcher may hold the file open at the same time.
File openShared(const std::wstring& path, const wchar_t* mode) {
    return File(_wfsopen(path.c_str(), mode, _SH_DENYNO), &std::fclose);
}

}  // namespace

bool pathExists(const std::wstring& path) {
    _wfinddata_t data{};
    return FindHandle(path, data).valid();
}

std::vector<std::wstring> findJarFiles(const std::wstring& folderWithSeparator) {
    std::vector<std::wstring> names;
    _wfinddata_t data{};
    FindHandle find(folderWithSeparator + L"*.jar", data);
    if (!find.valid()) return names;
    do {
        if (!(data.attrib & _A_SUBDIR)) names.emplace_back(data.name);
    } while (find.next(data));
    return names;
}

void normalizeCustomJvmPathCase(std::wstring& path) {
    for (wchar_t& c : path)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
}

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
