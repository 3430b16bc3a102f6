#include <dlfcn.h>
#include <sys/stat.h>

#include <memory>

#include "platform/Paths.h"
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

void* loadSplashLibrary(const std::wstring& jvmLibrary) {
    const std::wstring jvmPath = absolutePath(jvmLibrary);
    const std::wstring typeFoldersParent = folderOf(folderOf(jvmPath));
    if (typeFoldersParent.empty() || typeFoldersParent[0] != L'/') return nullptr;
    const std::string splashPath = toNarrow(typeFoldersParent + L"/libsplashscreen.so");
    // Without a splash library the JVM library is left alone until the launch loads it.
    struct stat info {};
    if (stat(splashPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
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
