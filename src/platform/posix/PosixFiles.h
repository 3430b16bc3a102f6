#pragma once
// File helpers shared by the Linux implementation files; narrow (UTF-8) paths.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform::posix {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens a file that is closed when the handle goes; a folder is refused, as on Windows.
File openFile(const std::string& path, const char* mode);

// Reads the rest of the file into content; false on a read error.
bool readAll(std::FILE* file, std::string& content);

// The names in a folder, "." and ".." left out, sorted by their bytes (UTF-8 bytes sort
// in code-point order), so every listing is deterministic. Empty when it cannot be read.
struct FolderEntry {
    std::string name;
    bool isFolder;  // follows symbolic links
};
std::vector<FolderEntry> sortedFolderEntries(const std::string& folder);

}  // namespace platform::posix
