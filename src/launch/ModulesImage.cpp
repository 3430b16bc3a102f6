#include "launch/ModulesImage.h"

#include <cstring>
#include <string_view>

// The layout is the JDK's own, as its readers state it (java.base: jdk/internal/jimage/
// ImageHeader.java, ImageLocation.java, ImageStringsReader.java, and the native
// libjimage/imageFile.hpp and imageFile.cpp):
//   header    seven 32-bit words: magic 0xCAFEDADA, version (major << 16 | minor),
//             flags, resource count, table length, locations size, strings size;
//   redirect  table length signed 32-bit words of the perfect hash;
//   offsets   table length 32-bit offsets into the locations, one per resource;
//   locations attribute streams: a byte kind << 3 | (length - 1), then length bytes of
//             value, most significant first, up to a zero byte;
//   strings   NUL-terminated UTF-8, reached by offset.
// Words are in the byte order of the platform that made the image: the magic tells it.
// The index is read whole (about 1.5 MB for a full JDK), so every offset in it is
// checked against what was read, never trusted.

namespace {

constexpr std::uint32_t imageMagic = 0xCAFEDADA;
constexpr std::uint32_t majorVersion = 1;
constexpr std::uint32_t minorVersion = 0;
constexpr std::uint32_t hashMultiplier = 0x01000193;

enum Attribute { attributeEnd, attributeModule, attributeParent, attributeBase, attributeExtension, attributeCount };
constexpr unsigned knownAttributeKinds = 8;  // offset and the two sizes follow, unused here

std::uint32_t word(const std::string& bytes, std::size_t at, bool bigEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : 3 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

// The image's hash: FNV-1 over the name's bytes from a seed, kept positive.
std::uint32_t imageHash(const std::string& name, std::uint32_t seed) {
    for (unsigned char byte : name) seed = (seed * hashMultiplier) ^ byte;
    return seed & 0x7FFFFFFF;
}

struct Header {
    bool bigEndian;
    std::uint32_t tableLength, locationsSize, stringsSize;
};

std::optional<Header> readHeader(const std::string& bytes) {
    if (bytes.size() < modulesImageHeaderSize) return std::nullopt;
    for (bool bigEndian : {false, true}) {
        if (word(bytes, 0, bigEndian) != imageMagic) continue;
        const std::uint32_t version = word(bytes, 4, bigEndian);
        if (version >> 16 != majorVersion || (version & 0xFFFF) != minorVersion) return std::nullopt;
        return Header{bigEndian, word(bytes, 16, bigEndian), word(bytes, 20, bigEndian), word(bytes, 24, bigEndian)};
    }
    return std::nullopt;
}

std::uint64_t indexSize(const Header& header) {
    return modulesImageHeaderSize + 8 * std::uint64_t{header.tableLength} + header.locationsSize + header.stringsSize;
}

struct Location {
    std::string_view module, parent, base, extension;
};

// A view of an index whose sizes were checked against the bytes read.
class Index {
public:
    Index(const std::string& bytes, const Header& header)
        : m_bytes(bytes), m_header(header), m_offsets(modulesImageHeaderSize + 4 * std::size_t{header.tableLength}),
          m_locations(m_offsets + 4 * std::size_t{header.tableLength}), m_strings(m_locations + header.locationsSize) {}

    std::uint32_t tableLength() const { return m_header.tableLength; }

    std::int32_t redirect(std::uint32_t slot) const {
        return static_cast<std::int32_t>(word(m_bytes, modulesImageHeaderSize + 4 * std::size_t{slot}, m_header.bigEndian));
    }

    // The location of a slot of the offsets table; none when its stream or a string
    // it names lies outside its region.
    std::optional<Location> location(std::uint32_t slot) const {
        std::uint64_t values[attributeCount] = {};
        std::size_t at = word(m_bytes, m_offsets + 4 * std::size_t{slot}, m_header.bigEndian);
        for (;;) {
            if (at >= m_header.locationsSize) return std::nullopt;
            const unsigned char head = static_cast<unsigned char>(m_bytes[m_locations + at]);
            if (head == 0) break;
            const unsigned kind = head >> 3;
            const std::size_t length = (head & 7u) + 1;
            if (kind >= knownAttributeKinds || m_header.locationsSize - at - 1 < length) return std::nullopt;
            std::uint64_t value = 0;
            for (std::size_t i = 1; i <= length; ++i) value = (value << 8) | static_cast<unsigned char>(m_bytes[m_locations + at + i]);
            if (kind < attributeCount) values[kind] = value;
            at += 1 + length;
        }
        Location location;
        if (!string(values[attributeModule], location.module) || !string(values[attributeParent], location.parent) ||
            !string(values[attributeBase], location.base) || !string(values[attributeExtension], location.extension))
            return std::nullopt;
        return location;
    }

private:
    bool string(std::uint64_t offset, std::string_view& text) const {
        if (offset >= m_header.stringsSize) return false;
        const char* start = m_bytes.data() + m_strings + offset;
        const void* end = std::memchr(start, '\0', static_cast<std::size_t>(m_header.stringsSize - offset));
        if (!end) return false;
        text = std::string_view(start, static_cast<std::size_t>(static_cast<const char*>(end) - start));
        return true;
    }

    const std::string& m_bytes;
    Header m_header;
    std::size_t m_offsets, m_locations, m_strings;
};

// "/module/parent/base.extension", the parts that are empty left out with their
// separator, as the image names a resource.
std::string fullName(const Location& location) {
    std::string name;
    if (!location.module.empty()) name.append("/").append(location.module).append("/");
    if (!location.parent.empty()) name.append(location.parent).append("/");
    name.append(location.base);
    if (!location.extension.empty()) name.append(".").append(location.extension);
    return name;
}

// The image's perfect-hash lookup, as the VM does it: the redirect slot of the name
// either is empty, names a slot directly (negative), or is the seed of a second hash.
RuntimeClassLookup lookUp(const Index& index, const std::string& name) {
    const std::uint32_t length = index.tableLength();
    const std::int32_t redirect = index.redirect(imageHash(name, hashMultiplier) % length);
    if (redirect == 0) return RuntimeClassLookup::absent;
    const std::int64_t slot = redirect < 0 ? -1 - std::int64_t{redirect}
                                           : imageHash(name, static_cast<std::uint32_t>(redirect)) % length;
    if (slot >= length) return RuntimeClassLookup::unknown;
    const std::optional<Location> location = index.location(static_cast<std::uint32_t>(slot));
    if (!location) return RuntimeClassLookup::unknown;
    return fullName(*location) == name ? RuntimeClassLookup::found : RuntimeClassLookup::absent;
}

}  // namespace

std::optional<std::uint64_t> modulesImageIndexSize(const std::string& header) {
    const std::optional<Header> parsed = readHeader(header);
    if (!parsed) return std::nullopt;
    return indexSize(*parsed);
}

// The module of a class is not in its name, so every location is read once for one
// with the class's parent, base and extension; the hash lookup of its full name then
// confirms it. Every location is decoded, so a damaged index is told, not half-read.
RuntimeClassLookup findClassInModulesImage(const std::string& bytes, const std::string& classPath) {
    const std::optional<Header> header = readHeader(bytes);
    if (!header || indexSize(*header) > bytes.size()) return RuntimeClassLookup::unknown;
    const Index index(bytes, *header);
    const std::size_t slash = classPath.rfind('/');
    const std::string_view parent = slash == std::string::npos ? std::string_view() : std::string_view(classPath).substr(0, slash);
    const std::string_view base = slash == std::string::npos ? std::string_view(classPath) : std::string_view(classPath).substr(slash + 1);
    std::optional<Location> match;
    for (std::uint32_t slot = 0; slot < index.tableLength(); ++slot) {
        const std::optional<Location> location = index.location(slot);
        if (!location) return RuntimeClassLookup::unknown;
        if (!match && !location->module.empty() && location->parent == parent && location->base == base &&
            location->extension == "class")
            match = location;
    }
    if (!match) return RuntimeClassLookup::absent;
    const RuntimeClassLookup confirmed = lookUp(index, fullName(*match));
    return confirmed == RuntimeClassLookup::found ? confirmed : RuntimeClassLookup::unknown;
}
