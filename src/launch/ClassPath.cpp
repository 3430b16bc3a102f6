#include "launch/ClassPath.h"

#include "common/Guard.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "platform/Paths.h"
#include "platform/platform.h"

namespace {

void addJarsOfFolder(std::wstring& classPath, const std::wstring& folder) {
    guardedReporting(msg::addingJars, [&] {
        if (folder.empty()) return;  // no folder named: nothing to search
        std::wstring dir = folder;
        if (dir.back() != platform::pathSeparator) dir += platform::pathSeparator;
        const std::vector<std::wstring> names = platform::findJarFiles(dir);
        // One allocation for the whole folder: a class path of thousands of jars is
        // large, and growing it step by step copies it again and again.
        std::size_t length = classPath.size();
        for (const std::wstring& name : names) length += 1 + dir.size() + name.size();
        classPath.reserve(length);
        for (const std::wstring& name : names) {
            classPath += platform::listSeparator;
            classPath += platform::pathForVmOption(dir + name);
        }
    });
}

}  // namespace

std::wstring jarsInClasspath(const std::vector<std::wstring>& folders) {
    std::wstring classPath;
    for (const std::wstring& folder : folders) addJarsOfFolder(classPath, folder);
    return classPath;
}

std::wstring libraryPathOf(const std::vector<std::wstring>& folders) {
    std::wstring path;
    for (const std::wstring& folder : folders) {
        guardedReporting(msg::addingLibraryFolders, [&] {
            path += platform::listSeparator;
            path += platform::pathForVmOption(folder);
        });
    }
    return path;
}

bool isClassPathOption(const std::wstring& text) {
    return startsWith(text, L"-Djava.class.path");
}

bool isLibraryPathOption(const std::wstring& text) {
    return startsWith(text, L"-Djava.library.path");
}

namespace {

// The texts begin with a separator, to follow a value. An empty element is the current
// folder to the JVM: where nothing precedes them, the separator goes.
void extendOption(std::wstring& option, const std::wstring& elements) {
    if (!elements.empty() && !option.empty() && option.back() == L'=')
        option.append(elements, 1, std::wstring::npos);
    else
        option += elements;
}

void addOption(std::vector<std::wstring>& options, const wchar_t* name, const std::wstring& elements) {
    std::wstring option = name;
    extendOption(option, elements);
    options.push_back(option);
}

}  // namespace

void addClassPathAndLibraryPathOptions(std::vector<std::wstring>& options, const std::wstring& jars,
                                       const std::wstring& libraryPath) {
    bool classPathSeen = false;
    bool libraryPathSeen = false;
    // Every user option is extended, so two class-path options both receive the jars.
    for (std::wstring& option : options) {
        if (isClassPathOption(option)) {
            extendOption(option, jars);
            classPathSeen = true;
        } else if (isLibraryPathOption(option)) {
            extendOption(option, libraryPath);
            libraryPathSeen = true;
        }
    }
    if (!classPathSeen && !jars.empty()) addOption(options, L"-Djava.class.path=", jars);
    if (!libraryPathSeen && !libraryPath.empty()) addOption(options, L"-Djava.library.path=", libraryPath);
}
