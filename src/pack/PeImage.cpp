#include "pack/PeImage.h"

#include <vector>

#include "pack/Bytes.h"

namespace {

constexpr std::size_t sectionHeaderSize = 40;
constexpr std::uint32_t resourceDirectory = 2, securityDirectory = 4, relocationDirectory = 5, debugDirectory = 6;

struct Section {
    std::string name;
    std::size_t headerAt = 0;
    std::uint32_t virtualSize = 0, virtualAddress = 0, rawSize = 0, rawAt = 0;
};

struct Headers {
    std::size_t optionalAt = 0;
    std::size_t directoriesAt = 0;
    std::uint32_t directoryCount = 0;
    std::vector<Section> sections;
};

bool readHeaders(const std::string& bytes, Headers& headers, std::string& error) {
    auto fail = [&](const char* why) {
        error = why;
        return false;
    };
    if (bytes.size() < 64 || bytes.compare(0, 2, "MZ") != 0) return fail("it is not a Windows executable (no MZ header)");
    const std::size_t peAt = readU32(bytes, 60);
    if (peAt > bytes.size() || bytes.size() - peAt < 24 || bytes.compare(peAt, 4, std::string("PE\0\0", 4)) != 0)
        return fail("it is not a Windows executable (no PE header)");
    const std::size_t sectionCount = readU16(bytes, peAt + 6);
    const std::size_t optionalSize = readU16(bytes, peAt + 20);
    headers.optionalAt = peAt + 24;
    const std::size_t sectionsAt = headers.optionalAt + optionalSize;
    if (sectionsAt + sectionCount * sectionHeaderSize > bytes.size() || optionalSize < 2)
        return fail("its headers are cut short");
    const std::uint16_t magic = readU16(bytes, headers.optionalAt);
    if (magic != 0x10b && magic != 0x20b) return fail("its optional header is neither PE32 nor PE32+");
    const std::size_t countAt = headers.optionalAt + (magic == 0x20b ? 108 : 92);
    if (countAt + 4 > sectionsAt) return fail("its headers are cut short");
    headers.directoryCount = readU32(bytes, countAt);
    headers.directoriesAt = countAt + 4;
    if (headers.directoryCount <= relocationDirectory || headers.directoriesAt + headers.directoryCount * 8 > sectionsAt)
        return fail("it has too few data directories");
    for (std::size_t i = 0; i < sectionCount; ++i) {
        Section section;
        section.headerAt = sectionsAt + i * sectionHeaderSize;
        section.name = bytes.substr(section.headerAt, 8);
        section.name.resize(section.name.find('\0') == std::string::npos ? 8 : section.name.find('\0'));
        section.virtualSize = readU32(bytes, section.headerAt + 8);
        section.virtualAddress = readU32(bytes, section.headerAt + 12);
        section.rawSize = readU32(bytes, section.headerAt + 16);
        section.rawAt = readU32(bytes, section.headerAt + 20);
        if (section.rawAt > bytes.size() || section.rawSize > bytes.size() - section.rawAt)
            return fail("a section lies outside the file");
        headers.sections.push_back(section);
    }
    return true;
}

std::uint32_t directoryRva(const std::string& bytes, const Headers& headers, std::uint32_t index) {
    return index < headers.directoryCount ? readU32(bytes, headers.directoriesAt + index * 8) : 0;
}

// The resource section's index; sections.size() when there is none.
std::size_t resourceSection(const std::string& bytes, const Headers& headers) {
    const std::uint32_t rva = directoryRva(bytes, headers, resourceDirectory);
    for (std::size_t i = 0; i < headers.sections.size(); ++i)
        if (rva != 0 && headers.sections[i].virtualAddress == rva) return i;
    return headers.sections.size();
}

std::string mappedBytes(const std::string& bytes, const Section& section) {
    return bytes.substr(section.rawAt, std::min(section.rawSize, section.virtualSize));
}

}  // namespace

std::uint32_t peChecksum(const std::string& bytes, std::size_t checksumAt) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        auto byteAt = [&](std::size_t at) -> std::uint32_t {
            if (at >= bytes.size() || (at >= checksumAt && at < checksumAt + 4)) return 0;
            return static_cast<unsigned char>(bytes[at]);
        };
        sum += byteAt(i) | byteAt(i + 1) << 8;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + bytes.size());
}

PeImage readPeImage(std::string bytes) {
    PeImage image;
    image.bytes = std::move(bytes);
    Headers headers;
    if (!readHeaders(image.bytes, headers, image.error)) return image;
    image.pe32plus = readU16(image.bytes, headers.optionalAt) == 0x20b;
    image.subsystem = readU16(image.bytes, headers.optionalAt + 68);
    return image;
}

