#include "jvmselect/JavaVersion.h"

#include <algorithm>
#include <cstddef>

namespace {

bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool isAlphanumeric(wchar_t c) {
    return isDigit(c) || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool allDigits(const std::wstring& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

std::wstring withoutLeadingZeros(const std::wstring& digits) {
    const std::size_t first = digits.find_first_not_of(L'0');
    return first == std::wstring::npos ? std::wstring(L"0") : digits.substr(first);
}

// The run of characters from at that the predicate takes; at moves past it.
template <typename Takes>
std::wstring runAt(const std::wstring& text, std::size_t& at, Takes takes) {
    const std::size_t begin = at;
    while (at < text.size() && takes(text[at])) ++at;
    return text.substr(begin, at - begin);
}

// Numbers of any length, compared without converting them, so none overflows.
int compareNumbers(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

int compareText(const std::wstring& a, const std::wstring& b) {
    return a < b ? -1 : (a == b ? 0 : 1);
}

// As Runtime.Version: digits compare as a number and below letters; words as text.
int comparePreReleases(const std::wstring& a, const std::wstring& b) {
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
    const bool aNumber = allDigits(a), bNumber = allDigits(b);
    if (aNumber && bNumber) return compareNumbers(withoutLeadingZeros(a), withoutLeadingZeros(b));
    if (aNumber != bNumber) return aNumber ? -1 : 1;
    return compareText(a, b);
}

// "b08" of Java 8's "1.8.0_392-b08" is its build.
bool isLegacyBuild(const std::wstring& word) {
    return word.size() > 1 && word[0] == L'b' && allDigits(word.substr(1));
}

}  // namespace

JavaVersion JavaVersion::parse(const std::wstring& text) {
    JavaVersion version;
    std::size_t at = 0;
    while (at < text.size() && isDigit(text[at])) {
        version.numbers.push_back(withoutLeadingZeros(runAt(text, at, isDigit)));
        if (at + 1 < text.size() && (text[at] == L'.' || text[at] == L'_') && isDigit(text[at + 1])) ++at;
    }
    if (version.numbers.empty()) return version;
    const bool legacy = version.numbers.front() == L"1" && version.numbers.size() > 1;
    // Java 8 and earlier: "-ea", "-b05", "-ea-b05"; later: "-<pre>", then "+<build>",
    // then "-<optional>", which plays no part in the order.
    while (at + 1 < text.size() && text[at] == L'-' && isAlphanumeric(text[at + 1])) {
        ++at;
        const std::wstring word = runAt(text, at, isAlphanumeric);
        if (legacy && isLegacyBuild(word))
            version.build = withoutLeadingZeros(word.substr(1));
        else if (version.preRelease.empty())
            version.preRelease = word;
        if (!legacy) break;
    }
    if (!legacy && at + 1 < text.size() && text[at] == L'+' && isDigit(text[at + 1])) {
        ++at;
        version.build = withoutLeadingZeros(runAt(text, at, isDigit));
    }
    return version;
}

int compareJavaVersions(const JavaVersion& a, const JavaVersion& b) {
    const std::wstring zero = L"0";
    for (std::size_t i = 0; i < std::max(a.numbers.size(), b.numbers.size()); ++i) {
        if (a.numbers.empty() != b.numbers.empty()) return a.numbers.empty() ? -1 : 1;
        const int order = compareNumbers(i < a.numbers.size() ? a.numbers[i] : zero,
                                         i < b.numbers.size() ? b.numbers[i] : zero);
        if (order != 0) return order;
    }
    if (const int order = comparePreReleases(a.preRelease, b.preRelease)) return order;
    if (a.build.empty() || b.build.empty()) return 0;
    return compareNumbers(a.build, b.build);
}

int compareJavaVersions(const std::wstring& a, const std::wstring& b) {
    return compareJavaVersions(JavaVersion::parse(a), JavaVersion::parse(b));
}
