#include "pack/PngImage.h"

#include <array>

#include "launch/Inflate.h"
#include "pack/Bytes.h"

namespace {

const std::string pngSignature("\x89PNG\r\n\x1a\n", 8);

std::uint32_t readBig32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void appendBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

std::uint32_t crc32(const std::string& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out += type;
    out += data;
    appendBig32(out, crc32(out, typeAt));
}

unsigned char paeth(int a, int b, int c) {
    const int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    return static_cast<unsigned char>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the filter of each row in place; false on an unknown filter.
bool unfilter(std::string& data, std::size_t rows, std::size_t rowBytes, std::size_t pixelBytes) {
    std::string previous(rowBytes, '\0');
    for (std::size_t y = 0; y < rows; ++y) {
        const std::size_t rowAt = y * (rowBytes + 1);
        const unsigned char filter = static_cast<unsigned char>(data[rowAt]);
        unsigned char* row = reinterpret_cast<unsigned char*>(&data[rowAt + 1]);
        const unsigned char* up = reinterpret_cast<const unsigned char*>(previous.data());
        for (std::size_t x = 0; x < rowBytes; ++x) {
            const int a = x >= pixelBytes ? row[x - pixelBytes] : 0, b = up[x], c = x >= pixelBytes ? up[x - pixelBytes] : 0;
            switch (filter) {
            case 0: break;
            case 1: row[x] = static_cast<unsigned char>(row[x] + a); break;
            case 2: row[x] = static_cast<unsigned char>(row[x] + b); break;
            case 3: row[x] = static_cast<unsigned char>(row[x] + (a + b) / 2); break;
            case 4: row[x] = static_cast<unsigned char>(row[x] + paeth(a, b, c)); break;
            default: return false;
            }
        }
        previous.assign(reinterpret_cast<const char*>(row), rowBytes);
    }
    return true;
}

struct Header {
    std::uint32_t width = 0, height = 0;
    unsigned depth = 0, colorType = 0, interlace = 0;
};

unsigned channelsOf(unsigned colorType) {
    switch (colorType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    }
    return 0;
}

bool validDepth(const Header& header) {
    switch (header.colorType) {
    case 0: return header.depth == 1 || header.depth == 2 || header.depth == 4 || header.depth == 8 || header.depth == 16;
    case 3: return header.depth == 1 || header.depth == 2 || header.depth == 4 || header.depth == 8;
    case 2: case 4: case 6: return header.depth == 8 || header.depth == 16;
    }
    return false;
}

// The sample at index i of a row, scaled to 8 bits (a 16-bit one by its high byte).
unsigned sample(const unsigned char* row, std::size_t i, unsigned depth, bool scale) {
    if (depth == 16) return row[i * 2];
    if (depth == 8) return row[i];
    const unsigned perByte = 8 / depth, shift = 8 - depth - static_cast<unsigned>(i % perByte) * depth;
    const unsigned value = row[i / perByte] >> shift & ((1u << depth) - 1);
    return scale ? value * 255 / ((1u << depth) - 1) : value;
}

}  // namespace

bool readPng(const std::string& bytes, RgbaImage& image, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    if (bytes.compare(0, 8, pngSignature) != 0) return fail("it is not a PNG file");
    Header header;
    std::string palette, transparency, compressed;
    bool ended = false;
    for (std::size_t at = 8; !ended;) {
        if (bytes.size() - at < 12) return fail("it is cut short");
        const std::uint32_t length = readBig32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 12) return fail("it is cut short");
        const std::string data = bytes.substr(at + 8, length);
        if (crc32(bytes.substr(at + 4, length + 4), 0) != readBig32(bytes, at + 8 + length))
            return fail("its " + type + " chunk is damaged");
        at += 12 + length;
        if (type == "IHDR" && length == 13) {
            header.width = readBig32(data, 0);
            header.height = readBig32(data, 4);
            header.depth = static_cast<unsigned char>(data[8]);
            header.colorType = static_cast<unsigned char>(data[9]);
            header.interlace = static_cast<unsigned char>(data[12]);
        } else if (type == "PLTE") {
            palette = data;
        } else if (type == "tRNS") {
            transparency = data;
        } else if (type == "IDAT") {
            compressed += data;
        } else if (type == "IEND") {
            ended = true;
        }
    }
    if (header.width == 0 || header.height == 0 || !validDepth(header)) return fail("its header is not one this reads");
    if (header.width > maxPngSide || header.height > maxPngSide)
        return fail("it is larger than " + std::to_string(maxPngSide) + " pixels a side");
    if (header.interlace != 0) return fail("it is interlaced; save it without interlacing");
    if (header.colorType == 3 && palette.empty()) return fail("it has no palette");
    if (compressed.size() < 2 || (compressed[0] & 0x0F) != 8 || (compressed[1] & 0x20) ||
        (static_cast<unsigned char>(compressed[0]) * 256 + static_cast<unsigned char>(compressed[1])) % 31 != 0)
        return fail("its image data is not zlib data");

