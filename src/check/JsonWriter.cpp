#include "check/JsonWriter.h"

#include "check/Utf8.h"

namespace {

void appendEscaped(std::string& out, char32_t c) {
    switch (c) {
    case U'"': out += "\\\""; return;
    case U'\\': out += "\\\\"; return;
    case U'\b': out += "\\b"; return;
    case U'\f': out += "\\f"; return;
    case U'\n': out += "\\n"; return;
    case U'\r': out += "\\r"; return;
    case U'\t': out += "\\t"; return;
    default: break;
    }
    if (c < 0x20) {
        const char hex[] = "0123456789abcdef";
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xF];
        return;
    }
    appendUtf8(out, c);
}

void appendQuoted(std::string& out, const std::wstring& text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) appendEscaped(out, nextCodePoint(text, i));
    out += '"';
}

}  // namespace

void JsonWriter::newLine() {
    m_text += '\n';
    m_text.append(2 * m_openIsEmpty.size(), ' ');
}

void JsonWriter::beginValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_openIsEmpty.empty()) return;
    if (!m_openIsEmpty.back()) m_text += ',';
    m_openIsEmpty.back() = false;
    newLine();
}

JsonWriter& JsonWriter::open(char bracket) {
    beginValue();
    m_text += bracket;
    m_openIsEmpty.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    const bool empty = m_openIsEmpty.back();
    m_openIsEmpty.pop_back();
    if (!empty) newLine();
    m_text += bracket;
    return *this;
}

JsonWriter& JsonWriter::beginObject() {
    return open('{');
}

JsonWriter& JsonWriter::endObject() {
    return close('}');
}

JsonWriter& JsonWriter::beginArray() {
    return open('[');
}

JsonWriter& JsonWriter::endArray() {
    return close(']');
}

JsonWriter& JsonWriter::key(const std::string& name) {
    beginValue();
    appendQuoted(m_text, std::wstring(name.begin(), name.end()));
    m_text += ": ";
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::string(const std::wstring& text) {
    beginValue();
    appendQuoted(m_text, text);
    return *this;
}

JsonWriter& JsonWriter::number(std::int64_t value) {
    beginValue();
    m_text += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    beginValue();
    m_text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    beginValue();
    m_text += "null";
    return *this;
}
