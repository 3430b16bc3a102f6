#include "check/EntryWarnings.h"

#include "check/KeySuggestion.h"
#include "common/Text.h"

EntryWarning ignoredEntryWarning(const std::wstring& name, const std::wstring& value) {
    const std::wstring key = suggestKey(name);
    if (!key.empty())
        return {WarningKind::unknownKey, name + L" is not a key; did you mean " + key + L"?", {key + L"=" + value}};
    std::wstring lowered = name;
    if (startsWith(toLowerAscii(lowered), L"tovir"))
        return {WarningKind::unknownKey, name + L" is not a key and is ignored", {}};
    return {WarningKind::ignoredLine, L"neither a key nor a JVM option (a line starting with -): ignored", {}};
}

EntryWarning refusedOptionWarning(const RefusedOption& option) {
    return {WarningKind::refusedOption,
            L"the VM refuses " + option.option + L", which only the java command knows, and would not start",
            option.instead};
}
