#pragma once
#include <string>
#include <vector>

class Properties;
class PropertyFileEntry;

// Sets the launcher key that the name matches exactly (case significant) with the
// trimmed value; false, and nothing changed, when no key matches.
bool applyPropertyKey(Properties& properties, PropertyFileEntry& entry, const std::wstring& name,
                      const std::wstring& value);

// The launcher's key names, in table order.
std::vector<std::wstring> propertyKeyNames();
