#include "common/Text.h"

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n';
}

std::wstring& trim(std::wstring& text) {
    size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin])) ++begin;
    size_t end = text.size();
    while (end > begin && isBlank(text[end - 1])) --end;
    text.erase(end);
    text.erase(0, begin);
    return text;
}

bool parseBoolean(const std::wstring& text) {
    std::wstring copy = text;
    trim(copy);
    if (copy.empty()) return false;
    wchar_t c = copy[0];
    return c == L'T' || c == L't' || c == L'Y' || c == L'y';
}

std::wstring& toLowerAscii(std::wstring& text) {
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

std::wstring toUpperAscii(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

bool startsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::wstring withoutControlCharacters(std::wstring text) {
    for (wchar_t& c : text)
        if ((c < 0x20 && c != L'\t') || c == 0x7F) c = L'?';
    return text;
}

std::wstring failureLine(const std::wstring& caption, const std::wstring& text) {
    return withoutControlCharacters(caption.empty() ? text : caption + L": " + text);
}

std::wstring escapeControlCharacters(const std::wstring& text) {
    std::wstring escaped;
    escaped.reserve(text.size());
    for (wchar_t c : text) {
        const auto code = static_cast<unsigned long>(c);
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
        if (!control) {
            escaped += c;
            continue;
        }
        switch (c) {
        case L'\b': escaped += L"\\b"; continue;
        case L'\f': escaped += L"\\f"; continue;
        case L'\n': escaped += L"\\n"; continue;
        case L'\r': escaped += L"\\r"; continue;
        case L'\t': escaped += L"\\t"; continue;
        default: break;
        }
        const wchar_t hex[] = L"0123456789abcdef";
        escaped += L"\\u00";
        escaped += hex[code >> 4];
        escaped += hex[code & 0xF];
    }
    return escaped;
}

std::wstring textEncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::utf8: return L"UTF-8";
    case TextEncoding::utf16le: return L"UTF-16 LE";
    case TextEncoding::utf16be: return L"UTF-16 BE";
    case TextEncoding::bytes: break;
    }
    return L"one byte per character (ISO 8859-1)";
}

namespace {

// The length of the valid UTF-8 sequence at i and its code point; 0 when none starts there.
std::size_t utf8Sequence(const unsigned char* s, std::size_t i, std::size_t size, char32_t& code) {
    const unsigned char b = s[i];
    const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > size) return 0;
    code = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < length; ++k) {
        if ((s[i + k] >> 6) != 0x2) return 0;
        code = (code << 6) | (s[i + k] & 0x3F);
    }
    static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void appendCodePoint(std::wstring& text, char32_t code) {
    if (sizeof(wchar_t) == 2 && code >= 0x10000) {
        code -= 0x10000;
        text += static_cast<wchar_t>(0xD800 + (code >> 10));
        text += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
        text += static_cast<wchar_t>(code);
    }
}

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

char32_t utf16Unit(const unsigned char* s, std::size_t i, bool bigEndian) {
    return bigEndian ? static_cast<char32_t>(s[i] << 8 | s[i + 1]) : static_cast<char32_t>(s[i + 1] << 8 | s[i]);
}

// Code points, not units: where wchar_t has 32 bits a pair must become one character.
std::wstring decodeUtf16(const unsigned char* s, std::size_t size, bool bigEndian) {
    std::wstring text;
    text.reserve(size / 2 + 1);
    std::size_t i = 0;
    for (; i + 1 < size; i += 2) {
        const char32_t unit = utf16Unit(s, i, bigEndian);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < size) {
            const char32_t low = utf16Unit(s, i + 2, bigEndian);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendCodePoint(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendCodePoint(text, isSurrogate(unit) ? 0xFFFD : unit);
    }
    if (i < size) appendCodePoint(text, 0xFFFD);  // half a unit: the file was cut short
    return text;
}

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t decodeUtf8Sequence(const char* bytes, std::size_t size, std::size_t i, char32_t& code) {
    return utf8Sequence(reinterpret_cast<const unsigned char*>(bytes), i, size, code);
}

std::wstring decodeText(const char* bytes, std::size_t size, TextEncoding encoding) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    if (encoding == TextEncoding::utf16le || encoding == TextEncoding::utf16be)
        return decodeUtf16(s, size, encoding == TextEncoding::utf16be);
    std::wstring text;
    text.reserve(size);
    for (std::size_t i = 0; i < size;) {
        char32_t code = 0;
        const std::size_t length = encoding == TextEncoding::utf8 ? utf8Sequence(s, i, size, code) : 0;
        if (length == 0) {
            text += static_cast<wchar_t>(s[i++]);
            continue;
        }
        appendCodePoint(text, code);
        i += length;
    }
    return text;
}

std::string encodeUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(text[i]);
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
            text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
        } else if (isSurrogate(c) || c > 0x10FFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string toModifiedUtf8(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text) {
        if (unit == 0) {
            out += "\xC0\x80";
            continue;
        }
        appendUtf8(out, unit);  // a surrogate unit alone takes three bytes
    }
    return out;
}
