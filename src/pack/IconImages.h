#pragma once
// The images of an application icon, as an .ico file holds them and as the executable's
// resources hold them: each image its own icon resource, and one group naming them all.
#include <cstdint>
#include <string>
#include <vector>

#include "pack/ResourceTree.h"

struct IconImage {
    std::uint8_t width = 0, height = 0;  // 0 stands for 256
    std::uint8_t colorCount = 0;
    std::uint16_t planes = 1, bitCount = 32;
    std::string data;  // a BMP without its file header, or a PNG file
};

// The images of an .ico file; false and why when it is not one.
bool readIcoFile(const std::string& bytes, std::vector<IconImage>& images, std::string& error);

// Replaces the tree's icons and icon groups with these images: icon resources 1 to n and
// group 1, which Explorer shows as the executable's icon.
void putIconResources(ResourceTree& tree, const std::vector<IconImage>& images);
