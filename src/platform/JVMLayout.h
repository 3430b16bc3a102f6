#pragma once
#include <string>
#include <vector>

namespace platform {

// The folder, ending in a separator, that holds the VM type folders (client, server)
// of a registered JVM. Windows: H\bin\ for a runtime, H\jre\bin\ for a development kit.
// Linux: H/lib/ for Java 9 and later; H/lib/<arch>/ for a Java 8 runtime and
// H/jre/lib/<arch>/ for a Java 8 development kit.
std::wstring jvmTypeFoldersParent(const std::wstring& javaHome, bool developmentKit, const std::wstring& version);

// The VM library in one type folder: <type>\jvm.dll, or <type>/libjvm.so.
std::wstring jvmLibraryPath(const std::wstring& typeFoldersParent, const std::wstring& type);

struct JVMLibraryLocation {
    std::wstring library;
    std::wstring javaHome;  // the home reported by a candidate found there
};

// Where a configured Java home may keep the VM library of one type, in the order tried.
std::vector<JVMLibraryLocation> customHomeJvmLibraryLocations(const std::wstring& javaHome, const std::wstring& type);

}  // namespace platform
