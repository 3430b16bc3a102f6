#include "launch/WorkingFolder.h"

#include "platform/Paths.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

std::vector<std::wstring> inSelfHome(const std::vector<std::wstring>& folders, const std::wstring& selfHome) {
    std::vector<std::wstring> resolved;
    for (const std::wstring& folder : folders)
        resolved.push_back(folder.empty() || platform::isAbsolutePath(folder)
                               ? folder
                               : selfHome + platform::pathSeparator + folder);
    return resolved;
}

}  // namespace

void resolveFoldersForWorkingDir(Properties& properties) {
    if (properties.getWorkingDir() != WorkingDir::caller) return;
    const std::wstring& selfHome = properties.getSelfHomePath();
    properties.setClasspathJarsDirs(inSelfHome(properties.getClasspathJarsDirs(), selfHome));
    properties.setLibraryPathDirs(inSelfHome(properties.getLibraryPathDirs(), selfHome));
}

void enterWorkingDir(const Properties& properties) {
    if (properties.getWorkingDir() != WorkingDir::caller) return;
    platform::changeDirectory(properties.getCallerDir());  // as at start-up, a failure leaves the folder
}
