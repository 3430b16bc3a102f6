#pragma once
#include <string>

namespace platform {

}  // namespace platform
