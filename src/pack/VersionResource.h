#pragma once
// The version resource of a Windows executable (VS_VERSIONINFO): the numbers Explorer
// sorts by (VS_FIXEDFILEINFO) and the strings it shows, in U.S. English, Unicode.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using VersionNumbers = std::array<std::uint16_t, 4>;

// The numbers of a version text: up to four parts of digits, each at most 65535, the
// missing ones 0, and whatever follows the last part ("-SNAPSHOT", "b7") ignored:
// "2.3.1-SNAPSHOT" gives 2.3.1.0. False when it does not begin with a number.
bool versionNumbers(const std::wstring& text, VersionNumbers& numbers);

struct VersionInfo {
    VersionNumbers fileVersion{}, productVersion{};
    // Name and value, in the order written; an empty value is left out.
    std::vector<std::pair<std::u16string, std::u16string>> strings;
};

// The resource's bytes.
std::string versionResource(const VersionInfo& info);
