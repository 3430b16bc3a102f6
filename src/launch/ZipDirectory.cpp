#include "launch/ZipDirectory.h"

#include <algorithm>
#include <cstdint>

#include "launch/Inflate.h"
#include "platform/ReadOnlyFile.h"

namespace {

constexpr std::uint32_t localEntrySignature = 0x04034b50;
constexpr std::uint32_t directoryEntrySignature = 0x02014b50;
constexpr std::uint32_t endSignature = 0x06054b50;
constexpr std::uint32_t zip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t zip64EndSignature = 0x06064b50;
constexpr std::size_t endSize = 22;
constexpr std::size_t zip64LocatorSize = 20;
constexpr std::size_t zip64EndSize = 56;
constexpr std::size_t directoryEntrySize = 46;
constexpr std::size_t maxCommentSize = 0xFFFF;
constexpr std::size_t localEntrySize = 30;
constexpr std::uint16_t storedMethod = 0;
constexpr std::uint16_t deflatedMethod = 8;

std::uint64_t little(const std::string& bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

enum class Step { found, invalid, readError };

Step readNext(std::FILE* file, std::size_t count, std::string& bytes) {
    bytes.assign(count, '\0');
    return std::fread(&bytes[0], 1, count, file) == count ? Step::found : Step::readError;
}

// Offsets count from the window's start; nothing outside the window is read.
Step readAt(const ZipWindow& window, std::uint64_t offset, std::size_t count, std::string& bytes) {
    if (offset > window.size || count > window.size - offset) return Step::readError;
    return platform::seekTo(window.file, window.start + offset) ? readNext(window.file, count, bytes) : Step::readError;
}

Step signatureAt(const ZipWindow& window, std::uint64_t offset, std::uint32_t signature) {
    std::string bytes;
    if (readAt(window, offset, 4, bytes) != Step::found) return Step::readError;
    return little(bytes, 0, 4) == signature ? Step::found : Step::invalid;
}

// The fields of an end record, or of the ZIP64 end record that stands in for it.
struct EndRecord {
    std::uint64_t offset;  // where the record starts: the central directory ends there
    std::uint64_t entries;
    std::uint64_t directorySize;
    std::uint64_t directoryOffset;  // from the start of the archive, not of the file
};

EndRecord endRecordAt(const std::string& tail, std::size_t at, std::uint64_t offset) {
    return {offset, little(tail, at + 10, 2), little(tail, at + 12, 4), little(tail, at + 16, 4)};
}

// An end record whose comment does not end the file may be a signature inside a comment,
// or the archive may have bytes after it. The VM then takes it only when a directory
// entry and a local entry stand where it says.
Step verifyLooseEndRecord(const ZipWindow& file, const EndRecord& end) {
    if (end.directorySize > end.offset) return Step::invalid;
    const std::uint64_t directoryStart = end.offset - end.directorySize;
    if (end.directoryOffset > directoryStart) return Step::invalid;
    const Step directory = signatureAt(file, directoryStart, directoryEntrySignature);
    if (directory != Step::found) return directory;
    return signatureAt(file, directoryStart - end.directoryOffset, localEntrySignature);
}

// A ZIP64 locator just before the end record leads to the ZIP64 end record, whose fields
// replace those of the end record when they agree or overflowed there. Its offset
// counts from the start of the file. Without a usable one the end record stands.
Step followZip64(const ZipWindow& file, EndRecord& end) {
    if (end.offset < zip64LocatorSize) return Step::invalid;
    std::string locator, record;
    if (readAt(file, end.offset - zip64LocatorSize, zip64LocatorSize, locator) != Step::found) return Step::readError;
    if (little(locator, 0, 4) != zip64LocatorSignature) return Step::invalid;
    const std::uint64_t recordOffset = little(locator, 8, 8);
    if (recordOffset > end.offset - zip64LocatorSize || end.offset - zip64LocatorSize - recordOffset < zip64EndSize)
        return Step::invalid;
    if (readAt(file, recordOffset, zip64EndSize, record) != Step::found) return Step::readError;
    if (little(record, 0, 4) != zip64EndSignature) return Step::invalid;
    const EndRecord wide{recordOffset, little(record, 32, 8), little(record, 40, 8), little(record, 48, 8)};
    auto agrees = [](std::uint64_t narrow, std::uint64_t value, std::uint64_t overflow) {
        return narrow == value || narrow == overflow;
    };
    if (!agrees(end.entries, wide.entries, 0xFFFF) || !agrees(end.directorySize, wide.directorySize, 0xFFFFFFFF) ||
        !agrees(end.directoryOffset, wide.directoryOffset, 0xFFFFFFFF))
        return Step::invalid;
    end = wide;
    return Step::found;
}

// As the VM checks the end record's claim: a directory that reaches before the file's
// start, an archive that would start before it, or more entries than the directory can
// hold (each takes at least a fixed header; recent VMs refuse such a count) make no zip.
Step checkDirectoryClaim(const EndRecord& end) {
    if (end.directorySize > end.offset) return Step::invalid;
    if (end.directoryOffset > end.offset - end.directorySize) return Step::invalid;
    return end.entries > end.directorySize / directoryEntrySize ? Step::invalid : Step::found;
}

// Entry by entry, so that what is held follows the entries read, not the size claimed.
// An end record at the file's start is an empty archive to the VM, whatever it claims.
Step readDirectory(const ZipWindow& window, const EndRecord& end, std::vector<ZipEntry>& entries) {
    if (end.offset == 0) return Step::found;
    const Step claim = checkDirectoryClaim(end);
    if (claim != Step::found) return claim;
    const std::uint64_t directoryStart = end.offset - end.directorySize;
    // Local offsets count from the archive's start, which stubs before it push back.
    const std::uint64_t archiveStart = directoryStart - end.directoryOffset;
    if (!platform::seekTo(window.file, window.start + directoryStart)) return Step::readError;
    std::vector<ZipEntry> found;
    std::string header, rest;
    for (std::uint64_t left = end.directorySize; left > 0;) {
        if (left < directoryEntrySize) return Step::invalid;
        Step read = readNext(window.file, directoryEntrySize, header);
        if (read != Step::found) return read;
        if (little(header, 0, 4) != directoryEntrySignature) return Step::invalid;
        const std::size_t nameLength = little(header, 28, 2);
        const std::size_t restLength = nameLength + little(header, 30, 2) + little(header, 32, 2);
        if (restLength > left - directoryEntrySize) return Step::invalid;
        read = readNext(window.file, restLength, rest);
        if (read != Step::found) return read;
        const std::uint64_t local = little(header, 42, 4);
        found.push_back({rest.substr(0, nameLength), static_cast<std::uint16_t>(little(header, 10, 2)),
                         little(header, 20, 4), little(header, 24, 4),
                         local == 0xFFFFFFFF ? std::uint64_t(-1) : archiveStart + local});
        left -= directoryEntrySize + restLength;
    }
    entries.insert(entries.end(), found.begin(), found.end());
    return Step::found;
}

ZipRead result(Step step) {
    return step == Step::found ? ZipRead::done : step == Step::readError ? ZipRead::readError : ZipRead::notAZip;
}

}  // namespace

// As the VM finds the end record: the last signature whose comment ends the file, or
// that a loose check confirms; a broken directory behind it is not looked past.
ZipRead readZipEntries(const ZipWindow& window, std::vector<ZipEntry>& entries) {
    const std::uint64_t size = window.size;
    if (size < endSize) return ZipRead::notAZip;
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, endSize + maxCommentSize));
    const std::uint64_t tailStart = size - tailSize;
    std::string tail;
    if (readAt(window, tailStart, tailSize, tail) != Step::found) return ZipRead::readError;

    for (std::size_t at = tailSize - endSize + 1; at-- > 0;) {
        if (little(tail, at, 4) != endSignature) continue;
        EndRecord end = endRecordAt(tail, at, tailStart + at);
        const std::size_t commentEnd = at + endSize + little(tail, at + 20, 2);
        if (commentEnd != tailSize) {
            const Step verified = verifyLooseEndRecord(window, end);
            if (verified == Step::readError) return ZipRead::readError;
            if (verified == Step::invalid) continue;
            // The VM reads the comment next, and fails when it runs past the file's end.
            if (commentEnd > tailSize) return ZipRead::notAZip;
        }
        if (followZip64(window, end) == Step::readError) return ZipRead::readError;
        return result(readDirectory(window, end, entries));
    }
    return ZipRead::notAZip;
}

