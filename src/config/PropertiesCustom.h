#pragma once
#include <string>

// Tells the launcher's own entries (prefix "tovir") from all others; the load uses the
// answer only to choose an entry's pass.
class PropertiesCustom {
public:
    virtual ~PropertiesCustom() = default;

    // The first five characters are "tovir", case significant; the sixth is not looked at.
    static bool isCustom(const std::wstring& text);
};
