#include "check/EntryWarnings.h"

#include "check/KeySuggestion.h"
#include "common/Messages.h"
#include "common/Text.h"

EntryWarning ignoredEntryWarning(const std::wstring& name, const std::wstring& value) {
    const std::wstring key = suggestKey(name);
    if (!key.empty())
        return {WarningKind::unknownKey, msg::check::notAKeyDidYouMean(name, key), {key + L"=" + value}};
    std::wstring lowered = name;
    if (startsWith(toLowerAscii(lowered), L"tovir"))
        return {WarningKind::unknownKey, msg::check::notAKey(name), {}};
    return {WarningKind::ignoredLine, msg::check::neitherKeyNorOption, {}};
}

EntryWarning refusedOptionWarning(const RefusedOption& option) {
    return {WarningKind::refusedOption, msg::check::javaCommandOption(option.option), option.instead};
}
