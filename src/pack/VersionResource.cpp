#include "pack/VersionResource.h"

#include "pack/Bytes.h"

namespace {

// One block: its header and key, then its value, then its children, each 32-bit aligned.
// wLength counts all of it, wValueLength counts the value in words for text and in bytes
// otherwise.
std::string block(const std::u16string& key, const std::string& value, bool text, const std::string& children) {
    std::string out(6, '\0');
    for (char16_t c : key) appendU16(out, c);
    appendU16(out, 0);
    padTo(out, 4);
    out += value;
    if (!children.empty()) padTo(out, 4);
    out += children;
    putU16(out, 0, static_cast<std::uint32_t>(out.size()));
    putU16(out, 2, static_cast<std::uint32_t>(text ? value.size() / 2 : value.size()));
    putU16(out, 4, text ? 1 : 0);
    return out;
}

std::string textValue(const std::u16string& value) {
    std::string out;
    for (char16_t c : value) appendU16(out, c);
    appendU16(out, 0);
    return out;
}

// Children follow each other 32-bit aligned.
void appendChild(std::string& children, const std::string& child) {
    padTo(children, 4);
    children += child;
}

void appendVersion(std::string& out, const VersionNumbers& numbers) {
    appendU32(out, static_cast<std::uint32_t>(numbers[0]) << 16 | numbers[1]);
    appendU32(out, static_cast<std::uint32_t>(numbers[2]) << 16 | numbers[3]);
}

}  // namespace

bool versionNumbers(const std::wstring& text, VersionNumbers& numbers) {
    numbers = {};
    std::size_t at = 0;
    for (std::size_t part = 0; part < numbers.size(); ++part) {
        if (at >= text.size() || text[at] < L'0' || text[at] > L'9') return part > 0;
        std::uint32_t value = 0;
        for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
            value = value * 10 + static_cast<std::uint32_t>(text[at] - L'0');
            if (value > 0xFFFF) return false;
        }
        numbers[part] = static_cast<std::uint16_t>(value);
        if (at + 1 >= text.size() || text[at] != L'.') return true;
        ++at;
    }
    return true;
}

std::string versionResource(const VersionInfo& info) {
    std::string fixed;
    appendU32(fixed, 0xFEEF04BD);  // signature
    appendU32(fixed, 0x00010000);  // structure version 1.0
    appendVersion(fixed, info.fileVersion);
    appendVersion(fixed, info.productVersion);
    appendU32(fixed, 0x3F);     // flags mask: every defined flag
    appendU32(fixed, 0);        // flags: a release build
    appendU32(fixed, 0x40004);  // VOS_NT_WINDOWS32
    appendU32(fixed, 1);        // VFT_APP
    appendU32(fixed, 0);        // subtype
    appendU32(fixed, 0);        // date, high
    appendU32(fixed, 0);        // date, low: none, so that the bytes are the same every time

    std::string strings;
    for (const auto& [name, value] : info.strings)
        if (!value.empty()) appendChild(strings, block(name, textValue(value), true, ""));
    std::string table = block(u"040904B0", "", true, strings);
    std::string stringFileInfo = block(u"StringFileInfo", "", true, table);

    std::string translation;
    appendU16(translation, 0x0409);  // U.S. English
    appendU16(translation, 1200);    // Unicode
    std::string varFileInfo = block(u"VarFileInfo", "", true, block(u"Translation", translation, false, ""));

    std::string children;
    appendChild(children, stringFileInfo);
    appendChild(children, varFileInfo);
    return block(u"VS_VERSION_INFO", fixed, false, children);
}
