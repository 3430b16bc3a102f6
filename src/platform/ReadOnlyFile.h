#pragma once
// Reading any part of a file's bytes, for looking inside jar files.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using ReadOnlyFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file for reading its bytes untranslated, without denying other processes
// any access; null when it cannot be opened or is a folder (on Linux, anything but a
// regular file, so that a FIFO cannot block). Any file name works, whatever the code
// page on Windows.
ReadOnlyFile openForReading(const std::wstring& path);

// The size of an open file in bytes; false when it cannot be told.
bool fileSize(std::FILE* file, std::uint64_t& size);

// Moves to a byte offset from the start, beyond 2 GB as well; false on failure.
bool seekTo(std::FILE* file, std::uint64_t offset);

enum class PathKind { none, file, folder };

// What the path names, links followed: a file, a folder or nothing at all.
PathKind pathKind(const std::wstring& path);

}  // namespace platform
