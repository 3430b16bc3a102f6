#pragma once
// The only door to the operating system. One implementation per OS lives in win32/ or
// posix/; CMake picks the folder. Text crosses this door as std::wstring and is
// converted to the OS's encoding only inside.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

#ifdef _WIN32
constexpr wchar_t pathSeparator = L'\\';
constexpr wchar_t listSeparator = L';';
#else
constexpr wchar_t pathSeparator = L'/';
constexpr wchar_t listSeparator = L':';
#endif

// --- process -------------------------------------------------------------------------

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

// --- text ----------------------------------------------------------------------------

// Narrow text for the VM and OS calls: the thread's ANSI code page on Windows, UTF-8 on
// Linux.
std::string toNarrow(const std::wstring& text);

// UTF-16 code units, as NewString wants them.
std::u16string toUtf16(const std::wstring& text);

std::wstring fromUtf8(const std::string& text);

// --- files ---------------------------------------------------------------------------

// True when a search for the path finds a file or folder (Windows wildcard rules in the
// last component on Windows, glob(3) on Linux).
bool pathExists(const std::wstring& path);

// Names (not paths) of the files, not folders, matching folder + "*.jar"; in search
// order on Windows, in name order on Linux.
std::vector<std::wstring> findJarFiles(const std::wstring& folderWithSeparator);

}  // namespace platform

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Registry.h"
#include "platform/JvmLayout.h"
#include "platform/JvmLibrary.h"
#include "platform/Console.h"
#include "platform/Window.h"
#include "platform/VmOutput.h"
