#include <windows.h>
#include <io.h>

#include "platform/platform.h"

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

}  // namespace platform
