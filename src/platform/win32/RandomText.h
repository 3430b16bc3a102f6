// Random text for names and secrets that nobody may guess (Windows only).
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// count random bytes from the system, as 2 * count lower-case hex digits; empty when the
// system gives none.
std::string randomHex(std::size_t count);

}  // namespace platform
