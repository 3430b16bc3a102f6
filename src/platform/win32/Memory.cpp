#include <windows.h>

#include "platform/platform.h"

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

}  // namespace platform
