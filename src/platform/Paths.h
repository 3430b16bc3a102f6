#pragma once
#include <string>

namespace platform {

// What a program's file name ends in.
#ifdef _WIN32
constexpr wchar_t executableSuffix[] = L".exe";
#else
constexpr wchar_t executableSuffix[] = L"";
#endif

// True for a path that names the same place whatever the current folder: Windows
// "C:\x", "\\server\share", "\x" (the current drive's root, which the launcher never
// leaves); Linux "/x".
bool isAbsolutePath(const std::wstring& path);

// The path made absolute against the current folder; an absolute one as it is.
std::wstring absolutePath(const std::wstring& path);

// The path as the VM's class loader opens a class-path element (Path.toRealPath): Linux
// every link resolved; Windows the full path. A path that cannot be resolved is made
// absolute.
std::wstring realPath(const std::wstring& path);

// The path that the executable at this path finds for itself when it runs
// (executablePath), so that a tool reads the configuration the launcher would: Linux
// follows every symbolic link, as /proc/self/exe does; Windows gives the full path, as
// GetModuleFileNameW does. A path that cannot be resolved is made absolute.
std::wstring executablePathAsRun(const std::wstring& path);

// The path as it may go into a VM option. Windows hands options to the VM in the ANSI
// code page: a path that it cannot hold goes by its short (8.3) name; without one, a
// failure message naming the path is thrown rather than a corrupted path passed on.
// Linux: the path itself.
std::wstring pathForVmOption(const std::wstring& path);

// The user's folder for the settings of programs, where a user may change what an
// application's installation fixes: Linux $XDG_CONFIG_HOME when absolute, else
// ~/.config; Windows %APPDATA% (the roaming profile). Empty when there is none.
std::wstring userConfigurationFolder();

}  // namespace platform
