#include "platform/CacheFiles.h"

#include <windows.h>

#include "common/Text.h"
#include "platform/Environment.h"

namespace platform {

namespace {

// The lock kept until the process ends; a plain handle, so that nothing runs at exit.
HANDLE g_keptLock = INVALID_HANDLE_VALUE;

// One argument as CommandLineToArgvW splits it back.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (valid()) CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

HANDLE openInheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::wstring userCacheFolder() {
    return environmentVariable(L"LOCALAPPDATA");
}

FileFacts fileFacts(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FileFacts facts;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return facts;
    facts.isFile = true;
    facts.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    facts.modified = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                               data.ftLastWriteTime.dwLowDateTime);
    return facts;
}

bool makeFolders(const std::wstring& path) {
    for (std::size_t separator = path.find_first_of(L"\\/", 3);; separator = path.find_first_of(L"\\/", separator + 1)) {
        CreateDirectoryW(path.substr(0, separator).c_str(), nullptr);
        if (separator == std::wstring::npos) break;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool replaceFile(const std::wstring& from, const std::wstring& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool removeFile(const std::wstring& path) {
    return DeleteFileW(path.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool writeFileAtomically(const std::wstring& path, const std::string& bytes) {
    const std::wstring temporary = path + L".new" + decimalText(GetCurrentProcessId());
    bool written = false;
    {
        Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
        if (!file.valid()) return false;
        DWORD count = 0;
        written = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) &&
                  count == bytes.size();
    }
    if (written && replaceFile(temporary, path)) return true;
    DeleteFileW(temporary.c_str());
    return false;
}

// Opened without sharing: while the handle is open (here or in a program that inherited
// it), every other open fails, and the system closes it when its last holder ends.
FileLock::FileLock(const std::wstring& path)
    : m_handle(reinterpret_cast<std::intptr_t>(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))) {}

FileLock::~FileLock() {
    if (held()) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

bool FileLock::held() const {
    return reinterpret_cast<HANDLE>(m_handle) != INVALID_HANDLE_VALUE;
}

void FileLock::keepUntilExit() {
    if (!held()) return;
    g_keptLock = reinterpret_cast<HANDLE>(m_handle);
    m_handle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
}

bool startDetached(const std::wstring& program, const std::vector<std::wstring>& arguments,
                   const std::wstring& logFile) {
    std::wstring commandLine = quoted(program);
    for (const std::wstring& argument : arguments) commandLine += L" " + quoted(argument);
    Handle input(openInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING));
    Handle output(openInheritable(logFile, FILE_APPEND_DATA, OPEN_ALWAYS));
    if (!input.valid() || !output.valid()) return false;
    // Only these handles go to the program: its standard handles and the kept lock.
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (g_keptLock != INVALID_HANDLE_VALUE &&
        !DuplicateHandle(GetCurrentProcess(), g_keptLock, GetCurrentProcess(), &lock, 0, TRUE, DUPLICATE_SAME_ACCESS))
        lock = INVALID_HANDLE_VALUE;
    Handle inheritedLock(lock);
    HANDLE inherited[3] = {input.get(), output.get(), lock};
    const DWORD inheritedCount = lock != INVALID_HANDLE_VALUE ? 3 : 2;
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> list(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return false;
    bool started = false;
    if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                  inheritedCount * sizeof(HANDLE), nullptr, nullptr)) {
        STARTUPINFOEXW startup{};
        startup.StartupInfo.cb = sizeof(startup);
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = input.get();
        startup.StartupInfo.hStdOutput = output.get();
        startup.StartupInfo.hStdError = output.get();
        startup.lpAttributeList = attributes;
        PROCESS_INFORMATION process{};
        started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                 CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT | CREATE_NEW_PROCESS_GROUP, nullptr,
                                 nullptr, &startup.StartupInfo, &process) != 0;
        if (started) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    DeleteProcThreadAttributeList(attributes);
    return started;
}

}  // namespace platform
