#include "launch/SplashScreen.h"

#include "jvmselect/JVMCandidate.h"
#include "platform/SplashLibrary.h"
#include "platform/platform.h"

namespace {

using SplashInitFunction = void (*)();
using SplashLoadFileFunction = int (*)(const char* fileName);
using SplashSetFileJarNameFunction = void (*)(const char* fileName, const char* jarName);

// Each export is looked up just before its call; a missing one is skipped.
template <typename Function>
Function splashFunction(void* library, const char* name) {
    return reinterpret_cast<Function>(platform::splashLibraryFunction(library, name));
}

}  // namespace

void showSplashScreen(const JVMCandidate& jvm, const std::wstring& splashFile) {
    if (splashFile.empty()) return;
    void* library = platform::loadSplashLibrary(jvm.getJavaHomePath(), jvm.getJvmPath());
    if (!library) return;
    const std::string fileName = platform::toNarrow(splashFile);
    if (auto init = splashFunction<SplashInitFunction>(library, "SplashInit")) init();
    if (auto loadFile = splashFunction<SplashLoadFileFunction>(library, "SplashLoadFile")) loadFile(fileName.c_str());
    if (auto setFileJarName = splashFunction<SplashSetFileJarNameFunction>(library, "SplashSetFileJarName"))
        setFileJarName(fileName.c_str(), nullptr);
}