bool readResources(const PeImage& image, ResourceTree& tree, std::string& error) {
    Headers headers;
    if (!readHeaders(image.bytes, headers, error)) return false;
    const std::size_t index = resourceSection(image.bytes, headers);
    if (index == headers.sections.size()) return true;  // no resources at all
    const Section& section = headers.sections[index];
    return readResourceTree(mappedBytes(image.bytes, section), section.virtualAddress, tree, error);
}

bool rewritePeImage(const PeImage& image, const ResourceTree& tree, std::uint16_t subsystem, std::string& out,
                    std::string& error) {
    Headers headers;
    if (!readHeaders(image.bytes, headers, error)) return false;
    const std::string& bytes = image.bytes;
    const std::size_t index = resourceSection(bytes, headers);
    if (index == headers.sections.size()) {
        error = "it has no resource section";
        return false;
    }
    // A signature would no longer match, and what follows the resources may move only
    // when nothing points into it: the base relocations alone hold no address of their own.
    if (directoryRva(bytes, headers, securityDirectory) != 0) {
        error = "it is signed; sign the application after packing it";
        return false;
    }
    for (std::size_t i = index + 1; i < headers.sections.size(); ++i) {
        if (headers.sections[i].name != ".reloc") {
            error = "its resource section is followed by " + headers.sections[i].name;
            return false;
        }
    }
    // Sections without file data (.bss) have no place in the file to keep.
    std::uint32_t fileEnd = 0;
    for (std::size_t i = 0; i < headers.sections.size(); ++i) {
        const Section& section = headers.sections[i];
        if ((i > 0 && section.virtualAddress < headers.sections[i - 1].virtualAddress) ||
            (section.rawSize > 0 && section.rawAt < fileEnd)) {
            error = "its sections are not in file order";
            return false;
        }
        if (section.rawSize > 0) fileEnd = section.rawAt + section.rawSize;
    }
    const Section& last = headers.sections.back();
    if (last.rawAt + last.rawSize != bytes.size()) {
        error = "it carries data after its last section";
        return false;
    }
    const std::size_t optional = headers.optionalAt;
    const std::uint32_t sectionAlignment = readU32(bytes, optional + 32);
    const std::uint32_t fileAlignment = readU32(bytes, optional + 36);
    if (sectionAlignment == 0 || fileAlignment == 0) {
        error = "its alignments are zero";
        return false;
    }

    const Section& resources = headers.sections[index];
    const std::string section = writeResourceTree(tree, resources.virtualAddress);
    out = bytes.substr(0, resources.rawAt);
    out += section;
    padTo(out, fileAlignment);
    const std::uint32_t rawSize = static_cast<std::uint32_t>(out.size() - resources.rawAt);
    putU32(out, resources.headerAt + 8, static_cast<std::uint32_t>(section.size()));
    putU32(out, resources.headerAt + 16, rawSize);
    putU32(out, headers.directoriesAt + resourceDirectory * 8 + 4, static_cast<std::uint32_t>(section.size()));

    std::uint32_t nextAddress = alignUp(resources.virtualAddress + static_cast<std::uint32_t>(section.size()), sectionAlignment);
    const std::uint32_t relocations = directoryRva(bytes, headers, relocationDirectory);
    const std::uint32_t debug = directoryRva(bytes, headers, debugDirectory);
    for (std::size_t i = index + 1; i < headers.sections.size(); ++i) {
        const Section& moved = headers.sections[i];
        if (debug >= moved.virtualAddress && debug < moved.virtualAddress + moved.virtualSize) {
            error = "its debug directory lies in a section that would move";
            return false;
        }
        if (relocations >= moved.virtualAddress && relocations < moved.virtualAddress + moved.virtualSize)
            putU32(out, headers.directoriesAt + relocationDirectory * 8, relocations - moved.virtualAddress + nextAddress);
        putU32(out, moved.headerAt + 12, nextAddress);
        putU32(out, moved.headerAt + 20, static_cast<std::uint32_t>(out.size()));
        out += bytes.substr(moved.rawAt, moved.rawSize);
        nextAddress = alignUp(nextAddress + moved.virtualSize, sectionAlignment);
    }
    putU32(out, optional + 56, nextAddress);  // SizeOfImage
    putU32(out, optional + 8, readU32(bytes, optional + 8) - resources.rawSize + rawSize);  // SizeOfInitializedData
    putU16(out, optional + 68, subsystem);
    putU32(out, optional + 64, peChecksum(out, optional + 64));
    return true;
}
