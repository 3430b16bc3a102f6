#include <gtest/gtest.h>

#include "common/ShellWords.h"

namespace {

using Words = std::vector<std::wstring>;

struct Case {
    const wchar_t* text;
    Words words;
};

}  // namespace

TEST(ShellWords, SplitsLikeAShellWordList) {
    const Case cases[] = {
        // Blanks separate; runs of them and blanks at the ends make no words.
        {L"", {}},
        {L" \t\n ", {}},
        {L"-Xmx256m", {L"-Xmx256m"}},
        {L"  -Xmx256m \t-Xss2m\n-ea  ", {L"-Xmx256m", L"-Xss2m", L"-ea"}},
        {L"a\rb", {L"a\rb"}},  // carriage return is no blank
        // Quotes keep blanks; quoted and unquoted parts that touch form one word.
        {L"-Xmx256m \"-Dtitle=My App\"", {L"-Xmx256m", L"-Dtitle=My App"}},
        {L"-Dtitle=\"My App\"", {L"-Dtitle=My App"}},
        {L"-Dx='a b'\"c d\"e", {L"-Dx=a bc de"}},
        {L"'a\nb'", {L"a\nb"}},
        // Empty quotes are an empty word, also in the middle and at the end.
        {L"\"\"", {L""}},
        {L"''", {L""}},
        {L"-cp \"\" Main", {L"-cp", L"", L"Main"}},
        {L"a ''", {L"a", L""}},
        {L"a''b", {L"ab"}},
        // Single quotes are literal throughout, backslash included.
        {L"'a\\b' '\\'", {L"a\\b", L"\\"}},
        {L"'$HOME `x` \"q\"'", {L"$HOME `x` \"q\""}},
        // In double quotes a backslash escapes only $ ` " \ and line feed.
        {L"\"a\\\"b\"", {L"a\"b"}},
        {L"\"\\$x \\` \\\\ \\a\"", {L"$x ` \\ \\a"}},
        {L"\"x\\\ny\"", {L"xy"}},
        {L"\"it's\"", {L"it's"}},
        // Outside quotes a backslash escapes any character, a blank or quote included.
        {L"a\\ b c", {L"a b", L"c"}},
        {L"\\\"a\\'", {L"\"a'"}},
        {L"\\\\", {L"\\"}},
        {L"a\\\nb", {L"ab"}},
        {L"a \\\n b", {L"a", L"b"}},
        {L"a\\", {L"a\\"}},
        {L"\\", {L"\\"}},
        // Nothing is expanded.
        {L"$HOME ${X} `id` $(id) *.jar ~ #no-comment",
         {L"$HOME", L"${X}", L"`id`", L"$(id)", L"*.jar", L"~", L"#no-comment"}},
        // Other characters pass unchanged.
        {L"-Dapp.title=Gr\u00fc\u00dfe \"\u0141\u00f3d\u017a \U0001F600\"",
         {L"-Dapp.title=Gr\u00fc\u00dfe", L"\u0141\u00f3d\u017a \U0001F600"}},
    };
    for (const auto& c : cases) {
        const ShellWords got = splitShellWords(c.text);
        EXPECT_EQ(got.status, ShellWords::Status::complete) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(got.words, c.words) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(ShellWords, AnOpenQuoteGivesNoWords) {
    const wchar_t* texts[] = {
        L"'",        L"\"",          L"-Xmx1g \"-Dtitle=My App",   L"-Dx='a b",
        L"\"a\\\"",  L"'a'\"b",      L"\\'' a",                    L"\"a\\\n",
    };
    for (const wchar_t* text : texts) {
        const ShellWords got = splitShellWords(text);
        EXPECT_EQ(got.status, ShellWords::Status::unterminatedQuote) << testing::PrintToString(std::wstring(text));
        EXPECT_TRUE(got.words.empty()) << testing::PrintToString(std::wstring(text));
    }
}