bool wholeFile(std::FILE* file, ZipWindow& window) {
    window = {file, 0, 0};
    return platform::fileSize(file, window.size);
}

ZipRead readZipEntryNames(std::FILE* file, std::vector<std::string>& names) {
    ZipWindow window;
    if (!wholeFile(file, window)) return ZipRead::readError;
    std::vector<ZipEntry> entries;
    const ZipRead read = readZipEntries(window, entries);
    for (const ZipEntry& entry : entries) names.push_back(entry.name);
    return read;
}

std::optional<ZipWindow> storedEntryWindow(const ZipWindow& window, const ZipEntry& entry) {
    // Sizes and offsets of 0xFFFFFFFF stand in a ZIP64 extra field, which no manifest or
    // nested jar this reads needs.
    if (entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF) return std::nullopt;
    std::string local;
    if (readAt(window, entry.localOffset, localEntrySize, local) != Step::found) return std::nullopt;
    if (little(local, 0, 4) != localEntrySignature) return std::nullopt;
    const std::uint64_t data = entry.localOffset + localEntrySize + little(local, 26, 2) + little(local, 28, 2);
    if (data > window.size || entry.compressedSize > window.size - data) return std::nullopt;
    return ZipWindow{window.file, window.start + data, entry.compressedSize};
}

EntryRead readZipEntryData(const ZipWindow& window, const ZipEntry& entry, std::size_t maxSize, std::string& data) {
    if (entry.method != storedMethod && entry.method != deflatedMethod) return EntryRead::unsupported;
    if (entry.size > maxSize) return EntryRead::tooLarge;
    const std::optional<ZipWindow> stored = storedEntryWindow(window, entry);
    if (!stored) return EntryRead::damaged;
    // A deflated entry is never much larger than what it holds; a claim beyond that is no
    // reason to read more.
    if (stored->size > maxSize + maxSize / 8 + 1024) return EntryRead::tooLarge;
    std::string bytes;
    if (readAt(*stored, 0, static_cast<std::size_t>(stored->size), bytes) != Step::found) return EntryRead::damaged;
    if (entry.method == storedMethod) {
        if (bytes.size() != entry.size) return EntryRead::damaged;
        data = std::move(bytes);
        return EntryRead::done;
    }
    switch (inflateRaw(bytes, maxSize, data)) {
    case InflateResult::done: return data.size() == entry.size ? EntryRead::done : EntryRead::damaged;
    case InflateResult::tooLarge: return EntryRead::tooLarge;
    case InflateResult::damaged: break;
    }
    return EntryRead::damaged;
}
