#pragma once
// Files of a folder made for others to run and read, such as an application folder:
// readable by all, writable only by its owner, and never written through a link.
#include <string>
#include <vector>

namespace platform {

// Makes the folder (not its parents); true when it was made now or a folder that is
// not a link is there already.
bool makeFolder(const std::wstring& path);

// Writes a new file, created exclusively (an existing file or link there fails it);
// executable on Linux when asked. False on any failure; a half-written file is removed.
bool writeNewFile(const std::wstring& path, const std::string& bytes, bool executable);

// The names in a folder, "." and ".." left out, in code-unit order; empty when it is
// missing or cannot be read.
std::vector<std::wstring> folderNames(const std::wstring& path);

// True when the path is a symbolic link (Windows: a reparse point) itself.
bool isLink(const std::wstring& path);

// Removes everything inside the folder: a link inside is removed, never followed.
// False when something could not be removed.
bool emptyFolder(const std::wstring& path);

}  // namespace platform
