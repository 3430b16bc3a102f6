#pragma once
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
