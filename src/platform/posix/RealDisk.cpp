#include "platform/Disk.h"

namespace platform {

const Disk& realDisk() {
    static constexpr RealDisk disk;
    return disk;
}

}  // namespace platform
