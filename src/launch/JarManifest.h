#pragma once
// What a jar's manifest tells the launch: the main class ("-jar app.jar" written in a
// .lap), the jars it names (Class-Path) and whether it holds classes per Java release
// (Multi-Release), as the VM's class loader reads them.
#include <optional>
#include <string>

#include "launch/ZipDirectory.h"

// The manifest is read only up to this size; a real one is a few KB.
constexpr std::size_t maxManifestSize = 1024 * 1024;

// The value of the main section's attribute (the lines before the first empty one) of
// this name, in any case, as written after its ": "; a line that begins with one space
// continues the line before it. None when the section has no such attribute.
std::optional<std::string> manifestAttribute(const std::string& manifest, const std::string& name);

// The Main-Class attribute, its value trimmed; none when it has none, or an empty one.
std::optional<std::wstring> manifestMainClass(const std::string& manifest);

struct JarManifest {
    std::optional<std::wstring> mainClass;
    std::string classPath;      // the Class-Path value as written (URLs, blank-separated); empty: none
    bool multiRelease = false;  // Multi-Release: true, in any case, exactly
};

// The manifest of an opened jar's entries, stored or deflated; an empty one when the jar
// has none; none when it cannot be read.
std::optional<JarManifest> readJarManifest(const ZipWindow& window, const std::vector<ZipEntry>& entries);

// The Main-Class of the jar's META-INF/MANIFEST.MF. None when the jar or its manifest
// cannot be read, or names none.
std::optional<std::wstring> jarMainClass(const std::wstring& jar);
