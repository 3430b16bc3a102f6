#pragma once
// A Windows executable's resources and subsystem, rewritten in a copy of its bytes: the
// resource section is written anew and every header field that depends on it follows.
#include <cstdint>
#include <string>

#include "pack/ResourceTree.h"

struct PeImage {
    std::string bytes;
    bool pe32plus = false;
    std::uint16_t subsystem = 0;
    std::string error;  // why the bytes are not an executable this can rewrite; empty when fine
};

// Reads the headers; error says what is wrong with them.
PeImage readPeImage(std::string bytes);

// The resource tree of the executable; false and error when it cannot be read.
bool readResources(const PeImage& image, ResourceTree& tree, std::string& error);

// The executable with the resource section holding the tree and the subsystem given. The
// resource section must be the last but a base relocation section, which moves behind it.
// Fixes the resource and relocation directories, the section table, SizeOfImage,
// SizeOfInitializedData and the checksum. False and error when it cannot.
bool rewritePeImage(const PeImage& image, const ResourceTree& tree, std::uint16_t subsystem, std::string& out,
                    std::string& error);

// The checksum of an executable's bytes as the image loader computes it: the 16-bit
// one's-complement sum of the file with the checksum field left out, plus its length.
std::uint32_t peChecksum(const std::string& bytes, std::size_t checksumAt);
