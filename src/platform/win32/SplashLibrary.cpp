#include <windows.h>

#include "platform/SplashLibrary.h"

namespace platform {

void* loadSplashLibrary(const std::wstring& javaHomePath, const std::wstring&) {
    return LoadLibraryW((javaHomePath + L"\\bin\\splashscreen.dll").c_str());
}

LibraryFunction splashLibraryFunction(void* library, const char* name) {
    // Through void(*)(), the type that converts to any function type without a warning.
    return reinterpret_cast<LibraryFunction>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace platform
