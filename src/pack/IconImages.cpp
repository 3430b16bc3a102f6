#include "pack/IconImages.h"

#include "pack/Bytes.h"

namespace {

constexpr std::uint16_t iconLanguage = 0x0409;  // U.S. English, as the version resource

}  // namespace

bool readIcoFile(const std::string& bytes, std::vector<IconImage>& images, std::string& error) {
    if (bytes.size() < 6 || readU16(bytes, 0) != 0 || readU16(bytes, 2) != 1 || readU16(bytes, 4) == 0) {
        error = "it is not an .ico file";
        return false;
    }
    const std::size_t count = readU16(bytes, 4);
    if (bytes.size() < 6 + count * 16) {
        error = "its directory is cut short";
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + i * 16;
        IconImage image;
        image.width = static_cast<std::uint8_t>(bytes[entry]);
        image.height = static_cast<std::uint8_t>(bytes[entry + 1]);
        image.colorCount = static_cast<std::uint8_t>(bytes[entry + 2]);
        image.planes = readU16(bytes, entry + 4);
        image.bitCount = readU16(bytes, entry + 6);
        const std::size_t size = readU32(bytes, entry + 8), at = readU32(bytes, entry + 12);
        if (size == 0 || at > bytes.size() || size > bytes.size() - at) {
            error = "image " + std::to_string(i + 1) + " lies outside the file";
            return false;
        }
        image.data = bytes.substr(at, size);
        images.push_back(image);
    }
    return true;
}

void putIconResources(ResourceTree& tree, const std::vector<IconImage>& images) {
    tree.erase(ResourceId::of(resourceIcon));
    tree.erase(ResourceId::of(resourceGroupIcon));
    std::string group;
    appendU16(group, 0);
    appendU16(group, 1);  // icons, not cursors
    appendU16(group, static_cast<std::uint32_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        const std::uint16_t id = static_cast<std::uint16_t>(i + 1);
        tree[ResourceId::of(resourceIcon)][ResourceId::of(id)][iconLanguage].bytes = image.data;
        group += static_cast<char>(image.width);
        group += static_cast<char>(image.height);
        group += static_cast<char>(image.colorCount);
        group += '\0';
        appendU16(group, image.planes);
        appendU16(group, image.bitCount);
        appendU32(group, static_cast<std::uint32_t>(image.data.size()));
        appendU16(group, id);
    }
    tree[ResourceId::of(resourceGroupIcon)][ResourceId::of(1)][iconLanguage].bytes = group;
}
