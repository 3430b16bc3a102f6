#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Full path of the running executable, whatever its length; empty when it cannot be
// known. Linux: /proc/self/exe, or where /proc is missing the name the program was
// started by (see rememberInvocation) when that resolves to an absolute, existing
// executable file, never a path relative to the current folder.
std::wstring executablePath();

std::wstring currentDirectory();
bool changeDirectory(const std::wstring& path);

// Windows: a message box with an exclamation icon. Linux: "caption: text" on stderr
// (the text alone without a caption), control characters but tab written as "?"; a
// closed standard error does not end the process with SIGPIPE.
void showFailureDialog(const std::wstring& caption, const std::wstring& text);

[[noreturn]] void exitProcess(int status);

std::uint32_t processId();

#ifdef _WIN32
// Arguments of a command line without the program name, as CommandLineToArgvW splits
// them; an empty or blank text gives none.
std::vector<std::wstring> splitCommandLine(const std::wstring& commandLine);
#else
// argv[1..], decoded from UTF-8.
std::vector<std::wstring> decodeArguments(int argc, char** argv);

// Keeps argv[0] for executablePath, before anything else runs.
void rememberInvocation(const char* argv0);
#endif

}  // namespace platform
