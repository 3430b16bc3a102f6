#pragma once
// The entries of a zip file, such as a jar, read from its central directory: a jar of
// any size costs only its directory, and an entry's data is read only when asked for.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

enum class ZipRead { done, notAZip, readError };

// The bytes of a file that hold one archive: the whole file, or a jar stored whole
// inside another (a nested jar is read in place).
struct ZipWindow {
    std::FILE* file = nullptr;
    std::uint64_t start = 0;
    std::uint64_t size = 0;
};

// False when the file's size cannot be told.
bool wholeFile(std::FILE* file, ZipWindow& window);

struct ZipEntry {
    std::string name;  // as stored (a jar stores UTF-8)
    std::uint16_t method = 0;  // 0 stored, 8 deflated
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localOffset = 0;  // of its local header, from the window's start
};

// Appends the entries in directory order. The end record is found behind any archive
// comment, ZIP64 end records are followed, and the directory is located from the end
// record back, as the VM does, so bytes before the archive (a self-extracting stub) do
// not matter.
ZipRead readZipEntries(const ZipWindow& window, std::vector<ZipEntry>& entries);

// The names alone, of a whole file.
ZipRead readZipEntryNames(std::FILE* file, std::vector<std::string>& names);

// Where a stored entry's bytes stand, found through its local header; none when that
// header is missing or the bytes run past the window.
std::optional<ZipWindow> storedEntryWindow(const ZipWindow& window, const ZipEntry& entry);

enum class EntryRead { done, tooLarge, unsupported, damaged };

// The data of a stored or deflated entry that holds at most maxSize bytes; no more than
// that is ever held in memory.
EntryRead readZipEntryData(const ZipWindow& window, const ZipEntry& entry, std::size_t maxSize, std::string& data);
