#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Full path of the running executable, whatever its length.
std::wstring executablePath();

std::wstring currentDirectory();
bool changeDirectory(const std::wstring& path);

// Windows: a message box with an exclamation icon. Linux: "caption: text" on stderr.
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
#endif

}  // namespace platform
