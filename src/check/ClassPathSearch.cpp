#include "check/ClassPathSearch.h"

#include <algorithm>

#include "common/Text.h"
#include "check/ZipDirectory.h"
#include "platform/ReadOnlyFile.h"
#include "platform/Files.h"

namespace {

// "a.b.C" (or "a/b/C") becomes "a/b/C.class" with the given separator.
std::wstring classFileName(const std::wstring& className, wchar_t separator) {
    std::wstring name = className;
    std::replace(name.begin(), name.end(), L'.', separator);
    std::replace(name.begin(), name.end(), L'/', separator);
    return name + L".class";
}

SearchedElement searchFolder(const std::wstring& element, const std::wstring& className) {
    std::wstring path = element;
    if (!path.empty() && path.back() != platform::pathSeparator) path += platform::pathSeparator;
    path += classFileName(className, platform::pathSeparator);
    return {element, ElementKind::folder, platform::pathKind(path) == platform::PathKind::file};
}

SearchedElement searchJar(const std::wstring& element, const std::wstring& className) {
    std::vector<std::string> names;
    platform::ReadOnlyFile jar = platform::openForReading(element);
    if (!jar || readZipEntryNames(jar.get(), names) != ZipRead::done) return {element, ElementKind::unreadable, false};
    const std::string entry = encodeUtf8(classFileName(className, L'/'));
    return {element, ElementKind::jar, std::find(names.begin(), names.end(), entry) != names.end()};
}

SearchedElement searchElement(const std::wstring& element, const std::wstring& className) {
    switch (platform::pathKind(element.empty() ? L"." : element)) {
    case platform::PathKind::folder: return searchFolder(element, className);
    case platform::PathKind::file: return searchJar(element, className);
    case platform::PathKind::none: break;
    }
    return {element, ElementKind::missing, false};
}

}  // namespace

std::vector<std::wstring> splitClassPath(const std::wstring& value) {
    std::vector<std::wstring> elements;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = value.find(platform::listSeparator, begin);
        elements.push_back(value.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin));
        if (end == std::wstring::npos) return elements;
        begin = end + 1;
    }
}

ClassLookup findClass(const std::vector<std::wstring>& classPath, const std::wstring& className) {
    ClassLookup lookup{className, {}};
    if (className.empty()) return lookup;
    for (const std::wstring& element : classPath) {
        lookup.searched.push_back(searchElement(element, className));
        if (lookup.searched.back().holdsClass) break;
    }
    return lookup;
}
