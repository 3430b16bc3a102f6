#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Properties;

// Sets the launcher key that the name matches exactly (case significant) with the
// trimmed value of the entry that begins on lineNumber; false, and nothing changed,
// when no key matches.
bool applyPropertyKey(Properties& properties, std::int32_t lineNumber, const std::wstring& name,
                      const std::wstring& value);

// The launcher's key names, in table order.
std::vector<std::wstring> propertyKeyNames();
