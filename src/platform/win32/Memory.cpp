#include <windows.h>

#include <cstdint>

#include "platform/Memory.h"

namespace platform {

PhysicalMemory physicalMemory() {
    PhysicalMemory memory;
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status)) {
        memory.totalKb = status.ullTotalPhys >> 10;
        memory.availableKb = status.ullAvailPhys >> 10;
    }
    return memory;
}

std::uint32_t largestFreeAddressBlock() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    const auto limit = reinterpret_cast<std::uintptr_t>(info.lpMaximumApplicationAddress);
    std::uint64_t best = 0;
    std::uintptr_t address = 0;
    while (address < limit) {
        MEMORY_BASIC_INFORMATION region{};
        if (VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof region) == 0) {
            address += info.dwPageSize;
            continue;
        }
        std::uint64_t kb = static_cast<std::uint64_t>(region.RegionSize) >> 10;
        if (region.State == MEM_FREE && kb > best) best = kb;
        // A zero-sized answer would never advance: step a page instead.
        address += region.RegionSize ? region.RegionSize : info.dwPageSize;
    }
    // A 64-bit process has far more than 32 bits of KB free: clamp.
    return static_cast<std::uint32_t>(best > 0xFFFFFFFFULL ? 0xFFFFFFFFULL : best);
}

}  // namespace platform
