#include "check/ZipDirectory.h"

#include <algorithm>
#include <cstdint>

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

std::uint64_t little(const std::string& bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

enum class Step { found, invalid, readError };

Step readAt(std::FILE* file, std::uint64_t offset, std::size_t count, std::string& bytes) {
    bytes.assign(count, '\0');
    return platform::seekTo(file, offset) && std::fread(&bytes[0], 1, count, file) == count ? Step::found
                                                                                           : Step::readError;
}

Step signatureAt(std::FILE* file, std::uint64_t offset, std::uint32_t signature) {
    std::string bytes;
    if (readAt(file, offset, 4, bytes) != Step::found) return Step::readError;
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
Step verifyLooseEndRecord(std::FILE* file, const EndRecord& end) {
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
Step followZip64(std::FILE* file, EndRecord& end) {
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

Step readDirectory(std::FILE* file, const EndRecord& end, std::vector<std::string>& names) {
    if (end.directorySize > end.offset || end.directorySize > SIZE_MAX) return Step::invalid;
    std::string directory;
    const Step read =
        readAt(file, end.offset - end.directorySize, static_cast<std::size_t>(end.directorySize), directory);
    if (read != Step::found) return read;
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at < directory.size()) {
        if (directory.size() - at < directoryEntrySize || little(directory, at, 4) != directoryEntrySignature)
            return Step::invalid;
        const std::size_t nameLength = little(directory, at + 28, 2);
        const std::size_t next = at + directoryEntrySize + nameLength + little(directory, at + 30, 2) +
                                 little(directory, at + 32, 2);
        if (next > directory.size()) return Step::invalid;
        found.push_back(directory.substr(at + directoryEntrySize, nameLength));
        at = next;
    }
    names.insert(names.end(), found.begin(), found.end());
    return Step::found;
}

ZipRead result(Step step) {
    return step == Step::found ? ZipRead::done : step == Step::readError ? ZipRead::readError : ZipRead::notAZip;
}

}  // namespace

// As the VM finds the end record: the last signature whose comment ends the file, or
// that a loose check confirms; a broken directory behind it is not looked past.
ZipRead readZipEntryNames(std::FILE* file, std::vector<std::string>& names) {
    std::uint64_t size = 0;
    if (!platform::fileSize(file, size)) return ZipRead::readError;
    if (size < endSize) return ZipRead::notAZip;
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, endSize + maxCommentSize));
    const std::uint64_t tailStart = size - tailSize;
    std::string tail;
    if (readAt(file, tailStart, tailSize, tail) != Step::found) return ZipRead::readError;

    for (std::size_t at = tailSize - endSize + 1; at-- > 0;) {
        if (little(tail, at, 4) != endSignature) continue;
        EndRecord end = endRecordAt(tail, at, tailStart + at);
        if (at + endSize + little(tail, at + 20, 2) != tailSize) {
            const Step verified = verifyLooseEndRecord(file, end);
            if (verified == Step::readError) return ZipRead::readError;
            if (verified == Step::invalid) continue;
        }
        if (followZip64(file, end) == Step::readError) return ZipRead::readError;
        return result(readDirectory(file, end, names));
    }
    return ZipRead::notAZip;
}
