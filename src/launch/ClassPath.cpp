#include "launch/ClassPath.h"

#include "common/Guard.h"
#include "common/Text.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

void addJarsOfFolder(std::wstring& classPath, const std::wstring& folder) {
    guarded(L"Error adding jars to classpath.", [&] {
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
            classPath += dir;
            classPath += name;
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
        guarded(L"Error adding directories to java.library.path.", [&] {
            path += platform::listSeparator;
            path += folder;
        });
    }
    return path;
}

void prepareClassPathAndLibraryPath(Properties& properties) {
    properties.setJarsInClasspath(jarsInClasspath(properties.getClasspathJarsDirs()));
    properties.setLibraryPath(libraryPathOf(properties.getLibraryPathDirs()));
}

bool isClassPathOption(const std::wstring& text) {
    return startsWith(text, L"-Djava.class.path");
}

bool isLibraryPathOption(const std::wstring& text) {
    return startsWith(text, L"-Djava.library.path");
}

void addClassPathAndLibraryPathOptions(Properties& properties) {
    const std::wstring& jars = properties.getJarsInClasspath();
    const std::wstring& libraryPath = properties.getLibraryPath();
    bool classPathSeen = false;
    bool libraryPathSeen = false;
    // Every user option is extended, so two class-path options both receive the jars.
    for (std::wstring& option : properties.getJavaSystemProperties()) {
        if (isClassPathOption(option)) {
            option += jars;
            classPathSeen = true;
        } else if (isLibraryPathOption(option)) {
            option += libraryPath;
            libraryPathSeen = true;
        }
    }
    if (!classPathSeen && !jars.empty()) properties.addJavaSystemProperty(L"-Djava.class.path=" + jars);
    if (!libraryPathSeen && !libraryPath.empty()) properties.addJavaSystemProperty(L"-Djava.library.path=" + libraryPath);
}
