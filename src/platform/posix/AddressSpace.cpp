#include <cstdio>
#include <cstdint>

#include "platform/platform.h"

namespace platform {

namespace {

// The top of user space: 47 bits on x86-64, 3 GB for a 32-bit process.
constexpr std::uint64_t userSpaceLimit = sizeof(void*) == 8 ? 0x800000000000ULL : 0xC0000000ULL;
constexpr std::uint64_t largestKb = 4294967295ULL;

}  // namespace

std::uint32_t largestFreeAddressBlock() {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return 0;
    std::uint64_t best = 0;
    std::uint64_t previousEnd = 0;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long start = 0, end = 0;
        if (std::sscanf(line, "%llx-%llx", &start, &end) != 2) continue;
        // Lines longer than the buffer continue on the next read: only whole lines count.
        if (start >= userSpaceLimit) break;
        if (start > previousEnd && start - previousEnd > best) best = start - previousEnd;
        if (end > previousEnd) previousEnd = end;
    }
    std::fclose(maps);
    if (userSpaceLimit > previousEnd && userSpaceLimit - previousEnd > best) best = userSpaceLimit - previousEnd;
    best >>= 10;
    return static_cast<std::uint32_t>(best > largestKb ? largestKb : best);
}

}  // namespace platform
