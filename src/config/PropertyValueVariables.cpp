#include "config/PropertyValueVariables.h"

#include "common/Guard.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

// Plain arrays: globals must stay trivial to destroy.
constexpr wchar_t opener[] = L"${";
constexpr size_t openerLength = 2;
constexpr wchar_t closer = L'}';
constexpr wchar_t foundJavaHome[] = L"FOUND_JAVA_HOME";

}  // namespace

std::wstring& PropertyValueVariables::resolveVariables(std::wstring& text,
                                                       std::vector<std::wstring>* emptyReferences) const {
    return guarded(msg::resolvingVariables, [&]() -> std::wstring& {
        // One pass that builds the result: replacing in place would move the rest of a
        // long line once per reference.
        std::wstring result;
        size_t position = 0;
        for (;;) {
            size_t begin = text.find(opener, position);
            if (begin == std::wstring::npos) break;
            size_t end = text.find(closer, begin);
            if (end == std::wstring::npos) break;
            if (result.empty()) result.reserve(text.size());
            result.append(text, position, begin - position);
            std::wstring reference = text.substr(begin, end - begin);
            const std::wstring value = getVariableValue(trim(reference));
            if (value.empty() && emptyReferences) emptyReferences->push_back(reference.substr(openerLength));
            result += value;
            position = end + 1;
        }
        if (position == 0) return text;  // no reference: nothing changes
        result.append(text, position, std::wstring::npos);
        text = std::move(result);
        return text;
    });
}

bool PropertyValueVariables::containsVariables(const std::wstring& text) {
    size_t begin = text.find(opener);
    return begin != std::wstring::npos && text.find(closer, begin) != std::wstring::npos;
}

bool PropertyValueVariables::containsLateVariables(const std::wstring& text) {
    return guarded(msg::findingLateVariables, [&] {
        size_t position = 0;
        for (;;) {
            size_t begin = text.find(opener, position);
            if (begin == std::wstring::npos) return false;
            size_t end = text.find(closer, begin);
            if (end == std::wstring::npos) return false;
            std::wstring name = text.substr(begin + openerLength, end - begin - openerLength);
            if (trim(name) == foundJavaHome) return true;
            position = end;
        }
    });
}

std::wstring PropertyValueVariables::getVariableValue(const std::wstring& reference) const {
    return guarded(msg::gettingVariableValue, [&] {
        const std::wstring name = reference.substr(openerLength);
        // Late entries are applied after the selection, so the home is known by then.
        if (name == foundJavaHome) return m_foundJavaHome;
        if (startsWith(name, L"env.")) return platform::environmentVariable(name.substr(4));
        if (name == L"SELF_HOME") return m_properties.getSelfHomePath();
        if (name == L"FOUND_EXE_FOLDER") return exeFolder();
        if (name == L"CALLER_DIR") return m_properties.getCallerDir();
        return std::wstring();
    });
}

std::wstring PropertyValueVariables::exeFolder() const {
    const std::wstring& exe = m_properties.getFullPathAndNameOfExe();
    size_t separator = exe.rfind(platform::pathSeparator);
    return separator == std::wstring::npos ? exe : exe.substr(0, separator);
}
