#include "common/MavenToolchains.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "common/Text.h"

// Written small, as C strings: the 32-bit launcher carries it. The content is refused
// when it holds a NUL (XML allows none), so its terminating NUL ends every scan.

namespace {

bool isXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The elements whose end means something.
enum Place { toolchain, type, jdkHome, elsewhere };

// Where the path of open elements is. The content holds no NUL, so neither does the path.
Place placeOf(const std::string& path) {
    static const char* const paths[] = {"/toolchains/toolchain", "/toolchains/toolchain/type",
                                        "/toolchains/toolchain/configuration/jdkHome"};
    int place = toolchain;
    while (place < elsewhere && std::strcmp(path.c_str(), paths[place]) != 0) ++place;
    return static_cast<Place>(place);
}

// Past the first end in text; null when there is none.
const char* skipPast(const char* text, const char* end) {
    const char* found = std::strstr(text, end);
    return found ? found + std::strlen(end) : nullptr;
}

// The text without the blanks around it, as Maven trims the values it reads.
std::wstring trimmed(const std::string& text) {
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    while (begin < end && isXmlBlank(*begin)) ++begin;
    while (end > begin && isXmlBlank(end[-1])) --end;
    return decodeText(begin, static_cast<std::size_t>(end - begin), TextEncoding::utf8);
}

// Appends the character that the reference at text (just past its '&') stands for; gives
// the place past its ';', or null for a reference XML does not define without a document
// type, or a character XML forbids.
const char* appendReference(const char* text, std::string& out) {
    // Each name with its ';', then the character it stands for.
    static const char* const predefined[] = {"lt;<", "gt;>", "amp;&", "quot;\"", "apos;'"};
    for (const char* entity : predefined) {
        const std::size_t length = std::strchr(entity, ';') - entity + 1;
        if (std::strncmp(text, entity, length) == 0) {
            out += entity[length];
            return text + length;
        }
    }
    if (*text++ != '#') return nullptr;
    const bool hex = *text == 'x';
    const char* const first = text += hex;
    std::uint32_t code = 0;
    for (; *text != ';'; ++text) {
        std::uint32_t digit = static_cast<unsigned char>(*text) - std::uint32_t{'0'};
        if (digit > 9) {
            digit = (static_cast<unsigned char>(*text) | 0x20) - std::uint32_t{'a' - 10};
            if (!hex || digit < 10 || digit > 15) return nullptr;  // the NUL at the end too
        }
        if (text - first == 8) return nullptr;  // more digits than any character has
        code = code * (hex ? 16 : 10) + digit;
    }
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    if (text == first || !allowed) return nullptr;
    appendUtf8(out, code);
    return text + 1;
}

// The homes, or false as soon as the content is not well-formed.
bool readHomes(const std::string& content, std::vector<std::wstring>& homes) {
    if (std::strlen(content.c_str()) != content.size()) return false;
    std::string path;   // "/toolchains/toolchain/...": the names of the open elements, the root first
    std::string value;  // the text of the innermost element since its last child
    // What the toolchain read so far says: whether its type is jdk, and whether its home
    // is the last of homes.
    bool typeSeen = false, jdk = false, homeSeen = false, rootSeen = false;
    const char* at = content.c_str();
    if (startsWith(at, "\xEF\xBB\xBF")) at += 3;
    while (*at) {
        if (*at != '<') {
            if (path.empty()) {
                if (!isXmlBlank(*at++)) return false;  // outside the root only blanks may stand
            } else if (*at == '&') {
                at = appendReference(at + 1, value);
            } else {
                value += *at++;
            }
        } else if (startsWith(at, "<!--")) {
            at = skipPast(at, "-->");
        } else if (startsWith(at, "<?")) {
            at = skipPast(at, "?>");
        } else if (startsWith(at, "<![CDATA[")) {
            const char* text = at + 9;
            at = skipPast(text, "]]>");
            if (path.empty() || !at) return false;
            while (text < at - 3) value += *text++;
        } else if (startsWith(at, "<!")) {
            return false;  // a document type, with entities of its own
        } else {
            const bool closing = at[1] == '/';
            at += closing ? 2 : 1;
            const char* const name = at;
            while (*at && !isXmlBlank(*at) && *at != '>' && *at != '/') ++at;
            const std::size_t length = static_cast<std::size_t>(at - name);
            if (length == 0) return false;
            bool empty = false;
            if (closing) {
                while (isXmlBlank(*at)) ++at;
                if (*at != '>') return false;
            } else {
                // Attributes are passed over; a quoted value may hold '>' or '/'.
                for (char quote = 0;; ++at) {
                    if (!*at) return false;
                    if (quote) {
                        if (*at == quote) quote = 0;
                    } else if (*at == '"' || *at == '\'') {
                        quote = *at;
                    } else if (*at == '>') {
                        break;
                    } else if (*at == '/' && at[1] == '>') {
                        empty = true;
                        ++at;
                        break;
                    }
                }
            }
            ++at;
            if (!closing) {
                if (path.empty() && rootSeen) return false;  // a second root
                rootSeen = true;
                path += '/';
                for (std::size_t i = 0; i < length; ++i) path += name[i];
                value.clear();
                if (placeOf(path) == toolchain) typeSeen = jdk = homeSeen = false;
            }
            if (closing || empty) {
                if (path.size() <= length) return false;
                const std::size_t parent = path.size() - length - 1;
                if (path[parent] != '/' || std::memcmp(path.c_str() + parent + 1, name, length) != 0) return false;
                const Place place = placeOf(path);
                if (place == type && !typeSeen) {
                    jdk = trimmed(value) == L"jdk";
                    typeSeen = true;
                } else if (place == jdkHome && !homeSeen) {
                    homes.push_back(trimmed(value));
                    homeSeen = true;
                } else if (place == toolchain && homeSeen && (!jdk || homes.back().empty())) {
                    homes.pop_back();
                }
                path.resize(parent);
                value.clear();
            }
        }
        if (!at) return false;
    }
    return rootSeen && path.empty();
}

}  // namespace

std::vector<std::wstring> toolchainJdkHomes(const std::string& content) {
    std::vector<std::wstring> homes;
    if (content.size() > toolchainsFileLimit || !readHomes(content, homes)) homes.clear();
    return homes;
}

std::wstring withEnvironmentReferences(const std::wstring& value, std::wstring (*lookup)(const std::wstring&)) {
    std::wstring out;
    const wchar_t* at = value.c_str();
    const wchar_t* end = std::wcschr(at, L'}');  // the first '}' not before at; null: none is left
    while (*at) {
        if (end && end < at) end = std::wcschr(at, L'}');
        if (!end || std::wcsncmp(at, L"${env.", 6) != 0) {
            out += *at++;
            continue;
        }
        std::wstring name;
        for (const wchar_t* c = at + 6; c < end; ++c) name += *c;
        const std::wstring replacement = lookup(name);  // none for an empty name
        if (replacement.empty()) {
            while (at <= end) out += *at++;  // stays as written
        } else {
            out += replacement;
            at = end + 1;
        }
    }
    return out;
}
