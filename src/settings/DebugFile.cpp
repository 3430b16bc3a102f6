#include "settings/DebugFile.h"

#include "platform/platform.h"

namespace {

bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A line feed or carriage return inside a value would split its record, a NUL would
// hide the rest from many readers: only tab of the control characters is kept.
bool isControl(wchar_t c) { return (c < 0x20 && c != L'\t') || c == 0x7F; }

}  // namespace

std::string debugRecordBytes(const std::wstring& record) {
    std::string bytes;
    bytes.reserve(record.size() + 1);
    for (size_t i = 0; i < record.size(); ++i) {
        const wchar_t c = record[i];
        bytes += static_cast<unsigned long>(c) < 256 && !isControl(c) ? static_cast<char>(c) : '?';
        // A UTF-16 pair is one character: one '?', as with 32-bit wchar_t.
        if (isHighSurrogate(c) && i + 1 < record.size() && isLowSurrogate(record[i + 1])) ++i;
    }
    bytes += '\n';
    return bytes;
}

void appendToDebugFile(const std::wstring& path, const std::wstring& record) {
    platform::appendToTextFile(path, debugRecordBytes(record));
}
