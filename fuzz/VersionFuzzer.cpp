// The comparable form of a registered version: four pieces of at least three
// characters, each ending in ".", the same whichever separator the version uses; and the
// order of versions, the same whichever separator and whichever side.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "StandIn.h"
#include "jvmselect/JVMCandidate.h"
#include "jvmselect/JavaVersion.h"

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
        if (compareJavaVersions(version, version) != 0 || compareJavaVersions(version, underscores) != 0) std::abort();
        for (const wchar_t* other : {L"", L"1.8.0_392-b08", L"21-ea", L"25.0.1+9"})
            if ((compareJavaVersions(version, other) < 0) != (compareJavaVersions(other, version) > 0)) std::abort();
    } catch (const ReportedFailure&) {
    }
    resetStandInState();
    return 0;
}
