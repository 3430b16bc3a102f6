#include "pack/PackJars.h"

#include <algorithm>

#include "common/Text.h"
#include "platform/Files.h"
#include "platform/OutputFiles.h"
#include "platform/Paths.h"
#include "platform/ReadOnlyFile.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::wstring nativePath(const std::wstring& folder, const std::wstring& relative) {
    std::wstring path = folder;
    for (wchar_t c : relative) path += c == L'/' ? platform::pathSeparator : c;
    return path;
}

std::wstring folderOf(const std::wstring& relative) {
    const std::size_t slash = relative.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : relative.substr(0, slash + 1);
}

bool readJar(const std::wstring& source, const std::wstring& relative, JarSet& set) {
    PackedJar jar{source, relative, {}, {}};
    if (readJarFileManifest(source, jar.manifest) != JarRead::done) {
        set.error = source + L" is not a jar that can be read";
        return false;
    }
    readJarEntry(source, "META-INF/MANIFEST.MF", maxManifestSize, jar.manifestText);
    set.jars.push_back(jar);
    return true;
}

}  // namespace

std::vector<ClassPathEntry> classPathEntries(const std::string& classPath) {
    std::vector<ClassPathEntry> entries;
    std::size_t at = 0;
    while (at < classPath.size()) {
        const std::size_t start = classPath.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        const std::size_t end = std::min(classPath.find(' ', start), classPath.size());
        const std::string url = classPath.substr(start, end - start);
        at = end;
        std::string decoded;
        bool escaped = true;
        for (std::size_t i = 0; i < url.size(); ++i) {
            if (url[i] == '%') {
                const int high = i + 2 < url.size() ? hexValue(url[i + 1]) : -1, low = high >= 0 ? hexValue(url[i + 2]) : -1;
                if (low < 0) escaped = false;
                else decoded += static_cast<char>(high * 16 + low);
                i += 2;
            } else {
                decoded += url[i];
            }
        }
        ClassPathEntry entry;
        entry.path = decodeText(decoded.data(), decoded.size(), TextEncoding::utf8);
        const std::wstring original = decodeText(url.data(), url.size(), TextEncoding::utf8);
        const std::size_t colon = url.find(':'), slash = url.find('/');
        if (!escaped) entry.whyNot = L"it holds a % that starts no escape";
        else if (url[0] == '/' || url[0] == '\\' || (colon != std::string::npos && (slash == std::string::npos || colon < slash)))
            entry.whyNot = L"it is not a path relative to the jar";
        else if (url.back() == '/') entry.whyNot = L"it names a folder";
        else if (("/" + decoded + "/").find("/../") != std::string::npos || decoded.find('\\') != std::string::npos)
            entry.whyNot = L"it leaves the jar's folder";
        if (!entry.whyNot.empty()) entry.path = original;
        entries.push_back(entry);
    }
    return entries;
}

JarSet collectJars(const std::wstring& input) {
    JarSet set;
    std::wstring base;  // the folder that the relative paths start from, with its separator
    if (platform::pathKind(input) == platform::PathKind::folder) {
        base = input + platform::pathSeparator;
        for (const std::wstring& name : platform::folderNames(input)) {
            if (name.size() < 4 || toUpperAscii(name.substr(name.size() - 4)) != L".JAR") continue;
            if (platform::pathKind(base + name) != platform::PathKind::file) continue;
            if (!readJar(base + name, name, set)) return set;
        }
        if (set.jars.empty()) set.error = L"the folder " + input + L" holds no jar";
    } else if (platform::pathKind(input) == platform::PathKind::file) {
        const std::size_t separator = input.find_last_of(platform::pathSeparator == L'/' ? L"/" : L"/\\");
        base = separator == std::wstring::npos ? std::wstring() : input.substr(0, separator + 1);
        if (!readJar(input, input.substr(base.size()), set)) return set;
    } else {
        set.error = L"there is no file or folder " + input;
    }
    set.given = set.jars.size();
    // The jars named, from jar to jar, each once.
    for (std::size_t i = 0; i < set.jars.size() && set.error.empty(); ++i) {
        const std::wstring from = folderOf(set.jars[i].relative);
        const std::string classPath = set.jars[i].manifest.classPath;
        for (const ClassPathEntry& entry : classPathEntries(classPath)) {
            const std::wstring where = L"the Class-Path of " + set.jars[i].relative + L" names " + entry.path;
            if (!entry.whyNot.empty()) {
                set.warnings.push_back(where + L", which is not copied: " + entry.whyNot);
                continue;
            }
            std::wstring relative = from + entry.path;
            for (std::size_t dot; (dot = relative.find(L"/./")) != std::wstring::npos;) relative.erase(dot, 2);
            if (startsWith(relative, L"./")) relative.erase(0, 2);
            const bool known = std::any_of(set.jars.begin(), set.jars.end(),
                                           [&](const PackedJar& jar) { return jar.relative == relative; });
            if (known) continue;
            const std::wstring source = nativePath(base, relative);
            if (platform::pathKind(source) != platform::PathKind::file) {
                set.warnings.push_back(where + L", which is not there");
                continue;
            }
            if (!readJar(source, relative, set)) return set;
        }
    }
    return set;
}
