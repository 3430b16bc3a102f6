#include "common/Guard.h"
#include "common/Text.h"
#include "platform/platform.h"
#include "settings/Properties.h"

void Properties::addClasspathJarsDir(const std::wstring& folder) {
    guarded(L"Error adding jars to classpath.", [&] {
        if (folder.empty()) return;  // no folder named: nothing to search
        std::wstring dir = folder;
        if (dir.back() != platform::pathSeparator) dir += platform::pathSeparator;
        for (const std::wstring& name : platform::findJarFiles(dir)) {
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
    if (!classPathSeen && !m_jarsInClasspath.empty()) addJavaSystemProperty(L"-Djava.class.path=" + m_jarsInClasspath);
    if (!libraryPathSeen && !m_libraryPath.empty()) addJavaSystemProperty(L"-Djava.library.path=" + m_libraryPath);
}
