#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/Bytes.h"
#include "pack/IconImages.h"
#include "pack/PngImage.h"

namespace {

RgbaImage picture(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& rgba) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (std::uint32_t pixel : rgba)
        for (int shift = 24; shift >= 0; shift -= 8) image.pixels += static_cast<char>(pixel >> shift & 0xFF);
    return image;
}

std::uint32_t pixelAt(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    std::uint32_t value = 0;
    for (int c = 0; c < 4; ++c) value = value << 8 | static_cast<unsigned char>(image.pixels[(y * image.width + x) * 4 + c]);
    return value;
}

TEST(PackIcon, PngRoundTripsAndRefusesDamage) {
    const RgbaImage image = picture(3, 2, {0xFF000080, 0x00FF00FF, 0x0000FF00, 0x12345678, 0x9ABCDEF0, 0xFFFFFFFF});
    const std::string png = writePng(image);
    RgbaImage read;
    std::string error;
    ASSERT_TRUE(readPng(png, read, error)) << error;
    EXPECT_EQ(read.width, 3u);
    EXPECT_EQ(read.height, 2u);
    EXPECT_EQ(read.pixels, image.pixels);
    EXPECT_EQ(writePng(read), png);

    std::string damaged = png;
    damaged[45] = static_cast<char>(damaged[45] ^ 1);
    EXPECT_FALSE(readPng(damaged, read, error));
    EXPECT_EQ(error, "its IDAT chunk is damaged");
    EXPECT_FALSE(readPng("GIF89a", read, error));
    EXPECT_EQ(error, "it is not a PNG file");
    EXPECT_FALSE(readPng(png.substr(0, 30), read, error));
    EXPECT_EQ(error, "it is cut short");
}

// A PNG made elsewhere: 2x2 palette image, 2 bits a pixel, filter Sub on row 1, the
// palette's second colour half transparent (tRNS), written with zlib.
TEST(PackIcon, PngPaletteAndFiltersAsOtherProgramsWriteThem) {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x02, 0x03, 0x00, 0x00, 0x00, 0x0f, 0xd8, 0xe5,
        0xb7, 0x00, 0x00, 0x00, 0x09, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00,
        0xff, 0x00, 0x87, 0x0d, 0x1e, 0x08, 0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0xff, 0x80,
        0x08, 0x0f, 0xb3, 0x6a, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x60,
        0x60, 0x4c, 0x00, 0x00, 0x00, 0x66, 0x00, 0x62, 0x5f, 0x1f, 0x97, 0xbd, 0x00, 0x00, 0x00, 0x00,
        0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
    };
    const std::string png(reinterpret_cast<const char*>(bytes), sizeof bytes);
    RgbaImage read;
    std::string error;
    ASSERT_TRUE(readPng(png, read, error)) << error;
    EXPECT_EQ(pixelAt(read, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(read, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(read, 0, 1), 0x0000FF80u);
    EXPECT_EQ(pixelAt(read, 1, 1), 0x00FF00FFu);
}

TEST(PackIcon, ScalingAveragesCoveredPixelsWeightedByAlpha) {
    // A transparent pixel lends no colour; the alpha is the plain average.
    const RgbaImage four = picture(2, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FF00, 0xFF0000FF});
    EXPECT_EQ(pixelAt(scaledSquare(four, 1), 0, 0), 0xAA5500BFu);
    // A wide picture is centred on a transparent square.
    const RgbaImage wide = picture(2, 1, {0x102030FF, 0x102030FF});
    EXPECT_EQ(pixelAt(scaledSquare(wide, 1), 0, 0), 0x10203080u);
    const RgbaImage square = scaledSquare(wide, 2);
    EXPECT_EQ(pixelAt(square, 1, 0), 0x102030FFu);
    EXPECT_EQ(pixelAt(square, 1, 1), 0u);
    // Growing repeats pixels.
    const RgbaImage grown = scaledSquare(four, 4);
    EXPECT_EQ(pixelAt(grown, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(grown, 3, 0), 0x00FF00FFu);
}

TEST(PackIcon, IconSizesBitmapsWithMaskAndPngAt256) {
    const std::vector<IconImage> icons = iconImagesOf(picture(1, 1, {0x11223380}));
    ASSERT_EQ(icons.size(), 5u);
    const std::uint32_t sizes[] = {16, 24, 32, 48};
    for (std::size_t i = 0; i < 4; ++i) {
        const IconImage& icon = icons[i];
        const std::uint32_t size = sizes[i];
        EXPECT_EQ(icon.width, size) << size;
        EXPECT_EQ(readU32(icon.data, 4), size) << size;
        EXPECT_EQ(readU32(icon.data, 8), size * 2) << size;
        EXPECT_EQ(icon.data.size(), 40 + size * size * 4 + (size + 31) / 32 * 4 * size) << size;
        EXPECT_EQ(icon.data.substr(40, 4), "\x33\x22\x11\x80") << size;  // blue, green, red, alpha
        RgbaImage back;
        std::string error;
        ASSERT_TRUE(iconImagePixels(icon, back, error)) << error;
        EXPECT_EQ(pixelAt(back, 0, 0), 0x11223380u) << size;
    }
    EXPECT_EQ(icons[4].width, 0);
    EXPECT_EQ(icons[4].data.substr(1, 3), "PNG");
}

TEST(PackIcon, IcoFileToResourcesAndBack) {
    std::string ico;
    appendU16(ico, 0);
    appendU16(ico, 1);
    appendU16(ico, 2);
    const std::string first = "first image", second = "\x89PNG second";
    std::size_t at = 6 + 2 * 16;
    for (const std::string* data : {&first, &second}) {
        ico += data == &first ? std::string("\x10\x10\x00\x00", 4) : std::string("\x00\x00\x00\x00", 4);
        appendU16(ico, 1);
        appendU16(ico, 32);
        appendU32(ico, static_cast<std::uint32_t>(data->size()));
        appendU32(ico, static_cast<std::uint32_t>(at));
        at += data->size();
    }
    ico += first + second;
    std::vector<IconImage> images;
    std::string error;
    ASSERT_TRUE(readIcoFile(ico, images, error)) << error;
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].width, 16);
    EXPECT_EQ(images[1].data, second);

    ResourceTree tree;
    tree[ResourceId::of(resourceIcon)][ResourceId::of(9)][0].bytes = "the launcher's";
    putIconResources(tree, images);
    EXPECT_EQ(tree[ResourceId::of(resourceIcon)].size(), 2u);
    EXPECT_EQ(tree[ResourceId::of(resourceIcon)][ResourceId::of(2)][0x409].bytes, second);
    const std::string group = tree[ResourceId::of(resourceGroupIcon)][ResourceId::of(1)][0x409].bytes;
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    EXPECT_EQ(readU16(group, 4), 2u);
    EXPECT_EQ(readU32(group, 6 + 14 + 8), second.size());
    EXPECT_EQ(readU16(group, 6 + 14 + 12), 2u);

    const std::string cases[] = {"", std::string("\0\0\2\0\1\0", 6), ico.substr(0, 20), ico.substr(0, ico.size() - 1)};
    for (const std::string& bad : cases) EXPECT_FALSE(readIcoFile(bad, images, error)) << bad.size();
}

}  // namespace
