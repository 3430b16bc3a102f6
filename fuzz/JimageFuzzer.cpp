// The index of a lib/modules image, which tovir-check reads from a runtime's files: any
// bytes must give an answer, never a crash, a read outside them or a huge allocation.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launch/ModulesImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::uint64_t> indexSize = modulesImageIndexSize(bytes);
    for (const char* classPath : {"java/lang/String", "a/B", "B", ""}) {
        // Only a header that announces an index the bytes hold can lead to a class.
        if (findClassInModulesImage(bytes, classPath) == RuntimeClassLookup::found && (!indexSize || *indexSize > size))
            std::abort();
    }
    return 0;
}
