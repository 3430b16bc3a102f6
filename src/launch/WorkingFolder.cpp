#include "launch/WorkingFolder.h"

#include "platform/Paths.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

// An empty path stays empty: it means "none", not the application folder.
std::wstring inSelfHome(const std::wstring& path, const std::wstring& selfHome) {
    return path.empty() || platform::isAbsolutePath(path) ? path : selfHome + platform::pathSeparator + path;
}

std::vector<std::wstring> inSelfHome(const std::vector<std::wstring>& paths, const std::wstring& selfHome) {
    std::vector<std::wstring> resolved;
    for (const std::wstring& path : paths) resolved.push_back(inSelfHome(path, selfHome));
    return resolved;
}

}  // namespace

void resolveFoldersForWorkingDir(Properties& properties) {
    if (properties.getWorkingDir() != WorkingDir::caller) return;
    const std::wstring& selfHome = properties.getSelfHomePath();
    properties.setClasspathJarsDirs(inSelfHome(properties.getClasspathJarsDirs(), selfHome));
    properties.setLibraryPathDirs(inSelfHome(properties.getLibraryPathDirs(), selfHome));
    properties.setSplashFile(inSelfHome(properties.getSplashFile(), selfHome));
    properties.setDebugFile(inSelfHome(properties.getDebugFile(), selfHome));
}

void enterWorkingDir(const Properties& properties) {
    if (properties.getWorkingDir() != WorkingDir::caller) return;
    platform::changeDirectory(properties.getCallerDir());  // as at start-up, a failure leaves the folder
}
