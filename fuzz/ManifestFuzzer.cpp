// A jar's manifest as tovir-check reads it for "-jar": any bytes taken for deflate data
// (the inflater must stay within its bound and never read past the input), then the
// result, and the bytes themselves, read as a manifest.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launch/Inflate.h"
#include "launch/JarManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A small bound as well, so the fuzzer reaches the bound's own path often.
    for (const std::size_t bound : {std::size_t(64), maxManifestSize}) {
        std::string out = "kept";
        const InflateResult result = inflateRaw(bytes, bound, out);
        if (out.compare(0, 4, "kept") != 0 || out.size() > 4 + bound) std::abort();
        if (result == InflateResult::done) manifestMainClass(out.substr(4));
    }
    manifestMainClass(bytes);
    return 0;
}
