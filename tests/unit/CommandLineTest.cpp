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
              (std::vector<std::wstring>{L"h\u00e9llo", L"\u65e5\u672c", L"", L"bad\ufffd"}));
}
#endif

TEST(CommandLine, Utf16KeepsCharactersOutsideTheBasicPlane) {
    EXPECT_EQ(platform::toUtf16(L"a\u00e9\u65e5"), u"a\u00e9\u65e5");
#ifndef _WIN32
    EXPECT_EQ(platform::toUtf16(L"\U0001F600"), u"\U0001F600");
    EXPECT_EQ(platform::fromUtf8(platform::toNarrow(L"\U0001F600\u00e9")), L"\U0001F600\u00e9");
#endif
}
