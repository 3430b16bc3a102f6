#pragma once
#include <string>

namespace platform {

// Plain function pointers use the C calling convention on every target we build (the
// caller removes the arguments), which is how the splash library exports its functions.
using LibraryFunction = void (*)();

// Loads the splash library of the runtime whose JVM library this is, and keeps it for the
// rest of the process: the splash it shows outlives the launch. It lies in the folder
// that holds the VM type folders (Windows <runtime>\bin\server\jvm.dll ->
// <runtime>\bin\splashscreen.dll; Linux <runtime>/lib/server/libjvm.so ->
// <runtime>/lib/libsplashscreen.so) and is loaded by that full path only: a runtime
// without one has no splash. Null when it cannot be loaded; nothing is reported.
void* loadSplashLibrary(const std::wstring& jvmLibrary);

// An export of the splash library; null when the library lacks it.
LibraryFunction splashLibraryFunction(void* library, const char* name);

}  // namespace platform
