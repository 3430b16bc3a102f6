#include "check/ClassPathSearch.h"

#include <algorithm>
#include <cstring>

#include "common/Text.h"
#include "launch/ZipDirectory.h"
#include "platform/ReadOnlyFile.h"
#include "platform/Files.h"

namespace {

bool sameIgnoringAsciiCase(std::string a, std::string b) {
    auto lower = [](std::string& text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    };
    lower(a);
    lower(b);
    return a == b;
}

std::wstring decoded(const std::string& name, std::size_t length) {
    return decodeText(name.data(), length, TextEncoding::utf8);
}

std::optional<ClassNearMiss> nearMissInJar(const std::wstring& element, const std::wstring& path,
                                          const std::string& entry) {
    std::vector<std::string> names;
    platform::ReadOnlyFile jar = platform::openForReading(path);
    if (!jar || readZipEntryNames(jar.get(), names) != ZipRead::done) return std::nullopt;
    for (const std::string& name : names) {
        if (name == entry || !sameIgnoringAsciiCase(name, entry)) continue;
        std::wstring className = decoded(name, name.size() - std::strlen(".class"));
        std::replace(className.begin(), className.end(), L'/', L'.');
        return ClassNearMiss{ClassNearMiss::Kind::otherCase, element, decoded(name, name.size()), className};
    }
    // Only below a folder named "classes" (BOOT-INF/classes, WEB-INF/classes): elsewhere
    // the folder may be a package of another class of the same simple name.
    const std::string nested = "classes/" + entry;
    for (const std::string& name : names)
        if (name.size() >= nested.size() && name.compare(name.size() - nested.size(), nested.size(), nested) == 0 &&
            (name.size() == nested.size() || name[name.size() - nested.size() - 1] == '/'))
            return ClassNearMiss{ClassNearMiss::Kind::inJarFolder, element, decoded(name, name.size()), {}};
    return std::nullopt;
}

}  // namespace

std::optional<ClassNearMiss> findClassNearMiss(const std::vector<ClassPathElement>& classPath,
                                              const std::wstring& className) {
    if (className.empty()) return std::nullopt;
    const std::string entry = encodeUtf8(classFileName(className, L'/'));
    for (const ClassPathElement& element : classPath) {
        if (element.kind != ElementKind::jar) continue;
        if (std::optional<ClassNearMiss> miss = nearMissInJar(element.element, element.path, entry)) return miss;
    }
    return std::nullopt;
}

namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool nestedJarHolds(const ZipWindow& outer, const ZipEntry& nested, const std::string& entry) {
    const std::optional<ZipWindow> window = storedEntryWindow(outer, nested);
    std::vector<ZipEntry> entries;
    if (!window || readZipEntries(*window, entries) != ZipRead::done) return false;
    return std::any_of(entries.begin(), entries.end(), [&](const ZipEntry& inner) { return inner.name == entry; });
}

}  // namespace

std::optional<NestedJarClass> findClassInNestedJar(const std::vector<ClassPathElement>& classPath,
                                                   const std::wstring& className) {
    if (className.empty()) return std::nullopt;
    const std::string entry = encodeUtf8(classFileName(className, L'/'));
    for (const ClassPathElement& element : classPath) {
        if (element.kind != ElementKind::jar) continue;
        platform::ReadOnlyFile jar = platform::openForReading(element.path);
        ZipWindow window;
        std::vector<ZipEntry> entries;
        if (!jar || !wholeFile(jar.get(), window) || readZipEntries(window, entries) != ZipRead::done) continue;
        for (const ZipEntry& nested : entries)
            if (nested.method == 0 && endsWith(nested.name, ".jar") && nestedJarHolds(window, nested, entry))
                return NestedJarClass{element.element, decoded(nested.name, nested.name.size())};
    }
    return std::nullopt;
}
