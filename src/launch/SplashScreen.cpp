#include "launch/SplashScreen.h"

#include "platform/SplashLibrary.h"
#include "platform/platform.h"

namespace {

using SplashInitFunction = void (*)();
using SplashLoadFileFunction = int (*)(const char* fileName);
using SplashSetFileJarNameFunction = void (*)(const char* fileName, const char* jarName);
using SplashCloseFunction = void (*)();

// The library that shows the splash; kept for the process, as the splash outlives the launch.
void* g_shownBy = nullptr;

// Each export is looked up just before its call; a missing one is skipped.
template <typename Function>
Function splashFunction(void* library, const char* name) {
    return reinterpret_cast<Function>(platform::splashLibraryFunction(library, name));
}

}  // namespace

void showSplashScreen(const std::wstring& jvmLibrary, const std::wstring& splashFile) {
    if (splashFile.empty()) return;
    void* library = platform::loadSplashLibrary(jvmLibrary);
    if (!library) return;
    g_shownBy = library;
    const std::string fileName = platform::toNarrow(splashFile);
    if (auto init = splashFunction<SplashInitFunction>(library, "SplashInit")) init();
    if (auto loadFile = splashFunction<SplashLoadFileFunction>(library, "SplashLoadFile")) loadFile(fileName.c_str());
    if (auto setFileJarName = splashFunction<SplashSetFileJarNameFunction>(library, "SplashSetFileJarName"))
        setFileJarName(fileName.c_str(), nullptr);
}

void closeSplashScreen() {
    void* library = g_shownBy;
    g_shownBy = nullptr;
    if (!library) return;
    if (auto close = splashFunction<SplashCloseFunction>(library, "SplashClose")) close();
}
