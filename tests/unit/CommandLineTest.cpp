#include <gtest/gtest.h>

#include "platform/platform.h"

#ifdef _WIN32
// The launcher must split its command line exactly as CommandLineToArgvW splits the
// arguments of an ordinary program.
TEST(CommandLine, SplitsLikeCommandLineToArgvW) {
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> arguments;
    } cases[] = {
        {L"", {}},
        {L"   ", {}},
        {L"a b", {L"a", L"b"}},
        {L"\"a b\" c", {L"a b", L"c"}},
        {L"\"a\\\"b\" c", {L"a\"b", L"c"}},
        {L"a\\\"b", {L"a\"b"}},
        {L"x \"\" y", {L"x", L"", L"y"}},
        {L"\"\" y", {L"", L"y"}},
        {L"a\\\\\"b c\"", {L"a\\b c"}},
        {L"C:\\dir\\ \"C:\\a b\\\\\"", {L"C:\\dir\\", L"C:\\a b\\"}},
        {L"h\u00e9llo \u65e5\u672c", {L"h\u00e9llo", L"\u65e5\u672c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::splitCommandLine(c.line), c.arguments) << c.line;
}
#else
TEST(CommandLine, DecodesArgvFromUtf8) {
    char a0[] = "tovir", a1[] = "h\xc3\xa9llo", a2[] = "\xe6\x97\xa5\xe6\x9c\xac", a3[] = "", a4[] = "bad\xff";
    char* argv[] = {a0, a1, a2, a3, a4, nullptr};
    EXPECT_EQ(platform::decodeArguments(5, argv),
              (std::vector<std::wstring>{L"h\u00e9llo", L"\u65e5\u672c", L"", L"bad\xDCFF"}));
}

// A name in another encoding (Latin-1 bytes) must reach the system again unchanged.
TEST(CommandLine, BytesThatAreNotUtf8RoundTrip) {
    for (const std::string bytes : {"Caf\xE9 Programme", "\xFF\xC3", "a\xED\xA0\x80z", "\xC0\xAF"}) {
        const std::wstring text = platform::fromUtf8(bytes);
        EXPECT_EQ(platform::toNarrow(text), bytes);
        EXPECT_EQ(text.find(L'\xFFFD'), std::wstring::npos);
    }
    EXPECT_EQ(platform::fromUtf8("Caf\xE9"), L"Caf\xDCE9");
}
#endif

TEST(CommandLine, Utf16KeepsCharactersOutsideTheBasicPlane) {
    EXPECT_EQ(platform::toUtf16(L"a\u00e9\u65e5"), u"a\u00e9\u65e5");
#ifndef _WIN32
    EXPECT_EQ(platform::toUtf16(L"\U0001F600"), u"\U0001F600");
    EXPECT_EQ(platform::fromUtf8(platform::toNarrow(L"\U0001F600\u00e9")), L"\U0001F600\u00e9");
#endif
}
