#pragma once
#include <cstdint>

namespace platform {

struct PhysicalMemory {
    std::uint64_t totalKb = 0;
    std::uint64_t availableKb = 0;
};

// Windows: GlobalMemoryStatusEx. Linux: MemTotal and MemAvailable of /proc/meminfo.
PhysicalMemory physicalMemory();

// The largest free block of this process's address space, in KB, clamped to 4294967295.
// Windows: a VirtualQuery walk. Linux: the largest gap between the mappings of
// /proc/self/maps below the user-space limit.
std::uint32_t largestFreeAddressBlock();

}  // namespace platform
