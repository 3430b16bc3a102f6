#pragma once
#include <cstdint>
#include <string>

// One logical line of the configuration file, with the physical line it begins on.
class PropertyFileEntry {
public:
    PropertyFileEntry() = default;
    PropertyFileEntry(std::int32_t lineNumber, const std::wstring& line) : m_lineNumber(lineNumber), m_line(line) {}
    PropertyFileEntry(const PropertyFileEntry&) = default;
    PropertyFileEntry(PropertyFileEntry&&) = default;
    PropertyFileEntry& operator=(const PropertyFileEntry&) = default;
    PropertyFileEntry& operator=(PropertyFileEntry&&) = default;
    virtual ~PropertyFileEntry() = default;

    std::int32_t getLineNumber() const { return m_lineNumber; }
    void setLineNumber(std::int32_t lineNumber) { m_lineNumber = lineNumber; }
    // By reference: applying the entry resolves its variables in place.
    std::wstring& getLine() { return m_line; }
    const std::wstring& getLine() const { return m_line; }
    void setLine(const std::wstring& line) { m_line = line; }

private:
    std::int32_t m_lineNumber = 0;
    std::wstring m_line;
};
