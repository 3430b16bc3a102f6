#include <windows.h>
#include <io.h>
#include <share.h>

#include <atomic>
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

bool isRegularFile(const std::wstring& path) {
    // A link to a folder carries the folder attribute itself. Names in the device
    // namespace (\\.\pipe\..., \\.\NUL) are never files.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) && path.compare(0, 4, L"\\\\.\\") != 0;
}

std::wstring folderIdentity(const std::wstring& path) {
    std::wstring full = path;
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed > 0) {
        std::wstring buffer(needed, L'\0');
        const DWORD length = GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
        if (length > 0 && length < needed) full = buffer.substr(0, length);
    }
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    if (!full.empty()) CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
    return full;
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

FileRead readFileStart(const std::wstring& path, std::size_t limit, std::string& content) {
    File file = openShared(path, L"rb");
    if (!file) return FileRead::cannotOpen;
    content.resize(limit);
    content.resize(std::fread(content.data(), 1, limit, file.get()));
    return std::ferror(file.get()) ? FileRead::readError : FileRead::done;
}

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// True when the file is empty or ends in a line feed.
bool endsWithLineEnd(HANDLE file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart == 0) return true;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(size.QuadPart - 1);
    at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
    char last = '\n';
    DWORD read = 0;
    return !ReadFile(file, &last, 1, &read, &at) || read != 1 || last == '\n';
}

// Set once a wait for the turn has run out: the holder is no launch, so later appends
// of this process try once instead of waiting again.
std::atomic<bool> g_turnRefused{false};

// An exclusive lock on one byte far beyond the end of any debug file: launches that
// append to one file take turns, and the lock never stands in the way of reading or
// writing the file itself. Taken if it comes within appendTurnWaitMilliseconds; polled,
// not waited for, as a blocking LockFileEx would wait for a holder that never lets go.
class AppendTurn {
public:
    explicit AppendTurn(HANDLE file) : m_file(file) {
        m_place.OffsetHigh = 0x40000000;
        const DWORD wait = g_turnRefused.load() ? 0 : appendTurnWaitMilliseconds;
        const ULONGLONG start = GetTickCount64();
        for (;;) {
            m_held = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &m_place);
            if (m_held || GetLastError() != ERROR_LOCK_VIOLATION) return;  // taken, or a file system without locks
            if (GetTickCount64() - start >= wait) break;
            Sleep(10);
        }
        g_turnRefused.store(true);
    }
    ~AppendTurn() {
        if (m_held) UnlockFileEx(m_file, 0, 1, 0, &m_place);
    }
    AppendTurn(const AppendTurn&) = delete;
    AppendTurn& operator=(const AppendTurn&) = delete;

private:
    HANDLE m_file;
    OVERLAPPED m_place{};
    BOOL m_held;
};

}  // namespace

void appendToTextFile(const std::wstring& path, const std::string& bytes) {
    // FILE_APPEND_DATA without FILE_WRITE_DATA: the system puts every write at the end
    // of the file, so records of launches that append at once never overwrite each other.
    Handle file(CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
        return;
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return;
    // Take turns: under Wine an append through FILE_APPEND_DATA is not one step, and
    // records of launches that append at once overwrote each other; and while another
    // launch's write is under way the file ends inside its record, so the test below
    // would add a line end of its own. Without the turn (held elsewhere too long) the
    // record is still written: a lost record hides more than a rare split one.
    const AppendTurn turn(file.get());
    // A record cut short earlier (a full disk) left no line end: the next one must not
    // run on in its line. Each line feed is written as CR LF, as text mode would.
    std::string record = endsWithLineEnd(file.get()) ? std::string() : std::string("\r\n");
    for (char c : bytes) {
        if (c == '\n') record += '\r';
        record += c;
    }
    // One write per record; only a short write is continued.
    for (size_t written = 0; written < record.size();) {
        DWORD count = 0;
        if (!WriteFile(file.get(), record.data() + written, static_cast<DWORD>(record.size() - written), &count,
                       nullptr) ||
            count == 0)
            return;
        written += count;
    }
}

}  // namespace platform
