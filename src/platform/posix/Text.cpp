#include "platform/Text.h"

#include "common/Text.h"

namespace platform {

namespace {

// A byte that is no part of valid UTF-8 is kept as the lone surrogate U+DC80..U+DCFF
// (as Python's surrogateescape does), so that a file name in another encoding
// (Latin-1 bytes, say) comes back unchanged when the text goes to the system again.
constexpr char32_t escapeBase = 0xDC00;

bool isEscapedByte(char32_t c) { return c >= escapeBase + 0x80 && c <= escapeBase + 0xFF; }

}  // namespace

std::string toNarrow(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    size_t run = 0;  // start of the characters not yet written
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isEscapedByte(static_cast<char32_t>(text[i]))) continue;
        out += encodeUtf8(text.substr(run, i - run));
        if (i < text.size()) out += static_cast<char>(static_cast<char32_t>(text[i]) - escapeBase);
        run = i + 1;
    }
    return out;
}

std::wstring fromUtf8(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const size_t length = decodeUtf8Sequence(text.data(), text.size(), i, code);
        if (length == 0) {
            out += static_cast<wchar_t>(escapeBase + static_cast<unsigned char>(text[i++]));
            continue;
        }
        out += static_cast<wchar_t>(code);
        i += length;
    }
    return out;
}

std::u16string toUtf16(const std::wstring& text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c);
        }
    }
    return out;
}

}  // namespace platform
