#pragma once
// The table of contents of a Java 9+ runtime's lib/modules image (a "jimage"): which
// classes the runtime itself holds, read from the index alone.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "launch/RuntimeClasses.h"

constexpr std::size_t modulesImageHeaderSize = 28;

// The size of the index (header, tables, locations and strings) that an image header
// announces; none when the bytes are no header of the one version this reader knows.
std::optional<std::uint64_t> modulesImageIndexSize(const std::string& header);

// Whether the index, which bytes begin with, has a class file "<classPath>.class" in
// some module, classPath being UTF-8 with "/" between packages ("java/lang/String").
// found only when the image's own hash lookup of "/<module>/<classPath>.class" reaches
// it too, as the VM's does; unknown for any inconsistency in the index.
RuntimeClassLookup findClassInModulesImage(const std::string& bytes, const std::string& classPath);
