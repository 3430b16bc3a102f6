#include "pack/ResourceTree.h"

#include <vector>

#include "pack/Bytes.h"

namespace {

constexpr std::uint32_t subdirectoryBit = 0x80000000u;
constexpr std::size_t directorySize = 16, entrySize = 8, dataEntrySize = 16;

std::u16string upper(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

class Reader {
public:
    Reader(const std::string& section, std::uint32_t rva, std::string& error) : m_section(section), m_rva(rva), m_error(error) {}

    bool fits(std::size_t at, std::size_t size) const { return at <= m_section.size() && size <= m_section.size() - at; }

    bool fail(const char* why) {
        m_error = why;
        return false;
    }

    // The entries of the directory at `at`: (id, offset word) pairs.
    bool entries(std::size_t at, std::vector<std::pair<ResourceId, std::uint32_t>>& out) {
        if (!fits(at, directorySize)) return fail("a resource directory lies outside the section");
        const std::size_t count = std::size_t{readU16(m_section, at + 12)} + readU16(m_section, at + 14);
        if (!fits(at + directorySize, count * entrySize)) return fail("a resource directory lies outside the section");
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t entry = at + directorySize + i * entrySize;
            const std::uint32_t nameWord = readU32(m_section, entry);
            ResourceId id;
            if (nameWord & subdirectoryBit) {
                const std::size_t name = nameWord & ~subdirectoryBit;
                if (!fits(name, 2)) return fail("a resource name lies outside the section");
                const std::size_t length = readU16(m_section, name);
                if (length == 0 || !fits(name + 2, length * 2)) return fail("a resource name lies outside the section");
                for (std::size_t c = 0; c < length; ++c) id.name.push_back(static_cast<char16_t>(readU16(m_section, name + 2 + c * 2)));
            } else {
                id.number = static_cast<std::uint16_t>(nameWord);
            }
            out.emplace_back(id, readU32(m_section, entry + 4));
        }
        return true;
    }

    bool data(std::uint32_t word, ResourceData& out) {
        if (word & subdirectoryBit) return fail("a resource's language is a directory");
        if (!fits(word, dataEntrySize)) return fail("a resource data entry lies outside the section");
        const std::uint32_t rva = readU32(m_section, word), size = readU32(m_section, word + 4);
        if (rva < m_rva || !fits(rva - m_rva, size)) return fail("a resource's data lies outside the section");
        out.bytes = m_section.substr(rva - m_rva, size);
        out.codePage = readU32(m_section, word + 8);
        return true;
    }

    bool tree(ResourceTree& tree) {
        std::vector<std::pair<ResourceId, std::uint32_t>> types;
        if (!entries(0, types)) return false;
        for (const auto& [type, typeWord] : types) {
            if (!(typeWord & subdirectoryBit)) return fail("a resource type is not a directory");
            std::vector<std::pair<ResourceId, std::uint32_t>> names;
            if (!entries(typeWord & ~subdirectoryBit, names)) return false;
            for (const auto& [name, nameWord] : names) {
                if (!(nameWord & subdirectoryBit)) return fail("a resource name is not a directory");
                std::vector<std::pair<ResourceId, std::uint32_t>> languages;
                if (!entries(nameWord & ~subdirectoryBit, languages)) return false;
                for (const auto& [language, dataWord] : languages)
                    if (!data(dataWord, tree[type][name][language.number])) return false;
            }
        }
        return true;
    }

private:
    const std::string& m_section;
    std::uint32_t m_rva;
    std::string& m_error;
};

// One directory to write: its entries' ids, and for each the offset of what it points to
// (a directory or a data entry), filled in once the layout is known.
struct Directory {
    std::vector<ResourceId> ids;
    std::vector<std::uint32_t> targets;
    bool leaves = false;  // the entries point to data entries
};

void appendDirectory(std::string& out, const Directory& directory, const std::map<std::u16string, std::uint32_t>& names) {
    std::size_t named = 0;
    for (const ResourceId& id : directory.ids) named += id.named() ? 1 : 0;
    out.append(12, '\0');  // characteristics, time stamp, version: all zero
    appendU16(out, static_cast<std::uint32_t>(named));
    appendU16(out, static_cast<std::uint32_t>(directory.ids.size() - named));
    for (std::size_t i = 0; i < directory.ids.size(); ++i) {
        const ResourceId& id = directory.ids[i];
        appendU32(out, id.named() ? (names.at(id.name) | subdirectoryBit) : id.number);
        appendU32(out, directory.targets[i] | (directory.leaves ? 0 : subdirectoryBit));
    }
}

}  // namespace

