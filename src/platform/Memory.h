#pragma once
#include <cstdint>

namespace platform {

struct PhysicalMemory {
    std::uint64_t totalKb = 0;
    std::uint64_t availableKb = 0;
};

// Windows: GlobalMemoryStatusEx. Linux: MemTotal and MemAvailable of /proc/meminfo.
PhysicalMemory physicalMemory();

}  // namespace platform
