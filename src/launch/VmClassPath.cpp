#include "launch/VmClassPath.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "common/Text.h"
#include "launch/JarManifest.h"
#include "launch/ZipDirectory.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ReadOnlyFile.h"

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

namespace {

constexpr bool windowsPaths = platform::pathSeparator == L'\\';

// java.net.URL: a scheme is a letter, then letters, digits, "+", "-" or ".", before ":".
std::optional<std::wstring> schemeOf(const std::wstring& url) {
    const std::size_t colon = url.find(L':');
    if (colon == std::wstring::npos || colon == 0) return std::nullopt;
    auto letter = [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); };
    if (!letter(url[0])) return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i)
        if (!letter(url[i]) && !(url[i] >= L'0' && url[i] <= L'9') && url[i] != L'+' && url[i] != L'-' &&
            url[i] != L'.')
            return std::nullopt;
    std::wstring scheme = url.substr(0, colon);
    return toLowerAscii(scheme);
}

std::wstring percentDecoded(const std::wstring& text) {
    const std::string bytes = encodeUtf8(text);
    std::string decoded;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && i + 2 < bytes.size() && hex(bytes[i + 1]) >= 0 && hex(bytes[i + 2]) >= 0) {
            decoded += static_cast<char>(hex(bytes[i + 1]) * 16 + hex(bytes[i + 2]));
            i += 2;
        } else {
            decoded += bytes[i];
        }
    }
    return decodeText(decoded.data(), decoded.size(), TextEncoding::utf8);
}

// "/a/b/../c/./d/" as "/a/c/d/": a URL's path, resolved as java.net.URL resolves it.
std::wstring withoutDotSegments(const std::wstring& path) {
    std::vector<std::wstring> parts;
    std::size_t begin = 1;
    while (begin <= path.size()) {
        std::size_t end = path.find(L'/', begin);
        if (end == std::wstring::npos) end = path.size();
        const std::wstring part = path.substr(begin, end - begin);
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (part != L"." && !(part.empty() && end != path.size())) {
            parts.push_back(part);
        }
        begin = end + 1;
    }
    std::wstring resolved;
    for (const std::wstring& part : parts) resolved += L"/" + part;
    const bool folder = !path.empty() && path.back() == L'/';
    if (folder && (resolved.empty() || resolved.back() != L'/')) resolved += L'/';
    return resolved.empty() ? L"/" : resolved;
}

// A native path as a file URL's path, and back.
std::wstring urlPathOf(std::wstring path) {
    std::replace(path.begin(), path.end(), platform::pathSeparator, L'/');
    return windowsPaths && (path.empty() || path[0] != L'/') ? L"/" + path : path;
}

std::wstring nativePathOf(std::wstring urlPath) {
    if (windowsPaths && urlPath.size() >= 3 && urlPath[0] == L'/' && urlPath[2] == L':') urlPath.erase(0, 1);
    std::replace(urlPath.begin(), urlPath.end(), L'/', platform::pathSeparator);
    return urlPath;
}

}  // namespace

std::optional<std::wstring> resolveClassPathUrl(const std::wstring& jarPath, const std::wstring& url) {
    std::wstring path = url.substr(0, url.find(L'#'));
    if (const std::optional<std::wstring> scheme = schemeOf(path)) {
        if (*scheme != L"file") return std::nullopt;
        path.erase(0, scheme->size() + 1);
        // "file://host/path": only a local file, whose host is empty, is a file here.
        if (startsWith(path, L"//")) path.erase(0, std::min(path.find(L'/', 2), path.size()));
    }
    if (path.empty() || path[0] != L'/') {
        const std::wstring base = urlPathOf(jarPath);
        path = base.substr(0, base.rfind(L'/') + 1) + path;
    }
    return nativePathOf(percentDecoded(withoutDotSegments(path)));
}

namespace {

struct OpenedJar {
    ZipWindow window;
    std::vector<ZipEntry> entries;
    platform::ReadOnlyFile file;
};

bool openJar(const std::wstring& path, OpenedJar& jar) {
    jar.file = platform::openForReading(path);
    return jar.file && wholeFile(jar.file.get(), jar.window) && readZipEntries(jar.window, jar.entries) == ZipRead::done;
}

// Opens the element as the class loader does; the URLs its manifest names, in order.
std::vector<std::wstring> open(ClassPathElement& element, bool namedAsFolder) {
    const platform::PathKind kind = platform::pathKind(element.path);
    if (kind == platform::PathKind::none) {
        element.kind = ElementKind::missing;
        return {};
    }
    // A folder that a manifest names without a final "/" is opened as a jar, and fails.
    if (kind == platform::PathKind::folder || namedAsFolder) {
        element.kind = kind == platform::PathKind::folder && (namedAsFolder || element.namedBy.empty())
                           ? ElementKind::folder
                           : ElementKind::unreadable;
        return {};
    }
    OpenedJar jar;
    std::optional<JarManifest> manifest;
    if (!openJar(element.path, jar) || !(manifest = readJarManifest(jar.window, jar.entries))) {
        element.kind = ElementKind::unreadable;
        return {};
    }
    element.kind = ElementKind::jar;
    element.multiRelease = manifest->multiRelease;
    std::vector<std::wstring> urls;
    const std::wstring value = decodeText(manifest->classPath.data(), manifest->classPath.size(), TextEncoding::utf8);
    // java.util.StringTokenizer's default delimiters.
    std::size_t begin = 0;
    while ((begin = value.find_first_not_of(L" \t\n\r\f", begin)) != std::wstring::npos) {
        const std::size_t end = std::min(value.find_first_of(L" \t\n\r\f", begin), value.size());
        urls.push_back(value.substr(begin, end - begin));
        begin = end;
    }
    return urls;
}

}  // namespace

