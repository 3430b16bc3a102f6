#pragma once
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

// True when a search for the path finds a file or folder (Windows wildcard rules in the
// last component on Windows, glob(3) on Linux).
bool pathExists(const std::wstring& path);

// Names (not paths) of the files, not folders, matching folder + "*.jar"; in search
// order on Windows, in name order on Linux.
std::vector<std::wstring> findJarFiles(const std::wstring& folderWithSeparator);

// Windows file names have no case, so a configured jvm.dll path is stored lower-cased;
// Linux keeps it as written.
void normalizeCustomJvmPathCase(std::wstring& path);

enum class FileRead { done, cannotOpen, readError };

// Reads the whole file as bytes, untranslated, without denying other processes read or
// write access. A folder cannot be opened.
FileRead readConfigurationFile(const std::wstring& path, std::string& content);

// Appends bytes to the file, creating it, in text mode: each line feed is written as
// CR LF on Windows and as LF on Linux. Other processes keep read and write access.
// Failures are ignored: the caller must never stop for them.
void appendToTextFile(const std::wstring& path, const std::string& bytes);

}  // namespace platform
