#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <memory>

#include "common/Text.h"
#include "platform/Process.h"
#include "platform/win32/RandomText.h"

namespace platform {

namespace {

// Beyond any request or answer this system makes: a bound, not a size.
constexpr std::size_t largestMessage = 64 * 1024 * 1024;

HANDLE g_answerChannel = nullptr;  // a helper's, once its request is read

// The parent writes a secret of its own first on the request channel, and names it in
// the variable beside the channels: only a parent that made the channels can pass it, so
// a variable that names some other handles (an inherited standard stream) starts no helper.
constexpr std::size_t secretSize = 32;

struct Handle {
    HANDLE handle = nullptr;
    Handle() = default;
    explicit Handle(HANDLE h) : handle(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    void close() {
        if (handle) CloseHandle(handle);
        handle = nullptr;
    }
};

// A pipe whose one end the helper inherits; the other stays with this process.
bool makePipe(Handle& read, Handle& write, bool helperReads) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&read.handle, &write.handle, &inherited, 0)) return false;
    return SetHandleInformation(helperReads ? write.handle : read.handle, HANDLE_FLAG_INHERIT, 0) != 0;
}

// The request written and the answer read on a thread of their own: anonymous pipes
// block, and only the wait for the helper may bound the time. Shared with that thread,
// which outlives the call when a helper's descendant keeps a channel open.
struct Exchange {
    Handle requestWrite, answerRead;
    std::string request, answer;
};

DWORD WINAPI exchange(void* context) {
    const std::shared_ptr<Exchange> work(*static_cast<std::shared_ptr<Exchange>*>(context));
    delete static_cast<std::shared_ptr<Exchange>*>(context);
    std::size_t written = 0;
    while (written < work->request.size()) {
        DWORD count = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(work->request.size() - written, 1 << 20));
        if (!WriteFile(work->requestWrite.handle, work->request.data() + written, piece, &count, nullptr)) break;
        written += count;
    }
    work->requestWrite.close();  // the helper reads the request to its end
    char buffer[16384];
    DWORD count = 0;
    while (ReadFile(work->answerRead.handle, buffer, sizeof buffer, &count, nullptr) && count > 0)
        if (work->answer.size() < largestMessage) work->answer.append(buffer, count);
    return 0;
}

// This process's environment with the variable set to value, as a block.
std::wstring environmentWith(const std::wstring& name, const std::wstring& value) {
    std::wstring block;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        const std::wstring prefix = name + L"=";
        for (const wchar_t* entry = strings; *entry; entry += std::wcslen(entry) + 1)
            if (_wcsnicmp(entry, prefix.c_str(), prefix.size()) != 0) block.append(entry).push_back(L'\0');
        FreeEnvironmentStringsW(strings);
    }
    block.append(name + L"=" + value).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// A new secret for each helper. Empty when the system gives none.
std::string newSecret() {
    return randomHex(secretSize / 2);
}

// The secret as the variable gives it; empty when it is not one.
std::string secretIn(const std::wstring& text) {
    if (text.size() != secretSize || text.find_first_not_of(L"0123456789abcdef") != std::wstring::npos) return {};
    return std::string(text.begin(), text.end());
}

// True when the channel's first bytes are the secret, which are then taken off it. Only
// looked at, never taken, otherwise: the handles may be another program's (a redirected
// standard stream), and a run that is no helper's leaves them as they were.
bool secretComesFirst(HANDLE channel, const std::string& secret) {
    char first[secretSize];
    DWORD count = 0, available = 0;
    if (!PeekNamedPipe(channel, first, secretSize, &count, &available, nullptr) || count != secretSize ||
        std::string(first, secretSize) != secret)
        return false;
    return ReadFile(channel, first, secretSize, &count, nullptr) && count == secretSize;
}

std::wstring number(HANDLE handle) {
    return decimalText(reinterpret_cast<std::uintptr_t>(handle));
}

HANDLE handleNamed(const std::wstring& text) {
    if (text.empty() || text.find_first_not_of(L"0123456789") != std::wstring::npos) return nullptr;
    HANDLE handle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::wcstoull(text.c_str(), nullptr, 10)));
    return GetFileType(handle) == FILE_TYPE_PIPE ? handle : nullptr;
}

}  // namespace

