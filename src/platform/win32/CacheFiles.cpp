#include "platform/CacheFiles.h"
#include "platform/CacheFolder.h"

#include <windows.h>
// windows.h first: these build on its types.
#include <aclapi.h>
#include <sddl.h>

#include <utility>

#include "platform/Environment.h"
#include "platform/win32/RandomText.h"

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
    HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_handle;
};

// A handle's path as the system resolves it; empty when it cannot be had.
std::wstring finalPath(HANDLE handle) {
    std::wstring path(32768, L'\0');
    path.resize(GetFinalPathNameByHandleW(handle, path.data(), 32768, 0));
    return path;
}

// The file or folder (with FILE_FLAG_BACKUP_SEMANTICS) at path, opened as itself with
// the access asked; invalid when it is missing or a link: a reparse point, or a file
// found elsewhere than where the path says (Wine opens a Unix link as the file it names
// and shows no reparse point; only that file's final path tells).
HANDLE openItself(const std::wstring& path, DWORD access, DWORD flags = 0) {
    Handle file(CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT | flags, nullptr));
    const std::size_t name = path.find_last_of(L"\\/") + 1;
    Handle folder(CreateFileW(path.substr(0, name).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring expected = finalPath(folder.get());
    expected.append(1, L'\\').append(path, name);
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileInformationByHandle(file.get(), &information) &&
                   !(information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                   CompareStringOrdinal(finalPath(file.get()).c_str(), -1, expected.c_str(), -1, TRUE) == CSTR_EQUAL
               ? file.release()
               : INVALID_HANDLE_VALUE;
}

// Deletes the file at path through a handle checked to be it: a delete by name (or
// through a handle to a link) would, under Wine, remove what a Unix link names.
bool deleteItself(const std::wstring& path) {
    Handle file(openItself(path, DELETE));
    FILE_DISPOSITION_INFO dispose{TRUE};
    return file.valid() && SetFileInformationByHandle(file.get(), FileDispositionInfo, &dispose, sizeof(dispose));
}

HANDLE openInheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The background program's CPU time: a dump that runs longer than this is stuck.
constexpr LONGLONG backgroundCpuSeconds = 600;

// The user running this process, as its token names it.
std::vector<unsigned char> userSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    Handle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    const auto* bytes = static_cast<const unsigned char*>(sid);
    return std::vector<unsigned char>(bytes, bytes + GetLengthSid(sid));
}

// The user, and the accounts that may change any file anyway.
bool trustedSid(PSID sid, const std::vector<unsigned char>& user) {
    return (!user.empty() && EqualSid(sid, const_cast<unsigned char*>(user.data()))) ||
           IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

constexpr DWORD writeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
                              WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// Why an entry of the cache is not the user's own and private; empty when it is.
std::wstring securityProblem(const std::wstring& path, const wchar_t* what) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? std::wstring()
                                                                              : what + path + L" cannot be read";
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !Handle(openItself(path, 0, FILE_FLAG_BACKUP_SEMANTICS)).valid())
        return what + path + L" is a link";
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return what + path + L" cannot be read";
    const std::vector<unsigned char> user = userSid();
    std::wstring problem;
    if (!owner || !trustedSid(owner, user)) {
        problem = what + path + L" belongs to another user";
    } else if (!dacl) {
        problem = what + path + L" is writable by other users";
    } else {
        for (DWORD index = 0; index < dacl->AceCount && problem.empty(); ++index) {
            void* entry = nullptr;
            if (!GetAce(dacl, index, &entry)) continue;
            const auto* header = static_cast<ACE_HEADER*>(entry);
            if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
            auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
            if ((allowed->Mask & writeRights) && !trustedSid(&allowed->SidStart, user))
                problem = what + path + L" is writable by other users";
        }
    }
    LocalFree(descriptor);
    return problem;
}

// A fresh name nobody can guess, for a file created beside `path`.
std::wstring freshName(const std::wstring& path) {
    const std::string random = randomHex(8);
    return path + L".new." + std::wstring(random.begin(), random.end());
}

}  // namespace

std::wstring userCacheFolder() {
    return environmentVariable(L"LOCALAPPDATA");
}

FileFacts fileFacts(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FileFacts facts;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return facts;
    facts.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return facts;
    facts.isFile = true;
    facts.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    facts.modified = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                               data.ftLastWriteTime.dwLowDateTime);
    Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_BASIC_INFO basic{};
    if (file.valid() && GetFileInformationByHandle(file.get(), &information) &&
        GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof(basic))) {
        facts.identity = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
        facts.changed = basic.ChangeTime.QuadPart;
    }
    return facts;
}

