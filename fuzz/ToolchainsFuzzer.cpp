// Maven's toolchains file as discovery reads it: any bytes give homes or none, never a
// crash or a read past the content; each home is trimmed and not empty, and a document
// cut off inside a tag gives none. The homes then go through the ${env.NAME} expansion.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/MavenToolchains.h"

namespace {

std::wstring lookup(const std::wstring& name) {
    return name == L"J" ? L"/opt/jdk" : name.size() == 2 ? name + name : std::wstring();
}

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const std::vector<std::wstring> homes = toolchainJdkHomes(content);
    for (const std::wstring& home : homes) {
        if (home.empty() || isBlank(home.front()) || isBlank(home.back())) std::abort();
        withEnvironmentReferences(home, lookup);
    }
    if (!homes.empty() && !toolchainJdkHomes(content + "<a").empty()) std::abort();
    return 0;
}