std::optional<std::string> askHelper(const char* variable, const std::string& request, unsigned timeoutMilliseconds) {
    const std::wstring self = executablePath();
    auto work = std::make_shared<Exchange>();
    work->request = request;
    Handle requestRead, answerWrite;
    if (self.empty() || !makePipe(requestRead, work->requestWrite, true) ||
        !makePipe(work->answerRead, answerWrite, false))
        return std::nullopt;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle nowhere(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                               OPEN_EXISTING, 0, nullptr));
    if (!nowhere.handle) return std::nullopt;
    // Written before the helper starts, so that it is there when the helper looks: it fits
    // in the pipe's buffer.
    const std::string secret = newSecret();
    DWORD written = 0;
    if (secret.empty() || !WriteFile(work->requestWrite.handle, secret.data(), secretSize, &written, nullptr) ||
        written != secretSize)
        return std::nullopt;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nowhere.handle;
    const std::wstring name(variable, variable + std::char_traits<char>::length(variable));
    std::wstring environment = environmentWith(name, number(requestRead.handle) + L"," + number(answerWrite.handle) +
                                                         L"," + std::wstring(secret.begin(), secret.end()));
    std::wstring commandLine = L"\"" + self + L"\"";
    PROCESS_INFORMATION helper{};
    if (!CreateProcessW(self.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(), nullptr, &startup, &helper))
        return std::nullopt;
    Handle process(helper.hProcess), mainThread(helper.hThread);
    requestRead.close();
    answerWrite.close();

    auto* shared = new std::shared_ptr<Exchange>(work);
    Handle exchanging(CreateThread(nullptr, 0, exchange, shared, 0, nullptr));
    if (!exchanging.handle) {
        delete shared;
        TerminateProcess(process.handle, 1);
        return std::nullopt;
    }
    const bool endedInTime = WaitForSingleObject(process.handle, timeoutMilliseconds) == WAIT_OBJECT_0;
    if (!endedInTime) {
        TerminateProcess(process.handle, 1);
        WaitForSingleObject(process.handle, INFINITE);
    }
    // The helper's ends are closed with it; only a descendant that took them along could
    // keep the exchange waiting, and it is not waited for.
    if (WaitForSingleObject(exchanging.handle, 2000) != WAIT_OBJECT_0 || !endedInTime || work->answer.empty())
        return std::nullopt;
    return work->answer;
}

std::optional<std::string> helperRequest(const char* variable) {
    const std::wstring name(variable, variable + std::char_traits<char>::length(variable));
    wchar_t value[96];
    const DWORD length = GetEnvironmentVariableW(name.c_str(), value, 96);
    if (length == 0 || length >= 96) return std::nullopt;
    const std::wstring channels(value, length);
    const std::size_t comma = channels.find(L',');
    const std::size_t secondComma = comma == std::wstring::npos ? comma : channels.find(L',', comma + 1);
    if (secondComma == std::wstring::npos) return std::nullopt;
    const std::string secret = secretIn(channels.substr(secondComma + 1));
    HANDLE requestChannel = handleNamed(channels.substr(0, comma));
    HANDLE answerChannel = handleNamed(channels.substr(comma + 1, secondComma - comma - 1));
    if (secret.empty() || !requestChannel || !answerChannel || requestChannel == answerChannel ||
        !secretComesFirst(requestChannel, secret))
        return std::nullopt;
    SetEnvironmentVariableW(name.c_str(), nullptr);
    SetHandleInformation(requestChannel, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(answerChannel, HANDLE_FLAG_INHERIT, 0);
    std::string request;
    char buffer[16384];
    DWORD count = 0;
    while (request.size() <= largestMessage && ReadFile(requestChannel, buffer, sizeof buffer, &count, nullptr) &&
           count > 0)
        request.append(buffer, count);
    CloseHandle(requestChannel);
    g_answerChannel = answerChannel;
    return request;
}

bool answerHelper(const std::string& answer) {
    if (!g_answerChannel) return false;
    std::size_t written = 0;
    while (written < answer.size()) {
        DWORD count = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(answer.size() - written, 1 << 20));
        if (!WriteFile(g_answerChannel, answer.data() + written, piece, &count, nullptr) || count == 0) break;
        written += count;
    }
    CloseHandle(g_answerChannel);
    g_answerChannel = nullptr;
    return written == answer.size();
}

}  // namespace platform
