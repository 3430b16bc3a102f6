#include <gtest/gtest.h>

#include "common/Text.h"

TEST(Text, TrimRemovesSpaceTabAndLineFeedButNotCarriageReturn) {
    struct Case {
        std::wstring in, out;
    } cases[] = {
        {L"", L""},          {L"   ", L""},          {L" \t\n", L""},       {L"  a b  ", L"a b"},
        {L"\ta\n", L"a"},    {L"a\r", L"a\r"},       {L"\r a", L"\r a"},    {L"y  ", L"y"},
    };
    for (auto& c : cases) {
        std::wstring text = c.in;
        EXPECT_EQ(trim(text), c.out) << "input: [" << std::string(c.in.begin(), c.in.end()) << "]";
    }
}

TEST(Text, ParseBooleanLooksOnlyAtTheFirstCharacter) {
    struct Case {
        std::wstring in;
        bool out;
    } cases[] = {
        {L"true", true},  {L"Yes", true},   {L"t", true},     {L"yellow", true}, {L"  Y", true},
        {L"1", false},    {L"on", false},   {L"false", false}, {L"", false},     {L"  ", false},
        {L"no", false},   {L"\rtrue", false},
    };
    for (auto& c : cases) EXPECT_EQ(parseBoolean(c.in), c.out) << std::string(c.in.begin(), c.in.end());
}
