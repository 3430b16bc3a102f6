#include "common/Guard.h"
#include "common/Text.h"
#include "platform/platform.h"
#include "settings/Properties.h"

void Properties::addClasspathJarsDir(const std::wstring& folder) {
    guarded(L"Error adding jars to classpath.", [&] {
        if (folder.empty()) return;  // no folder named: nothing to search
        std::wstring dir = folder;
        if (dir.back() != platform::pathSeparator) dir += platform::pathSeparator;
        const std::vector<std::wstring> names = platform::findJarFiles(dir);
        // One allocation for the whole folder: a class path of thousands of jars is
        // large, and growing it step by step copies it again and again.
        std::size_t length = m_jarsInClasspath.size();
        for (const std::wstring& name : names) length += 1 + dir.size() + name.size();
        m_jarsInClasspath.reserve(length);
        for (const std::wstring& name : names) {
            m_jarsInClasspath += platform::listSeparator;
            m_jarsInClasspath += dir;
            m_jarsInClasspath += name;
        }
    });
}

void Properties::addLibraryPathDir(const std::wstring& folder) {
    guarded(L"Error adding directories to java.library.path.", [&] {
        m_libraryPath += platform::listSeparator;
        m_libraryPath += folder;
    });
}

bool Properties::isClassPathOption(const std::wstring& text) {
    return startsWith(text, L"-Djava.class.path");
}

bool Properties::isLibraryPathOption(const std::wstring& text) {
    return startsWith(text, L"-Djava.library.path");
}

void Properties::addClassPathAndLibraryPathOptions() {
    bool classPathSeen = false;
    bool libraryPathSeen = false;
    // Every user option is extended, so two class-path options both receive the jars.
    for (std::wstring& option : m_javaSystemProperties) {
        if (isClassPathOption(option)) {
            option += m_jarsInClasspath;
            classPathSeen = true;
        } else if (isLibraryPathOption(option)) {
            option += m_libraryPath;
            libraryPathSeen = true;
        }
    }
    if (!classPathSeen && !m_jarsInClasspath.empty())
        m_javaSystemProperties.push_back(L"-Djava.class.path=" + m_jarsInClasspath);
    if (!libraryPathSeen && !m_libraryPath.empty())
        m_javaSystemProperties.push_back(L"-Djava.library.path=" + m_libraryPath);
}
