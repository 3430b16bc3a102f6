#include "config/PropertiesCustom.h"

#include "common/Guard.h"
#include "common/Messages.h"

bool PropertiesCustom::isCustom(const std::wstring& text) {
    return guarded(msg::checkingCustomProperty, [&] {
        static const wchar_t prefix[] = L"tovir";
        return text.size() >= 5 && text.compare(0, 5, prefix) == 0;
    });
}
