#include <dlfcn.h>
#include <unistd.h>

#include <memory>

#include "platform/SplashLibrary.h"
#include "platform/Text.h"

namespace platform {

namespace {

struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

// The path without its last component; empty when it has none.
std::wstring folderOf(const std::wstring& path) {
    size_t separator = path.find_last_of(L'/');
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

}  // namespace

void* loadSplashLibrary(const std::wstring&, const std::wstring& jvmPath) {
    const std::wstring typeFoldersParent = folderOf(folderOf(jvmPath));
    if (typeFoldersParent.empty()) return nullptr;
    const std::string splashPath = toNarrow(typeFoldersParent + L"/libsplashscreen.so");
    // Without a splash library the JVM library is left alone until the launch loads it.
    if (access(splashPath.c_str(), F_OK) != 0) return nullptr;
    // libsplashscreen.so links against libjvm.so, which is in no search path: the loader
    // finds it only among the libraries already loaded. Once the splash library is in,
    // its own reference keeps libjvm.so loaded, so this handle may go.
    LibraryHandle jvm(dlopen(toNarrow(jvmPath).c_str(), RTLD_NOW | RTLD_GLOBAL));
    if (!jvm) return nullptr;
    return dlopen(splashPath.c_str(), RTLD_NOW);
}

LibraryFunction splashLibraryFunction(void* library, const char* name) {
    return reinterpret_cast<LibraryFunction>(dlsym(library, name));
}

}  // namespace platform
