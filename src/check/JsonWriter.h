#pragma once
// Writes one JSON document as UTF-8 text, indented by two spaces per level. The caller
// keeps the grammar: inside an object every value follows a key.
#include <cstdint>
#include <string>
#include <vector>

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();

    // The name (ASCII) of the next member of the open object.
    JsonWriter& key(const std::string& name);

    JsonWriter& string(const std::wstring& text);
    JsonWriter& number(std::int64_t value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

    // The document so far; complete once every object and array is closed.
    const std::string& text() const { return m_text; }

private:
    void beginValue();
    void newLine();
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);

    std::string m_text;
    std::vector<bool> m_openIsEmpty;  // one per open object or array
    bool m_afterKey = false;
};