    const unsigned channels = channelsOf(header.colorType);
    const std::size_t rowBytes = (std::size_t{header.width} * channels * header.depth + 7) / 8;
    const std::size_t pixelBytes = std::max<std::size_t>(1, channels * header.depth / 8);
    const std::size_t expected = header.height * (rowBytes + 1);
    std::string data;
    if (inflateRaw(compressed.substr(2), expected, data) != InflateResult::done || data.size() != expected)
        return fail("its image data is damaged");
    if (!unfilter(data, header.height, rowBytes, pixelBytes)) return fail("its image data is damaged");

    image.width = header.width;
    image.height = header.height;
    image.pixels.assign(std::size_t{header.width} * header.height * 4, '\0');
    const bool scaleGray = header.colorType == 0;
    for (std::size_t y = 0; y < header.height; ++y) {
        const unsigned char* row = reinterpret_cast<const unsigned char*>(data.data() + y * (rowBytes + 1) + 1);
        for (std::size_t x = 0; x < header.width; ++x) {
            unsigned rgba[4] = {0, 0, 0, 255};
            const std::size_t s = x * channels;
            switch (header.colorType) {
            case 0: {
                const unsigned raw = sample(row, s, header.depth, false);
                rgba[0] = rgba[1] = rgba[2] = sample(row, s, header.depth, scaleGray);
                if (transparency.size() >= 2 && raw == (header.depth == 16 ? static_cast<unsigned char>(transparency[0])
                                                                            : static_cast<unsigned char>(transparency[1])))
                    rgba[3] = 0;
                break;
            }
            case 2:
                for (int c = 0; c < 3; ++c) rgba[c] = sample(row, s + c, header.depth, false);
                break;
            case 3: {
                const unsigned index = sample(row, s, header.depth, false);
                if (index * 3 + 2 >= palette.size()) return fail("it names a colour its palette does not hold");
                for (int c = 0; c < 3; ++c) rgba[c] = static_cast<unsigned char>(palette[index * 3 + c]);
                if (index < transparency.size()) rgba[3] = static_cast<unsigned char>(transparency[index]);
                break;
            }
            case 4:
                rgba[0] = rgba[1] = rgba[2] = sample(row, s, header.depth, false);
                rgba[3] = sample(row, s + 1, header.depth, false);
                break;
            case 6:
                for (int c = 0; c < 4; ++c) rgba[c] = sample(row, s + c, header.depth, false);
                break;
            }
            for (int c = 0; c < 4; ++c) image.pixels[(y * header.width + x) * 4 + c] = static_cast<char>(rgba[c]);
        }
    }
    return true;
}

std::string writePng(const RgbaImage& image) {
    std::string raw;
    const std::size_t rowBytes = std::size_t{image.width} * 4;
    for (std::size_t y = 0; y < image.height; ++y) {
        raw += '\0';  // no filter
        raw += image.pixels.substr(y * rowBytes, rowBytes);
    }
    std::string zlib("\x78\x01", 2);
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        zlib += static_cast<char>(at + length == raw.size() ? 1 : 0);
        appendU16(zlib, static_cast<std::uint32_t>(length));
        appendU16(zlib, static_cast<std::uint32_t>(~length & 0xFFFF));
        zlib += raw.substr(at, length);
        at += length;
        if (at == raw.size()) break;
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    appendBig32(zlib, b << 16 | a);

    std::string header;
    appendBig32(header, image.width);
    appendBig32(header, image.height);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, standard filters, not interlaced
    std::string out = pngSignature;
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", zlib);
    appendChunk(out, "IEND", "");
    return out;
}

