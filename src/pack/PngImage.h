#pragma once
// The pictures of an icon: PNG files read and written, scaled to the sizes Windows shows,
// and the 32-bit bitmaps an icon resource holds.
#include <cstdint>
#include <string>
#include <vector>

#include "pack/IconImages.h"

// Pixels as red, green, blue and alpha bytes, rows top down, alpha not premultiplied.
struct RgbaImage {
    std::uint32_t width = 0, height = 0;
    std::string pixels;
};

// The largest side of a PNG read: a bigger icon is a mistake, and its pixels would be held whole.
constexpr std::uint32_t maxPngSide = 4096;

// A PNG file's pixels: every color type, bit depths 1 to 16, not interlaced. False and
// why when it is not such a file.
bool readPng(const std::string& bytes, RgbaImage& image, std::string& error);

// A PNG file of the pixels: 8-bit RGBA, its data stored uncompressed (deflate's stored
// blocks), so the same pixels always give the same bytes.
std::string writePng(const RgbaImage& image);

// The picture centred on a transparent square and scaled to size x size by the average
// of the pixels each new pixel covers; in whole numbers, so every machine gets the same bytes.
RgbaImage scaledSquare(const RgbaImage& image, std::uint32_t size);

// The sizes an application icon holds, as Windows shows them: 16, 24, 32 and 48 as
// bitmaps, 256 as a PNG image.
std::vector<IconImage> iconImagesOf(const RgbaImage& image);

// The pixels of an icon image: a PNG one, or a 32-bit bitmap. False when it is neither.
bool iconImagePixels(const IconImage& icon, RgbaImage& image, std::string& error);
