#include "check/RefusedOptions.h"

#include "check/ClassPathSearch.h"
#include "common/Text.h"
#include "platform/Files.h"

namespace {

using Instead = std::vector<std::wstring> (*)(const std::wstring& value);

struct JavaCommandOption {
    const wchar_t* name;
    Instead instead;
};

bool endsWithWildcard(const std::wstring& element) {
    return element == L"*" || (element.size() >= 2 && element.back() == L'*' &&
                               (element[element.size() - 2] == L'/' || element[element.size() - 2] == L'\\'));
}

// The java command expands "lib/*" into the jars of lib; the VM does not, so such an
// element becomes a jars folder and the rest stays a class path.
std::vector<std::wstring> insteadOfClassPath(const std::wstring& value) {
    if (value.empty()) return {L"-Djava.class.path=<class path>"};
    std::vector<std::wstring> lines;
    std::wstring classPath;
    bool anyElement = false;
    for (const std::wstring& element : splitClassPath(value)) {
        if (endsWithWildcard(element)) {
            // "lib/*" names the folder lib; "/*" keeps its only separator.
            const std::size_t folderLength = element.size() <= 2 ? element.size() - 1 : element.size() - 2;
            const std::wstring folder = element.substr(0, folderLength);
            lines.push_back(L"tovir.classpath.jars.dir=" + (folder.empty() ? L"." : folder));
            continue;
        }
        if (anyElement) classPath += platform::listSeparator;
        classPath += element;
        anyElement = true;
    }
    if (anyElement) lines.insert(lines.begin(), L"-Djava.class.path=" + classPath);
    return lines;
}

std::vector<std::wstring> insteadOfJar(const std::wstring& value) {
    if (value.empty()) return {L"-Djava.class.path=<the jar>", L"tovir.main.class=<the Main-Class in its manifest>"};
    return {L"-Djava.class.path=" + value, L"tovir.main.class=<the Main-Class in the manifest of " + value + L">"};
}

std::vector<std::wstring> insteadOfSplash(const std::wstring& value) {
    return {L"tovir.splash=" + (value.empty() ? L"<image file>" : value)};
}

constexpr JavaCommandOption refusedOptions[] = {
    {L"-cp", insteadOfClassPath},
    {L"-classpath", insteadOfClassPath},
    {L"--class-path", insteadOfClassPath},
    {L"-jar", insteadOfJar},
    {L"-splash", insteadOfSplash},
};

bool isValueSeparator(wchar_t c) {
    return isBlank(c) || c == L'=' || c == L':';
}

std::wstring unquoted(std::wstring value) {
    trim(value);
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::optional<RefusedOption> findRefusedOption(const std::wstring& line) {
    for (const JavaCommandOption& option : refusedOptions) {
        const std::wstring name = option.name;
        if (!startsWith(line, name)) continue;
        if (line.size() > name.size() && !isValueSeparator(line[name.size()])) continue;
        const std::wstring value = line.size() > name.size() ? unquoted(line.substr(name.size() + 1)) : std::wstring();
        return RefusedOption{name, option.instead(value)};
    }
    return std::nullopt;
}
