#pragma once
// Why this process cannot load a library, told the same way on every OS; used by the
// per-OS JVM library code, not by the core.
#include <string>

#include "common/Text.h"

namespace platform {

// What a library's header says it was built for.
struct LibraryFormat {
    unsigned bits;          // 32 or 64
    std::wstring processor; // the processor family, such as x86 or ARM
};

// The failure text for a library of another processor or width than this process;
// empty when the formats match.
inline std::wstring libraryMismatch(const std::wstring& path, const LibraryFormat& library, const LibraryFormat& own) {
    if (library.processor != own.processor)
        return L"The JVM library " + path + L" is for " + library.processor + L", this launcher is for " +
               own.processor + L": use a JVM built for " + own.processor + L".";
    if (library.bits != own.bits) {
        const std::wstring libraryBits = decimalText(library.bits);
        const std::wstring ownBits = decimalText(own.bits);
        return L"The JVM library " + path + L" is " + libraryBits + L"-bit, this launcher is " + ownBits +
               L"-bit: use the " + libraryBits + L"-bit launcher or a " + ownBits + L"-bit JVM.";
    }
    return std::wstring();
}

}  // namespace platform