bool makeFolders(const std::wstring& path) {
    // Full control for this user only, not inherited from above, and passed on to
    // everything made inside.
    const std::vector<unsigned char> user = userSid();
    wchar_t* sidText = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (user.empty() || !ConvertSidToStringSidW(const_cast<unsigned char*>(user.data()), &sidText)) return false;
    const std::wstring sddl = std::wstring(L"D:P(A;OICI;FA;;;") + sidText + L")";
    LocalFree(sidText);
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    SECURITY_ATTRIBUTES ownerOnly{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    for (std::size_t separator = path.find_first_of(L"\\/", 3);; separator = path.find_first_of(L"\\/", separator + 1)) {
        CreateDirectoryW(path.substr(0, separator).c_str(), &ownerOnly);
        if (separator == std::wstring::npos) break;
    }
    LocalFree(descriptor);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool replaceFile(const std::wstring& from, const std::wstring& to) {
    // Never what a link names (Wine would move a Unix link's target); a link at `to` is
    // replaced itself.
    return Handle(openItself(from, 0)).valid() && MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::wstring cacheFolderProblem(const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return L"the cache folder " + folder + L" is not a folder";
    return securityProblem(folder, L"the cache folder ");
}

std::wstring untrustedFileProblem(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return L"the file " + path + L" is not a regular file";
    return securityProblem(path, L"the file ");
}

bool removeFile(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
    // A link is first replaced by a file of this user's, which then goes: the link itself
    // is removed, never what it names.
    return deleteItself(path) || (writeFileAtomically(path, std::string()) && deleteItself(path));
}

bool makePrivateFile(const std::wstring& path) {
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file.valid()) return true;
    return GetLastError() == ERROR_FILE_EXISTS && untrustedFileProblem(path).empty();
}

bool writeFileAtomically(const std::wstring& path, const std::string& bytes) {
    const std::wstring temporary = freshName(path);
    bool written = false;
    {
        // CREATE_NEW: never an existing file, nor through a link; the folder's DACL applies.
        Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file.valid()) return false;
        DWORD count = 0;
        written = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) &&
                  count == bytes.size();
    }
    if (written && replaceFile(temporary, path)) return true;
    deleteItself(temporary);
    return false;
}

// Opened without sharing: while the handle is open (here or in a program that inherited
// it), every other open fails, and the system closes it when its last holder ends.
// A link is opened as itself (FILE_FLAG_OPEN_REPARSE_POINT) and refused.
FileLock::FileLock(const std::wstring& path) : m_handle(-1) {
    // Made anew, else opened as it is: Wine opens a Unix link for OPEN_ALWAYS and makes
    // the file a dangling one names; CREATE_NEW fails on any name there. A name there that
    // cannot be opened is such a link, which Wine does not show: it is replaced by a file
    // of the user's (a rename replaces the link itself), then opened.
    for (DWORD disposition : {CREATE_NEW, OPEN_EXISTING, OPEN_EXISTING}) {
        m_handle = reinterpret_cast<std::intptr_t>(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                               disposition,
                                                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                                               nullptr));
        const DWORD error = GetLastError();
        if (held() || (error == ERROR_FILE_NOT_FOUND && !writeFileAtomically(path, std::string())) ||
            (error != ERROR_FILE_EXISTS && error != ERROR_FILE_NOT_FOUND))
            break;
    }
    if (held() && !untrustedFileProblem(path).empty()) {
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
        m_handle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
    }
}

FileLock::~FileLock() {
    if (held()) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

bool FileLock::held() const {
    return reinterpret_cast<HANDLE>(m_handle) != INVALID_HANDLE_VALUE;
}

void FileLock::release() {
    if (held()) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
}

void FileLock::keepUntilExit() {
    if (!held()) return;
    g_keptLock = reinterpret_cast<HANDLE>(m_handle);
    m_handle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
}

void releaseKeptLock() {
    if (g_keptLock != INVALID_HANDLE_VALUE) CloseHandle(g_keptLock);
    g_keptLock = INVALID_HANDLE_VALUE;
}

bool startDetached(const std::wstring& program, const std::vector<std::wstring>& arguments,
                   const std::wstring& logFile, const FileLock& heldLock) {
    std::wstring commandLine = quoted(program);
    for (const std::wstring& argument : arguments) commandLine += L" " + quoted(argument);
    Handle input(openInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING));
    removeFile(logFile);
    Handle output(openInheritable(logFile, FILE_APPEND_DATA, CREATE_NEW));
    if (!input.valid() || !output.valid()) return false;
    // Only these handles go to the program: its standard handles and the kept lock.
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (heldLock.held() && !DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(heldLock.handle()),
                                            GetCurrentProcess(), &lock, 0, TRUE, DUPLICATE_SAME_ACCESS))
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
                                 CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT | CREATE_NEW_PROCESS_GROUP |
                                     CREATE_SUSPENDED | IDLE_PRIORITY_CLASS,
                                 nullptr, nullptr, &startup.StartupInfo, &process) != 0;
        if (started) {
            // Its CPU time bounded by a job that ends with it.
            HANDLE job = CreateJobObjectW(nullptr, nullptr);
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_TIME;
            limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = backgroundCpuSeconds * 10000000;
            if (job && SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits)))
                AssignProcessToJobObject(job, process.hProcess);
            if (job) CloseHandle(job);
            ResumeThread(process.hThread);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    DeleteProcThreadAttributeList(attributes);
    return started;
}

std::int64_t secondsSince(std::int64_t modified) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return ((static_cast<std::int64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime) - modified) / 10000000;
}

bool touchFile(const std::wstring& path) {
    Handle file(openItself(path, FILE_WRITE_ATTRIBUTES));
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return file.valid() && SetFileTime(file.get(), nullptr, nullptr, &now);
}

}  // namespace platform
