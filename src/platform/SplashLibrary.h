#pragma once
#include <string>

namespace platform {

// Plain function pointers use the C calling convention on every target we build (the
// caller removes the arguments), which is how the splash library exports its functions.
using LibraryFunction = void (*)();

// Loads the chosen runtime's splash library and keeps it for the rest of the process:
// the splash it shows outlives the launch. Windows: <home>\bin\splashscreen.dll.
// Linux: libsplashscreen.so in the folder that holds the VM type folders, i.e. beside
// the folder of the JVM library. Null when it cannot be loaded; nothing is reported.
void* loadSplashLibrary(const std::wstring& javaHomePath, const std::wstring& jvmPath);

// An export of the splash library; null when the library lacks it.
LibraryFunction splashLibraryFunction(void* library, const char* name);

}  // namespace platform