RgbaImage scaledSquare(const RgbaImage& image, std::uint32_t size) {
    // The source on a transparent square canvas of side `side`, centred.
    const std::uint32_t side = std::max(image.width, image.height);
    const std::uint32_t left = (side - image.width) / 2, top = (side - image.height) / 2;
    auto channel = [&](std::uint32_t x, std::uint32_t y, int c) -> std::uint64_t {
        if (x < left || y < top || x - left >= image.width || y - top >= image.height) return 0;
        return static_cast<unsigned char>(image.pixels[(std::size_t{y - top} * image.width + (x - left)) * 4 + c]);
    };
    // In units of 1/size of a source pixel, the new pixel i covers [i*side, (i+1)*side).
    auto spans = [&](std::uint32_t i) {
        std::vector<std::pair<std::uint32_t, std::uint64_t>> covered;  // source index, weight
        const std::uint64_t from = std::uint64_t{i} * side, to = from + side;
        for (std::uint64_t s = from / size; s * size < to; ++s) {
            const std::uint64_t start = std::max(from, s * size), end = std::min(to, (s + 1) * size);
            covered.emplace_back(static_cast<std::uint32_t>(s), end - start);
        }
        return covered;
    };
    RgbaImage out;
    out.width = out.height = size;
    out.pixels.assign(std::size_t{size} * size * 4, '\0');
    for (std::uint32_t y = 0; y < size; ++y) {
        const auto rows = spans(y);
        for (std::uint32_t x = 0; x < size; ++x) {
            const auto columns = spans(x);
            // Colours weighted by alpha, so transparent pixels lend the edges no colour.
            std::uint64_t sums[4] = {0, 0, 0, 0}, total = 0;
            for (const auto& [sy, wy] : rows)
                for (const auto& [sx, wx] : columns) {
                    const std::uint64_t weight = wy * wx, alpha = channel(sx, sy, 3);
                    for (int c = 0; c < 3; ++c) sums[c] += channel(sx, sy, c) * alpha * weight;
                    sums[3] += alpha * weight;
                    total += weight;
                }
            char* pixel = &out.pixels[(std::size_t{y} * size + x) * 4];
            for (int c = 0; c < 3; ++c) pixel[c] = static_cast<char>(sums[3] ? (sums[c] + sums[3] / 2) / sums[3] : 0);
            pixel[3] = static_cast<char>((sums[3] + total / 2) / total);
        }
    }
    return out;
}

std::vector<IconImage> iconImagesOf(const RgbaImage& image) {
    std::vector<IconImage> icons;
    for (std::uint32_t size : {16u, 24u, 32u, 48u, 256u}) {
        const RgbaImage scaled = scaledSquare(image, size);
        IconImage icon;
        icon.width = icon.height = static_cast<std::uint8_t>(size == 256 ? 0 : size);
        if (size == 256) {
            icon.data = writePng(scaled);
        } else {
            // BITMAPINFOHEADER; the height counts the colour rows and the mask's.
            std::string& bmp = icon.data;
            appendU32(bmp, 40);
            appendU32(bmp, size);
            appendU32(bmp, size * 2);
            appendU16(bmp, 1);
            appendU16(bmp, 32);
            appendU32(bmp, 0);
            const std::uint32_t maskRow = (size + 31) / 32 * 4;
            appendU32(bmp, size * size * 4 + maskRow * size);
            bmp.append(16, '\0');
            // Rows bottom up, blue green red alpha; then the AND mask, set where transparent.
            for (std::uint32_t y = size; y-- > 0;)
                for (std::uint32_t x = 0; x < size; ++x) {
                    const char* p = &scaled.pixels[(std::size_t{y} * size + x) * 4];
                    bmp += p[2];
                    bmp += p[1];
                    bmp += p[0];
                    bmp += p[3];
                }
            for (std::uint32_t y = size; y-- > 0;) {
                std::string row(maskRow, '\0');
                for (std::uint32_t x = 0; x < size; ++x)
                    if (scaled.pixels[(std::size_t{y} * size + x) * 4 + 3] == 0) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
                bmp += row;
            }
        }
        icons.push_back(icon);
    }
    return icons;
}

bool iconImagePixels(const IconImage& icon, RgbaImage& image, std::string& error) {
    if (icon.data.compare(0, 8, pngSignature) == 0) return readPng(icon.data, image, error);
    const std::string& bmp = icon.data;
    if (bmp.size() < 40 || readU32(bmp, 0) < 40 || readU16(bmp, 14) != 32 || readU32(bmp, 16) != 0) {
        error = "its largest image is neither PNG nor a 32-bit bitmap";
        return false;
    }
    const std::uint32_t width = readU32(bmp, 4), height = readU32(bmp, 8) / 2;
    const std::size_t at = readU32(bmp, 0);
    if (width == 0 || width > maxPngSide || height == 0 || height > maxPngSide ||
        (bmp.size() - at) / 4 / width < height) {
        error = "its largest image is cut short";
        return false;
    }
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t{width} * height * 4, '\0');
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const char* p = &bmp[at + (std::size_t{height - 1 - y} * width + x) * 4];
            char* q = &image.pixels[(std::size_t{y} * width + x) * 4];
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            q[3] = p[3];
        }
    return true;
}
