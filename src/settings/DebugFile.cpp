#include "settings/DebugFile.h"

#include "common/Text.h"
#include "platform/Encodings.h"
#include "platform/platform.h"

namespace {

bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

std::string latin1Bytes(const std::wstring& text) {
    std::string bytes;
    bytes.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        bytes += static_cast<unsigned long>(c) < 256 ? static_cast<char>(c) : '?';
        // A UTF-16 pair is one character: one '?', as with 32-bit wchar_t.
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) ++i;
    }
    return bytes;
}

}  // namespace

std::string debugRecordBytes(const std::wstring& record, TextEncoding encoding) {
    const std::wstring text = withoutControlCharacters(record);
    std::string bytes = encoding == TextEncoding::utf8 ? encodeUtf8(text) : latin1Bytes(text);
    bytes += '\n';
    return bytes;
}

void appendToDebugFile(const std::wstring& path, const std::wstring& record) {
    platform::appendToTextFile(path, debugRecordBytes(record, platform::debugFileEncoding));
}
