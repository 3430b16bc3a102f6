#pragma once
// A Java home's release file, read the same way on every OS; used by the per-OS
// discovery, not by the core.
#include <cstddef>
#include <string>

namespace platform {

// How much of a release file is read: a JDK's is one or two kilobytes, with JAVA_VERSION
// among its first lines; a file far larger is no JDK's, and reading it whole would cost
// time and memory in proportion to its size.
constexpr std::size_t releaseFileReadLimit = 64 * 1024;

// The JAVA_VERSION line of a release file's content, without its quotes; empty when
// there is none.
inline std::string releaseJavaVersion(const std::string& releaseContent) {
    const std::string key = "JAVA_VERSION=";
    size_t begin = 0;
    while (begin < releaseContent.size()) {
        size_t end = releaseContent.find('\n', begin);
        if (end == std::string::npos) end = releaseContent.size();
        std::string text = releaseContent.substr(begin, end - begin);
        begin = end + 1;
        if (text.compare(0, key.size(), key) != 0) continue;
        text.erase(0, key.size());
        while (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        return text;
    }
    return std::string();
}

}  // namespace platform
