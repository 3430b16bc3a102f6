#pragma once
#include <cstddef>
#include <string>

// Blanks are space, tab and line feed; carriage return is deliberately not one.
bool isBlank(wchar_t c);

// Removes blanks at both ends, in place; returns the same text.
std::wstring& trim(std::wstring& text);

// True when the trimmed text starts with T, t, Y or y.
bool parseBoolean(const std::wstring& text);

// Lower-cases A-Z only; every other character stays.
std::wstring& toLowerAscii(std::wstring& text);

// Upper-cases a-z only; every other character stays.
std::wstring toUpperAscii(std::wstring text);

bool startsWith(const std::wstring& text, const std::wstring& prefix);

// An integer in decimal, as std::to_wstring writes it. std::to_wstring formats through
// the C library's wide printf, which the Windows launcher would carry for this alone.
template <typename Integer>
std::wstring decimalText(Integer value) {
    const std::string digits = std::to_string(value);
    return std::wstring(digits.begin(), digits.end());
}

// The text with every control character but tab as "?": a line feed or carriage return
// inside a value would split a line-based record, a NUL would hide the rest of it.
std::wstring withoutControlCharacters(std::wstring text);

// A failure as one line of standard error: "caption: text", or the text alone without a
// caption, control characters but tab written as "?".
std::wstring failureLine(const std::wstring& caption, const std::wstring& text);

// The text with each control character (C0, DEL and C1) written as JSON writes it:
// \b \f \n \r \t, else \u001b; a backslash stays, so Windows paths read as they are.
// Text from a file or a folder name then cannot drive the terminal that shows it.
std::wstring escapeControlCharacters(const std::wstring& text);

// How bytes of a text file become characters.
enum class TextEncoding {
    bytes,    // one byte per character (ISO 8859-1)
    utf8,     // UTF-8; a byte that starts no valid sequence is read as one character
    utf16le,  // UTF-16, low byte first
    utf16be,  // UTF-16, high byte first
};

// The encoding's name for a person: "UTF-8", "UTF-16 LE", "UTF-16 BE" or "one byte per
// character (ISO 8859-1)".
std::wstring textEncodingName(TextEncoding encoding);

// The characters of bytes in the encoding. In UTF-8, each valid sequence is one
// character (a surrogate pair where wchar_t has 16 bits) and every other byte is read
// as the character of the same value, so no file becomes unreadable. In UTF-16, a
// surrogate pair is one character; an unpaired surrogate and an odd final byte are each
// read as U+FFFD.
std::wstring decodeText(const char* bytes, std::size_t size, TextEncoding encoding);

// The length of the valid UTF-8 sequence at bytes[i], with its code point in code; 0
// when no valid sequence starts there (overlong forms and surrogates are not valid).
std::size_t decodeUtf8Sequence(const char* bytes, std::size_t size, std::size_t i, char32_t& code);

// Appends the UTF-8 bytes of one code point.
void appendUtf8(std::string& out, char32_t c);

// UTF-8 of the characters; a lone surrogate becomes U+FFFD.
std::string encodeUtf8(const std::wstring& text);

// Modified UTF-8, as JNI's FindClass takes names: UTF-16 units encoded one by one (a
// pair as two three-byte sequences) and U+0000 as two bytes.
std::string toModifiedUtf8(const std::u16string& text);
