#pragma once
// UTF-8 from wide text, whatever the width of wchar_t: the report is UTF-8 on every target.
#include <cstddef>
#include <string>

// The code point that starts at index, which moves past it. A surrogate pair is one code
// point (UTF-16 on Windows); a lone surrogate or a value beyond U+10FFFF is U+FFFD, so
// the output is always valid UTF-8.
char32_t nextCodePoint(const std::wstring& text, std::size_t& index);

void appendUtf8(std::string& out, char32_t codePoint);

std::string encodeUtf8(const std::wstring& text);
