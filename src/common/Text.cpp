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