std::vector<ClassPathElement> readVmClassPath(const std::vector<std::wstring>& classPath) {
    struct Pending {
        ClassPathElement element;
        bool namedAsFolder;
    };
    std::vector<Pending> pending;  // the next to open at the back
    for (auto it = classPath.rbegin(); it != classPath.rend(); ++it) {
        ClassPathElement element;
        element.element = *it;
        element.path = platform::realPath(it->empty() ? L"." : *it);
        pending.push_back({element, false});
    }
    std::vector<ClassPathElement> opened;
    std::set<std::wstring> seen;
    while (!pending.empty()) {
        Pending next = std::move(pending.back());
        pending.pop_back();
        if (!seen.insert(next.element.path).second) continue;
        const std::vector<std::wstring> urls = open(next.element, next.namedAsFolder);
        // The jars it names come next, before the rest of the class path.
        for (auto url = urls.rbegin(); url != urls.rend(); ++url) {
            const std::optional<std::wstring> path = resolveClassPathUrl(next.element.path, *url);
            if (!path) continue;
            ClassPathElement named;
            named.namedBy = next.element.path;
            const bool folder = !path->empty() && path->back() == platform::pathSeparator;
            named.path = folder && path->size() > 1 ? path->substr(0, path->size() - 1) : *path;
            named.element = named.path;
            pending.push_back({named, folder});
        }
        opened.push_back(std::move(next.element));
    }
    return opened;
}

std::wstring classFileName(const std::wstring& className, wchar_t separator) {
    std::wstring name = className;
    std::replace(name.begin(), name.end(), L'.', separator);
    std::replace(name.begin(), name.end(), L'/', separator);
    return name + L".class";
}

namespace {

SearchedElement searchJar(const ClassPathElement& element, const std::wstring& className, int featureRelease) {
    SearchedElement searched{element.element, element.kind, false, element.namedBy, {}};
    std::vector<std::string> names;
    platform::ReadOnlyFile jar = platform::openForReading(element.path);
    if (!jar || readZipEntryNames(jar.get(), names) != ZipRead::done) {
        searched.kind = ElementKind::unreadable;
        return searched;
    }
    const std::string entry = encodeUtf8(classFileName(className, L'/'));
    auto holds = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    // java.util.jar.JarFile: versions above the VM's are skipped, those below 9 are none.
    for (int version = element.multiRelease ? featureRelease : 0; version >= 9; --version) {
        const std::string versioned = "META-INF/versions/" + std::to_string(version) + "/" + entry;
        if (!holds(versioned)) continue;
        searched.holdsClass = true;
        searched.entry = decodeText(versioned.data(), versioned.size(), TextEncoding::utf8);
        return searched;
    }
    searched.holdsClass = holds(entry);
    return searched;
}

SearchedElement searchElement(const ClassPathElement& element, const std::wstring& className, int featureRelease) {
    switch (element.kind) {
    case ElementKind::folder: {
        const std::wstring path = element.path + platform::pathSeparator + classFileName(className, platform::pathSeparator);
        return {element.element, element.kind, platform::pathKind(path) == platform::PathKind::file, element.namedBy, {}};
    }
    case ElementKind::jar: return searchJar(element, className, featureRelease);
    case ElementKind::missing:
    case ElementKind::unreadable: break;
    }
    return {element.element, element.kind, false, element.namedBy, {}};
}

}  // namespace

ClassLookup findClass(const std::vector<ClassPathElement>& classPath, const std::wstring& className,
                      int featureRelease) {
    ClassLookup lookup{className, {}};
    if (className.empty()) return lookup;
    for (const ClassPathElement& element : classPath) {
        lookup.searched.push_back(searchElement(element, className, featureRelease));
        if (lookup.searched.back().holdsClass) break;
    }
    return lookup;
}

namespace {

// A class file begins with CAFEBABE, then its minor and major version, big-endian.
std::optional<int> majorVersionOf(const std::string& bytes) {
    if (bytes.size() < 8 || bytes.compare(0, 4, "\xCA\xFE\xBA\xBE") != 0) return std::nullopt;
    return (static_cast<unsigned char>(bytes[6]) << 8) | static_cast<unsigned char>(bytes[7]);
}

// Enough for any class: a larger entry is not read.
constexpr std::size_t maxClassFileSize = 64 * 1024 * 1024;

}  // namespace

std::optional<int> foundClassFileVersion(const std::vector<ClassPathElement>& classPath, const ClassLookup& lookup) {
    if (!lookup.found() || lookup.searched.size() > classPath.size()) return std::nullopt;
    const ClassPathElement& holder = classPath[lookup.searched.size() - 1];
    const SearchedElement& found = lookup.searched.back();
    std::string bytes;
    if (holder.kind == ElementKind::folder) {
        platform::ReadOnlyFile file = platform::openForReading(
            holder.path + platform::pathSeparator + classFileName(lookup.className, platform::pathSeparator));
        char head[8];
        if (!file || std::fread(head, 1, sizeof head, file.get()) != sizeof head) return std::nullopt;
        return majorVersionOf(std::string(head, sizeof head));
    }
    OpenedJar jar;
    if (!openJar(holder.path, jar)) return std::nullopt;
    const std::string entry = found.entry.empty() ? encodeUtf8(classFileName(lookup.className, L'/')) : encodeUtf8(found.entry);
    for (const ZipEntry& candidate : jar.entries)
        if (candidate.name == entry)
            return readZipEntryData(jar.window, candidate, maxClassFileSize, bytes) == EntryRead::done
                       ? majorVersionOf(bytes)
                       : std::nullopt;
    return std::nullopt;
}
