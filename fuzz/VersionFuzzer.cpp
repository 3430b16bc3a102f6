// The comparable form of a registered version: four pieces of at least three
// characters, each ending in ".", the same whichever separator the version uses.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "StandIn.h"
#include "jvmselect/JVMCandidate.h"

namespace {

void checkShape(const std::wstring& comparable) {
    size_t pieces = 0, length = 0;
    for (wchar_t c : comparable) {
        if (c != L'.') {
            ++length;
            continue;
        }
        if (length < 3) std::abort();
        ++pieces;
        length = 0;
    }
    if (pieces < 4 || length != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::wstring version = wideFromBytes(data, size);
    try {
        const std::wstring comparable = JVMCandidate::comparableVersionFromRegular(version);
        checkShape(comparable);
        std::wstring underscores = version;
        for (wchar_t& c : underscores)
            if (c == L'.') c = L'_';
        if (JVMCandidate::comparableVersionFromRegular(underscores) != comparable) std::abort();
    } catch (const ReportedFailure&) {
    }
    resetStandInState();
    return 0;
}