bool ResourceId::operator<(const ResourceId& other) const {
    if (named() != other.named()) return named();
    if (named()) return upper(name) < upper(other.name) || (upper(name) == upper(other.name) && name < other.name);
    return number < other.number;
}

bool readResourceTree(const std::string& section, std::uint32_t sectionRva, ResourceTree& tree, std::string& error) {
    return Reader(section, sectionRva, error).tree(tree);
}

std::string writeResourceTree(const ResourceTree& tree, std::uint32_t sectionRva) {
    // Directories breadth first: the root, the types' directories, then the names'.
    std::vector<Directory> directories(1);
    std::vector<const ResourceData*> data;
    std::vector<std::u16string> nameOrder;
    std::map<std::u16string, std::uint32_t> names;
    auto noteName = [&](const ResourceId& id) {
        if (id.named() && names.emplace(id.name, 0).second) nameOrder.push_back(id.name);
    };
    for (const auto& [type, typeNames] : tree) {
        noteName(type);
        directories[0].ids.push_back(type);
        Directory byName;
        for (const auto& [name, languages] : typeNames) {
            noteName(name);
            byName.ids.push_back(name);
        }
        directories.push_back(byName);
    }
    for (const auto& typeEntry : tree) {
        for (const auto& nameEntry : typeEntry.second) {
            const ResourceLanguages& languages = nameEntry.second;
            Directory byLanguage;
            byLanguage.leaves = true;
            for (const auto& [language, resource] : languages) {
                byLanguage.ids.push_back(ResourceId::of(language));
                data.push_back(&resource);
            }
            directories.push_back(byLanguage);
        }
    }

    // Offsets: directories, names, data entries, data.
    std::vector<std::uint32_t> directoryAt;
    std::uint32_t at = 0;
    for (const Directory& directory : directories) {
        directoryAt.push_back(at);
        at += static_cast<std::uint32_t>(directorySize + entrySize * directory.ids.size());
    }
    for (const std::u16string& name : nameOrder) {
        names[name] = at;
        at += static_cast<std::uint32_t>(2 + 2 * name.size());
    }
    at = alignUp(at, 8);
    const std::uint32_t dataEntriesAt = at;
    at += static_cast<std::uint32_t>(dataEntrySize * data.size());
    std::vector<std::uint32_t> dataAt;
    for (const ResourceData* resource : data) {
        at = alignUp(at, 8);
        dataAt.push_back(at);
        at += static_cast<std::uint32_t>(resource->bytes.size());
    }

    // Each directory's entries point to the next directories in order, the last level to
    // the data entries in order.
    std::size_t nextDirectory = 1, nextData = 0;
    for (Directory& directory : directories)
        for (std::size_t i = 0; i < directory.ids.size(); ++i)
            directory.targets.push_back(directory.leaves ? dataEntriesAt + static_cast<std::uint32_t>(dataEntrySize * nextData++)
                                                         : directoryAt[nextDirectory++]);

    std::string out;
    for (const Directory& directory : directories) appendDirectory(out, directory, names);
    for (const std::u16string& name : nameOrder) {
        appendU16(out, static_cast<std::uint32_t>(name.size()));
        for (char16_t c : name) appendU16(out, c);
    }
    padTo(out, 8);
    for (std::size_t i = 0; i < data.size(); ++i) {
        appendU32(out, sectionRva + dataAt[i]);
        appendU32(out, static_cast<std::uint32_t>(data[i]->bytes.size()));
        appendU32(out, data[i]->codePage);
        appendU32(out, 0);
    }
    for (const ResourceData* resource : data) {
        padTo(out, 8);
        out += resource->bytes;
    }
    return out;
}
