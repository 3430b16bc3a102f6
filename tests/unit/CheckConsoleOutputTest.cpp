#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "platform/ConsoleOutput.h"
#include "platform/Text.h"

namespace {

std::string bytesOf(const std::wstring& path) {
    std::ifstream in(platform::toNarrow(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A redirected stream (here a file; a pipe alike) gets the UTF-8 bytes after what the
// stream already held, on every target.
TEST(CheckConsoleOutput, RedirectedTextIsUtf8InOrder) {
    TempDir dir;
    const std::wstring path = dir.at(L"out.txt");
    std::FILE* stream = std::fopen(platform::toNarrow(path).c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    std::fputs("before ", stream);
    const std::string text = "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\n{\"a\": 1}\n";
    EXPECT_TRUE(platform::writeText(stream, text));
    EXPECT_TRUE(platform::writeText(stream, std::string()));
    std::fclose(stream);
    EXPECT_EQ(bytesOf(path), "before " + text);
}

}  // namespace
