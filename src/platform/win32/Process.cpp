#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "common/Text.h"
#include "platform/ConsoleOutput.h"
#include "platform/LibraryHeader.h"
#include "platform/Process.h"
#include "platform/win32/PeFile.h"

namespace platform {

std::wstring executablePath() {
    // GetModuleFileNameW truncates silently when the buffer is full: grow until it fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return buffer.substr(0, length);
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring currentDirectory() {
    for (;;) {
        DWORD needed = GetCurrentDirectoryW(0, nullptr);
        if (needed == 0) return std::wstring();
        std::wstring buffer(needed, L'\0');
        DWORD length = GetCurrentDirectoryW(needed, buffer.data());
        if (length < needed) return buffer.substr(0, length);
        // The directory changed between the calls and grew: ask again.
    }
}

bool changeDirectory(const std::wstring& path) {
    return SetCurrentDirectoryW(path.c_str()) != 0;
}

bool isConsoleLauncher() {
    // The loader maps the image's headers at its base as they are in the file. The field,
    // not the way the program was built, decides: a copy of tovir.exe with it changed is
    // the console launcher.
    const auto* image = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    const std::optional<std::uint32_t> headers = peHeadersOffset(image, dosHeaderSize);
    return headers && peSubsystem(image + *headers, peSubsystemEnd) == peConsoleSubsystem;
}

bool isConsoleLauncher(const std::wstring& executable) {
    unsigned char headers[peSubsystemEnd];
    return peSubsystem(headers, readPeHeaders(executable, headers, sizeof headers)) == peConsoleSubsystem;
}

void showFailureDialog(const std::wstring& caption, const std::wstring& text) {
    // The standard error it was given (a console, a pipe, a file) as it is: a console
    // program needs no console of its own for it.
    if (isConsoleLauncher())
        writeText(stderr, encodeUtf8(failureLine(caption, text) + L"\n"));
    else
        MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void showFailureOffer(const std::wstring& caption, const std::wstring& text, const std::wstring& offer,
                      const std::wstring& page) {
    // Where nobody can answer a question, the page is only named.
    if (isConsoleLauncher()) return showFailureDialog(caption, text + L" " + offer);
    const std::wstring question = text + L"\n\n" + offer + L"\n\nOpen this page now?";
    if (MessageBoxW(nullptr, question.c_str(), caption.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void exitProcess(int status) {
    std::exit(status);
}

std::uint32_t processId() {
    return GetCurrentProcessId();
}

std::vector<std::wstring> splitCommandLine(const std::wstring& commandLine) {
    std::vector<std::wstring> arguments;
    if (commandLine.find_first_not_of(L" \t") == std::wstring::npos) return arguments;
    // CommandLineToArgvW reads its first word by the program-name rules, where quotes and
    // backslashes work differently; a stand-in program name keeps every real argument
    // under the ordinary rules.
    const std::wstring full = L"x " + commandLine;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(full.c_str(), &count);
    if (!words) return arguments;
    for (int i = 1; i < count; ++i) arguments.emplace_back(words[i]);
    LocalFree(words);
    return arguments;
}

}  // namespace platform
