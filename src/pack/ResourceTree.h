#pragma once
// The resources of a Windows executable: the three-level tree (type, name, language) of
// its resource section, read from and written to the section's bytes.
#include <cstdint>
#include <map>
#include <string>

// A type or a name: a number, or a name of UTF-16 units.
struct ResourceId {
    std::uint16_t number = 0;
    std::u16string name;  // empty: a number

    static ResourceId of(std::uint16_t number) { return ResourceId{number, {}}; }
    bool named() const { return !name.empty(); }
    // The order the system searches in: names first, compared by upper-cased units, then numbers.
    bool operator<(const ResourceId& other) const;
};

struct ResourceData {
    std::string bytes;
    std::uint32_t codePage = 0;
};

using ResourceLanguages = std::map<std::uint16_t, ResourceData>;
using ResourceNames = std::map<ResourceId, ResourceLanguages>;
using ResourceTree = std::map<ResourceId, ResourceNames>;

// Resource type numbers.
constexpr std::uint16_t resourceIcon = 3, resourceGroupIcon = 14, resourceVersion = 16, resourceManifest = 24;

// The tree of a resource section whose bytes (as mapped) start at sectionRva; false, and
// why, when the bytes do not hold a well-formed tree.
bool readResourceTree(const std::string& section, std::uint32_t sectionRva, ResourceTree& tree, std::string& error);

// The bytes of a resource section holding the tree, for the address sectionRva: the
// directories, then the names, the data entries and the data, each 8-byte aligned, with
// no time stamps, so the same tree always gives the same bytes.
std::string writeResourceTree(const ResourceTree& tree, std::uint32_t sectionRva);
