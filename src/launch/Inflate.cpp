#include "launch/Inflate.h"

#include <algorithm>
#include <cstdint>

namespace {

class Bits {
public:
    explicit Bits(const std::string& in) : m_in(in) {}

    bool take(int count, std::uint32_t& value) {
        while (m_count < count) {
            if (m_next >= m_in.size()) return false;
            m_buffer |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_in[m_next++])) << m_count;
            m_count += 8;
        }
        value = m_buffer & ((std::uint32_t(1) << count) - 1);
        m_buffer >>= count;
        m_count -= count;
        return true;
    }

    // A stored block starts at the next whole byte.
    void toByte() {
        m_buffer = 0;
        m_count = 0;
    }

    bool bytes(std::size_t count, std::string& out) {
        if (count > m_in.size() - m_next) return false;
        out.append(m_in, m_next, count);
        m_next += count;
        return true;
    }

private:
    const std::string& m_in;
    std::size_t m_next = 0;
    std::uint32_t m_buffer = 0;
    int m_count = 0;
};

constexpr int maxBits = 15;

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct Code {
    std::uint16_t counts[maxBits + 1] = {};
    std::uint16_t symbols[288] = {};
};

// False for lengths that promise more codes than there are.
bool buildCode(Code& code, const std::uint8_t* lengths, int n) {
    std::fill(std::begin(code.counts), std::end(code.counts), 0);
    for (int i = 0; i < n; ++i) ++code.counts[lengths[i]];
    int left = 1;
    for (int length = 1; length <= maxBits; ++length) {
        left = (left << 1) - code.counts[length];
        if (left < 0) return false;
    }
    std::uint16_t offsets[maxBits + 2] = {};
    for (int length = 1; length <= maxBits; ++length) offsets[length + 1] = offsets[length] + code.counts[length];
    for (int symbol = 0; symbol < n; ++symbol)
        if (lengths[symbol]) code.symbols[offsets[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
    return true;
}

// The next symbol, or -1.
int decode(Bits& bits, const Code& code) {
    int value = 0, first = 0, index = 0;
    for (int length = 1; length <= maxBits; ++length) {
        std::uint32_t bit = 0;
        if (!bits.take(1, bit)) return -1;
        value |= static_cast<int>(bit);
        const int count = code.counts[length];
        if (value - first < count) return code.symbols[index + value - first];
        index += count;
        first = (first + count) << 1;
        value <<= 1;
    }
    return -1;
}

constexpr std::uint16_t lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t distanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                            33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

InflateResult codes(Bits& bits, const Code& lengths, const Code& distances, std::size_t maxSize, std::string& out) {
    for (;;) {
        int symbol = decode(bits, lengths);
        if (symbol < 0) return InflateResult::damaged;
        if (symbol < 256) {
            if (out.size() >= maxSize) return InflateResult::tooLarge;
            out += static_cast<char>(symbol);
            continue;
        }
        if (symbol == 256) return InflateResult::done;
        symbol -= 257;
        std::uint32_t extra = 0;
        if (symbol >= 29 || !bits.take(lengthExtra[symbol], extra)) return InflateResult::damaged;
        const std::size_t length = lengthBase[symbol] + extra;
        const int distanceSymbol = decode(bits, distances);
        if (distanceSymbol < 0 || distanceSymbol >= 30 || !bits.take(distanceExtra[distanceSymbol], extra))
            return InflateResult::damaged;
        const std::size_t distance = distanceBase[distanceSymbol] + extra;
        if (distance > out.size()) return InflateResult::damaged;
        if (length > maxSize - out.size()) return InflateResult::tooLarge;
        for (std::size_t i = 0; i < length; ++i) out += out[out.size() - distance];
    }
}

InflateResult fixedBlock(Bits& bits, std::size_t maxSize, std::string& out) {
    std::uint8_t lengths[288];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    std::uint8_t distanceLengths[30];
    std::fill(std::begin(distanceLengths), std::end(distanceLengths), 5);
    Code lengthCode, distanceCode;
    buildCode(lengthCode, lengths, 288);
    buildCode(distanceCode, distanceLengths, 30);
    return codes(bits, lengthCode, distanceCode, maxSize, out);
}

InflateResult dynamicBlock(Bits& bits, std::size_t maxSize, std::string& out) {
    std::uint32_t lengthCount = 0, distanceCount = 0, codeCount = 0;
    if (!bits.take(5, lengthCount) || !bits.take(5, distanceCount) || !bits.take(4, codeCount))
        return InflateResult::damaged;
    lengthCount += 257;
    distanceCount += 1;
    codeCount += 4;
    if (lengthCount > 286 || distanceCount > 30) return InflateResult::damaged;
    static constexpr std::uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::uint8_t lengths[320] = {};
    for (std::uint32_t i = 0; i < codeCount; ++i) {
        std::uint32_t length = 0;
        if (!bits.take(3, length)) return InflateResult::damaged;
        lengths[order[i]] = static_cast<std::uint8_t>(length);
    }
    Code codeLengths;
    if (!buildCode(codeLengths, lengths, 19)) return InflateResult::damaged;
    std::fill(std::begin(lengths), std::end(lengths), 0);
    for (std::uint32_t i = 0; i < lengthCount + distanceCount;) {
        const int symbol = decode(bits, codeLengths);
        if (symbol < 0) return InflateResult::damaged;
        if (symbol < 16) {
            lengths[i++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint32_t repeat = 0;
        std::uint8_t value = 0;
        if (symbol == 16) {
            if (i == 0 || !bits.take(2, repeat)) return InflateResult::damaged;
            value = lengths[i - 1];
            repeat += 3;
        } else if (symbol == 17) {
            if (!bits.take(3, repeat)) return InflateResult::damaged;
            repeat += 3;
        } else {
            if (!bits.take(7, repeat)) return InflateResult::damaged;
            repeat += 11;
        }
        if (i + repeat > lengthCount + distanceCount) return InflateResult::damaged;
        while (repeat--) lengths[i++] = value;
    }
    if (lengths[256] == 0) return InflateResult::damaged;
    Code lengthCode, distanceCode;
    if (!buildCode(lengthCode, lengths, static_cast<int>(lengthCount)) ||
        !buildCode(distanceCode, lengths + lengthCount, static_cast<int>(distanceCount)))
        return InflateResult::damaged;
    return codes(bits, lengthCode, distanceCode, maxSize, out);
}

InflateResult storedBlock(Bits& bits, std::size_t maxSize, std::string& out) {
    bits.toByte();
    std::string header;
    if (!bits.bytes(4, header)) return InflateResult::damaged;
    const unsigned length = static_cast<unsigned char>(header[0]) | static_cast<unsigned char>(header[1]) << 8;
    const unsigned check = static_cast<unsigned char>(header[2]) | static_cast<unsigned char>(header[3]) << 8;
    if (length != (~check & 0xFFFF)) return InflateResult::damaged;
    if (length > maxSize - out.size()) return InflateResult::tooLarge;
    return bits.bytes(length, out) ? InflateResult::done : InflateResult::damaged;
}

}  // namespace

InflateResult inflateRaw(const std::string& in, std::size_t maxSize, std::string& out) {
    if (out.size() > maxSize) return InflateResult::tooLarge;
    Bits bits(in);
    for (std::uint32_t last = 0; !last;) {
        std::uint32_t type = 0;
        if (!bits.take(1, last) || !bits.take(2, type)) return InflateResult::damaged;
        InflateResult block = InflateResult::damaged;
        if (type == 0) block = storedBlock(bits, maxSize, out);
        else if (type == 1) block = fixedBlock(bits, maxSize, out);
        else if (type == 2) block = dynamicBlock(bits, maxSize, out);
        if (block != InflateResult::done) return block;
    }
    return InflateResult::done;
}
