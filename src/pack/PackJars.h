#pragma once
// The jars an application folder's lib/ holds: the jar given (or every jar of the folder
// given) and, followed from jar to jar, the jars their manifests' Class-Path names.
#include <string>
#include <vector>

#include "launch/JarManifest.h"

struct PackedJar {
    std::wstring source;    // where it is read from
    std::wstring relative;  // its path below lib/, "/" between the parts
    JarManifest manifest;
    std::string manifestText;  // the manifest as written, for the attributes the launch does not read
};

struct JarSet {
    std::vector<PackedJar> jars;        // the ones given first, in name order, then those named
    std::size_t given = 0;              // how many of them were given
    std::vector<std::wstring> warnings; // Class-Path entries not copied, and why
    std::wstring error;                 // the set cannot be made; then nothing else counts
};

// The jars of the input, a jar or a folder of jars.
JarSet collectJars(const std::wstring& input);

// The Class-Path entries of a manifest as paths relative to the jar's folder: the URL
// escapes (%20) decoded; an entry that is absolute, names a scheme, leaves the folder
// ("..") or is a folder is given with why it is not copied.
struct ClassPathEntry {
    std::wstring path;
    std::wstring whyNot;  // empty: it is copied
};
std::vector<ClassPathEntry> classPathEntries(const std::string& classPath);
