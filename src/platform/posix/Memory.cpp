#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace platform {

PhysicalMemory physicalMemory() {
    PhysicalMemory memory;
    std::FILE* file = std::fopen("/proc/meminfo", "r");
    if (!file) return memory;
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        unsigned long long kb = 0;
        if (std::sscanf(line, "MemTotal: %llu kB", &kb) == 1) memory.totalKb = kb;
        else if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) memory.availableKb = kb;
    }
    std::fclose(file);
    return memory;
}

}  // namespace platform
