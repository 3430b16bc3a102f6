#include <cstdint>
#include <cstdio>

#include "platform/Memory.h"
#include "platform/posix/PosixFiles.h"

namespace platform {

namespace {

// The top of user space: 47 bits on x86-64, 3 GB for a 32-bit process.
constexpr std::uint64_t userSpaceLimit = sizeof(void*) == 8 ? 0x800000000000ULL : 0xC0000000ULL;
constexpr std::uint64_t largestKb = 4294967295ULL;

}  // namespace

PhysicalMemory physicalMemory() {
    PhysicalMemory memory;
    posix::File file = posix::openFile("/proc/meminfo");
    if (!file) return memory;
    char line[256];
    while (std::fgets(line, sizeof line, file.get())) {
        unsigned long long kb = 0;
        if (std::sscanf(line, "MemTotal: %llu kB", &kb) == 1) memory.totalKb = kb;
        else if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) memory.availableKb = kb;
    }
    return memory;
}

std::uint32_t largestFreeAddressBlock() {
    posix::File maps = posix::openFile("/proc/self/maps");
    if (!maps) return 0;
    std::uint64_t best = 0;
    std::uint64_t previousEnd = 0;
    char line[512];
    while (std::fgets(line, sizeof line, maps.get())) {
        unsigned long long start = 0, end = 0;
        if (std::sscanf(line, "%llx-%llx", &start, &end) != 2) continue;
        // Lines longer than the buffer continue on the next read: only whole lines count.
        if (start >= userSpaceLimit) break;
        if (start > previousEnd && start - previousEnd > best) best = start - previousEnd;
        if (end > previousEnd) previousEnd = end;
    }
    if (userSpaceLimit > previousEnd && userSpaceLimit - previousEnd > best) best = userSpaceLimit - previousEnd;
    best >>= 10;
    return static_cast<std::uint32_t>(best > largestKb ? largestKb : best);
}

}  // namespace platform
