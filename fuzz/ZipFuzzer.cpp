// Reads the entry names of any bytes taken for a jar, from a file in memory, as
// tovir-check does. Every read stays inside the file, so a read error means the reader
// went past what it checked; names are added only when the whole directory is good.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "launch/ZipDirectory.h"
#include "platform/ReadOnlyFile.h"

namespace {

constexpr std::size_t directoryEntrySize = 46;

// A real file descriptor, so that the file's size comes the way the product asks for it.
platform::ReadOnlyFile fileHolding(const std::uint8_t* data, size_t size) {
    const int fd = memfd_create("fuzz.jar", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    platform::ReadOnlyFile file(fdopen(fd, "rb"));
    if (!file) std::abort();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    platform::ReadOnlyFile file = fileHolding(data, size);
    std::vector<std::string> names = {"kept"};
    const ZipRead read = readZipEntryNames(file.get(), names);
    if (read == ZipRead::readError || names.front() != "kept") std::abort();
    if (read == ZipRead::notAZip && names.size() != 1) std::abort();
    // Each name comes with a directory entry of its own in the file.
    size_t held = 0;
    for (size_t i = 1; i < names.size(); ++i) held += directoryEntrySize + names[i].size();
    if (held > size) std::abort();
    return 0;
}
