#include "check/JvmLibraryFile.h"

#include "common/Messages.h"
#include "common/Text.h"
#include "platform/InstallationSources.h"

namespace {

std::wstring fileName(const std::wstring& path) {
    std::size_t name = path.size();
    while (name > 0 && !platform::isSeparator(path[name - 1])) --name;
    return path.substr(name);
}

// java, javaw, java.exe, javaw.exe, in any case: the programs of a Java home's bin folder.
bool isJavaProgram(const std::wstring& path) {
    std::wstring name = fileName(path);
    toLowerAscii(name);
    return name == L"java" || name == L"javaw" || name == L"java.exe" || name == L"javaw.exe";
}

// The VM library of the nearest Java home above the file (bin/java, lib/libjava.so and
// the like are two or three levels below it); empty when none holds one.
std::wstring libraryNearby(const std::wstring& path) {
    std::wstring folder = path;
    for (int level = 0; level < 3; ++level) {
        const std::size_t separator = folder.find_last_of(L"/\\");
        if (separator == std::wstring::npos || separator == 0) return std::wstring();
        folder = folder.substr(0, separator);
        const std::wstring library = platform::firstVmLibrary(folder);
        if (!library.empty()) return library;
    }
    return std::wstring();
}

}  // namespace

Suggestion notAJvmLibrarySuggestion(const std::wstring& path) {
    Suggestion fix;
    fix.message = isJavaProgram(path) ? msg::check::isJavaProgram(path) : msg::check::noCreateJavaVm(path);
    const std::wstring library = libraryNearby(path);
    if (!library.empty()) {
        fix.message += msg::check::homesJvmLibrary(library);
        fix.instead.push_back(L"tovir.jvm.path=" + library);
    }
    return fix;
}
