#include "launch/RuntimeClasses.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "launch/ModulesImage.h"
#include "launch/ZipDirectory.h"
#include "common/Text.h"
#include "platform/Files.h"
#include "platform/ReadOnlyFile.h"

namespace {

// A real index is about 1.5 MB; a header that claims far more is damaged, and must not
// make the check allocate what it claims.
constexpr std::uint64_t maxIndexSize = 64 * 1024 * 1024;

// The jars that Java 8 puts on its boot class path, in lib of its runtime; a runtime
// may lack some of them.
constexpr const wchar_t* bootJars[] = {L"resources.jar", L"rt.jar",  L"sunrsasign.jar", L"jsse.jar",
                                       L"jce.jar",       L"charsets.jar", L"jfr.jar"};

std::wstring joined(std::wstring path, std::initializer_list<const wchar_t*> parts) {
    for (const wchar_t* part : parts) {
        if (!path.empty() && path.back() != platform::pathSeparator) path += platform::pathSeparator;
        path += part;
    }
    return path;
}

bool readAt(std::FILE* file, std::uint64_t offset, std::size_t count, std::string& bytes) {
    bytes.assign(count, '\0');
    return platform::seekTo(file, offset) && std::fread(&bytes[0], 1, count, file) == count;
}

RuntimeClassLookup findInModulesImage(const std::wstring& path, const std::string& classPath) {
    const platform::ReadOnlyFile file = platform::openForReading(path);
    std::uint64_t size = 0;
    std::string bytes;
    if (!file || !platform::fileSize(file.get(), size) || size < modulesImageHeaderSize ||
        !readAt(file.get(), 0, modulesImageHeaderSize, bytes))
        return RuntimeClassLookup::unknown;
    const std::optional<std::uint64_t> indexSize = modulesImageIndexSize(bytes);
    if (!indexSize || *indexSize > size || *indexSize > maxIndexSize ||
        !readAt(file.get(), 0, static_cast<std::size_t>(*indexSize), bytes))
        return RuntimeClassLookup::unknown;
    return findClassInModulesImage(bytes, classPath);
}

// found when some jar holds the entry; unknown when one could not be read instead.
RuntimeClassLookup findInJars(const std::vector<std::wstring>& jars, const std::string& entry) {
    bool unreadable = false;
    for (const std::wstring& jar : jars) {
        std::vector<std::string> names;
        const platform::ReadOnlyFile file = platform::openForReading(jar);
        if (!file || readZipEntryNames(file.get(), names) != ZipRead::done) {
            unreadable = true;
            continue;
        }
        if (std::find(names.begin(), names.end(), entry) != names.end()) return RuntimeClassLookup::found;
    }
    return unreadable ? RuntimeClassLookup::unknown : RuntimeClassLookup::absent;
}

// Java 8: the boot class path (its jars and the classes folder beside lib) and the
// extension jars, which the application class loader reaches through its parents.
RuntimeClassLookup findInJava8(const std::wstring& runtime, std::wstring slashed) {
    std::vector<std::wstring> jars;
    const std::wstring lib = joined(runtime, {L"lib"});
    for (const wchar_t* name : bootJars) {
        const std::wstring jar = joined(lib, {name});
        if (platform::pathKind(jar) != platform::PathKind::none) jars.push_back(jar);
    }
    const std::wstring ext = joined(lib, {L"ext"});
    for (const std::wstring& name : platform::findJarFiles(ext + platform::pathSeparator))
        jars.push_back(joined(ext, {name.c_str()}));
    const std::string entry = encodeUtf8(slashed) + ".class";
    std::replace(slashed.begin(), slashed.end(), L'/', platform::pathSeparator);
    const std::wstring classFile = joined(runtime, {L"classes"}) + platform::pathSeparator + slashed + L".class";
    if (platform::pathKind(classFile) == platform::PathKind::file) return RuntimeClassLookup::found;
    return findInJars(jars, entry);
}

}  // namespace

RuntimeClassLookup findRuntimeClass(const std::wstring& javaHome, const std::wstring& className) {
    std::wstring slashed = className;
    std::replace(slashed.begin(), slashed.end(), L'.', L'/');
    if (slashed.empty()) return RuntimeClassLookup::absent;
    const std::wstring modules = joined(javaHome, {L"lib", L"modules"});
    if (platform::pathKind(modules) != platform::PathKind::none) return findInModulesImage(modules, encodeUtf8(slashed));
    for (const std::wstring& runtime : {joined(javaHome, {L"jre"}), javaHome})
        if (platform::pathKind(joined(runtime, {L"lib", L"rt.jar"})) != platform::PathKind::none)
            return findInJava8(runtime, slashed);
    return RuntimeClassLookup::unknown;
}
