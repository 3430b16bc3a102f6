#include "check/Suggestions.h"

#include <algorithm>
#include <cwchar>

#include "common/Messages.h"
#include "common/Text.h"
#include "jvmselect/JavaVersion.h"

namespace {

const std::wstring mainClassKey = L"tovir.main.class=";
const std::wstring jarsFolderKey = L"tovir.classpath.jars.dir=";
const std::wstring classSuffix = L".class";

bool endsWith(const std::wstring& text, const std::wstring& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "lib/*", "lib\*.jar" and "*" name the folder before the wildcard.
std::optional<std::wstring> wildcardFolder(const std::wstring& element) {
    for (const wchar_t* wildcard : {L"*.jar", L"*"}) {
        if (!endsWith(element, wildcard)) continue;
        std::wstring folder = element.substr(0, element.size() - std::wcslen(wildcard));
        if (folder.empty()) return std::wstring(L".");
        if (folder.back() != L'/' && folder.back() != L'\\') return std::nullopt;
        if (folder.size() > 1) folder.pop_back();
        return folder;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Suggestion> classSuffixSuggestion(const std::wstring& mainClass) {
    if (!endsWith(mainClass, classSuffix) || mainClass.size() == classSuffix.size()) return std::nullopt;
    std::wstring name = mainClass.substr(0, mainClass.size() - classSuffix.size());
    std::replace(name.begin(), name.end(), L'/', L'.');
    return Suggestion{msg::check::classSuffix(mainClass, name), {mainClassKey + name}};
}

Suggestion classCaseSuggestion(const std::wstring& mainClass, const std::wstring& element, const std::wstring& realName) {
    return {msg::check::classCase(mainClass, element, realName), {mainClassKey + realName}};
}

Suggestion classInJarFolderSuggestion(const std::wstring& mainClass, const std::wstring& element, const std::wstring& entry) {
    return {msg::check::classInJarFolder(mainClass, element, entry), {}};
}

Suggestion classInNestedJarSuggestion(const std::wstring& mainClass, const std::wstring& element,
                                      const std::wstring& nestedJar) {
    return {msg::check::classInNestedJar(mainClass, element, nestedJar), {}};
}

std::optional<Suggestion> maximumVersionSuggestion(const std::wstring& maximum, const std::wstring& rejectedVersion) {
    const JavaVersion bound = JavaVersion::parse(maximum);
    const JavaVersion version = JavaVersion::parse(rejectedVersion);
    const std::size_t parts = bound.numbers.size();
    if (parts == 0 || parts >= version.numbers.size() || bound.isPreRelease() || !bound.build.empty())
        return std::nullopt;
    if (!std::equal(bound.numbers.begin(), bound.numbers.end(), version.numbers.begin())) return std::nullopt;
    const std::wstring widened = maximum + L".999";
    if (compareJavaVersions(widened, rejectedVersion) < 0) return std::nullopt;
    return Suggestion{msg::check::maximumExcludes(maximum, rejectedVersion, widened),
                      {L"tovir.max.java.version=" + widened}};
}

std::optional<Suggestion> minimumVersionSuggestion(const std::wstring& minimum) {
    std::wstring bound = minimum;
    trim(bound);
    if (bound.size() != 1 || bound[0] < L'2' || bound[0] > L'8') return std::nullopt;
    return Suggestion{msg::check::java8Minimum(bound), {L"tovir.min.java.version=1." + bound}};
}

namespace {

// "C:\x", "C:/x", "\\server\share": a path that names a place only on Windows.
bool isWindowsAbsolutePath(const std::wstring& path) {
    const bool drive = path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                       path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    return drive || startsWith(path, L"\\\\");
}

}  // namespace

std::optional<Suggestion> separatorSuggestion(const std::wstring& name, const std::wstring& value, bool isList,
                                              wchar_t pathSeparator, wchar_t listSeparator) {
    // Other separators do not make a Windows path name anything here.
    if (pathSeparator != L'\\') {
        std::size_t begin = 0;
        for (;;) {
            const std::size_t end = isList ? value.find(L';', begin) : std::wstring::npos;
            std::wstring element = value.substr(begin, end == std::wstring::npos ? end : end - begin);
            if (isWindowsAbsolutePath(trim(element))) return std::nullopt;
            if (end == std::wstring::npos) break;
            begin = end + 1;
        }
    }
    std::wstring changed = value;
    if (pathSeparator != L'\\') std::replace(changed.begin(), changed.end(), L'\\', pathSeparator);
    if (isList && listSeparator != L';') std::replace(changed.begin(), changed.end(), L';', listSeparator);
    if (changed == value) return std::nullopt;
    const wchar_t list[] = {listSeparator, L'\0'};
    return Suggestion{msg::check::separators(pathSeparator, isList ? list : nullptr), {name + L"=" + changed}};
}

std::optional<Suggestion> jarsFolderSuggestion(const std::wstring& value, wchar_t listSeparator) {
    std::vector<std::wstring> lines;
    bool changed = false;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = std::min(value.find(L';', begin), value.find(listSeparator, begin));
        std::wstring element = value.substr(begin, end == std::wstring::npos ? end : end - begin);
        trim(element);
        if (const std::optional<std::wstring> folder = wildcardFolder(element)) {
            element = *folder;
            changed = true;
        }
        if (!element.empty()) lines.push_back(jarsFolderKey + element);
        if (end == std::wstring::npos) break;
        changed = true;
        begin = end + 1;
    }
    if (!changed || lines.empty()) return std::nullopt;
    return Suggestion{msg::check::oneJarsFolderPerLine, lines};
}

std::optional<Suggestion> emptyClassPathElementSuggestion(const std::wstring& option,
                                                          const std::vector<std::wstring>& emptyReferences,
                                                          wchar_t listSeparator) {
    const std::wstring name = L"-Djava.class.path=";
    if (!startsWith(option, name) || emptyReferences.empty()) return std::nullopt;
    std::wstring kept;
    bool dropped = false;
    std::size_t begin = name.size();
    for (;;) {
        const std::size_t end = option.find(listSeparator, begin);
        const std::wstring element = option.substr(begin, end == std::wstring::npos ? end : end - begin);
        if (element.empty()) {
            dropped = true;
        } else {
            if (!kept.empty()) kept += listSeparator;
            kept += element;
        }
        if (end == std::wstring::npos) break;
        begin = end + 1;
    }
    if (!dropped || kept.empty()) return std::nullopt;
    std::wstring references;
    for (std::wstring reference : emptyReferences)
        references += (references.empty() ? L"${" : L", ${") + trim(reference) + L"}";
    return Suggestion{msg::check::emptyClassPathElement(references), {name + kept}};
}
