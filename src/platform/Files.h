#pragma once
#include <cstddef>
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

// A form of a folder's path that is the same for two paths naming the same folder, to
// tell a Java home listed twice. Windows: the full path, \ between the parts, no final
// separator, lower case. Linux: the real path, links resolved. A path that cannot be
// resolved is compared as written.
std::wstring folderIdentity(const std::wstring& path);

// True when the path, its links followed, names a regular file: never a folder, a FIFO
// or a device. Only such a file can be a JVM library or a Java program; loading a FIFO
// would wait for a writer forever.
bool isRegularFile(const std::wstring& path);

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

// Reads at most limit bytes from the start of the file, as readConfigurationFile reads:
// for a file whose size nothing bounds, of which only the start counts.
FileRead readFileStart(const std::wstring& path, std::size_t limit, std::string& content);

// How long an append waits for its turn among the processes appending to one file.
// Appends of launches hold the turn for a moment; a holder beyond this is some other
// process (a backup, a stuck editor, `flock file sleep 600`), and the append goes on
// without the turn. Once a wait has run out, later appends of this process do not wait.
constexpr int appendTurnWaitMilliseconds = 2000;

// Appends bytes to the file, creating it, in text mode: each line feed is written as
// CR LF on Windows and as LF on Linux. Other processes keep read and write access.
// Failures are ignored: the caller must never stop for them, nor wait longer than
// appendTurnWaitMilliseconds.
void appendToTextFile(const std::wstring& path, const std::string& bytes);

}  // namespace platform
