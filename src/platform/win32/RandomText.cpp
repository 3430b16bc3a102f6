#include "platform/win32/RandomText.h"

#include <windows.h>
// After windows.h: RtlGenRandom (SystemFunction036 of advapi32).
#include <ntsecapi.h>

#include <vector>

namespace platform {

std::string randomHex(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (!RtlGenRandom(bytes.data(), static_cast<ULONG>(bytes.size()))) return std::string();
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) text.append({digits[byte >> 4], digits[byte & 15]});
    return text;
}

}  // namespace platform
