#include <gtest/gtest.h>

#include "jvmselect/JavaVersion.h"
#include "platform/platform.h"

namespace {

std::string narrow(const std::wstring& text) {
    return platform::toNarrow(text);
}

int sign(int order) {
    return (order > 0) - (order < 0);
}

}  // namespace

TEST(JavaVersion, ReadAsRuntimeVersionReadsIt) {
    struct Case {
        std::wstring text;
        std::vector<std::wstring> numbers;
        std::wstring preRelease, build;
    } cases[] = {
        {L"17.0.15+6-Debian-1deb12u1", {L"17", L"0", L"15"}, L"", L"6"},
        {L"25-ea+3", {L"25"}, L"ea", L"3"},
        {L"25-ea", {L"25"}, L"ea", L""},
        {L"21.0.2+13-LTS", {L"21", L"0", L"2"}, L"", L"13"},
        {L"1.8.0_392-b08", {L"1", L"8", L"0", L"392"}, L"", L"8"},
        {L"1.8.0-ea-b05", {L"1", L"8", L"0"}, L"ea", L"5"},
        {L"1.6.0_021", {L"1", L"6", L"0", L"21"}, L"", L""},
        {L"9-internal+0-adhoc.me.jdk", {L"9"}, L"internal", L"0"},
        {L"17+-opt", {L"17"}, L"", L""},
        {L"jdk-17", {}, L"", L""},
        {L"", {}, L"", L""},
    };
    for (const Case& c : cases) {
        const JavaVersion version = JavaVersion::parse(c.text);
        EXPECT_EQ(version.numbers, c.numbers) << narrow(c.text);
        EXPECT_EQ(version.preRelease, c.preRelease) << narrow(c.text);
        EXPECT_EQ(version.build, c.build) << narrow(c.text);
    }
}

TEST(JavaVersion, OrderedAsJavaOrdersThem) {
    const std::wstring long40(40, L'9');
    // a, b, and how a compares with b.
    struct Case {
        std::wstring a, b;
        int order;
    } cases[] = {
        // Pre-releases below their release, and below every later release.
        {L"9-ea", L"21.0.2", -1},
        {L"21.0.2", L"25-ea", -1},
        {L"25-ea", L"25.0.1", -1},
        {L"21-ea", L"21", -1},
        {L"25-ea", L"25.999", -1},
        {L"25-ea", L"25", -1},
        {L"25-ea+3", L"25-ea+30", -1},
        // Runtime.Version: a numeric pre-release below a word, words as text.
        {L"25-1", L"25-ea", -1},
        {L"25-2", L"25-10", -1},
        {L"25-beta", L"25-ea", -1},
        // Numbers as numbers, however many and however long.
        {L"17.0.9+7", L"17.0.10", -1},
        {L"17.0.9", L"17.0.10", -1},
        {L"25.0.1.0.1", L"25.0.1.1", -1},
        {L"1.8.0_392", L"9", -1},
        {L"8", L"1.8.0_392", 1},
        {L"1.6.0_21", L"1.6.0_1001", -1},
        {L"1.9", long40, -1},
        {long40 + L".1", long40 + L".2", -1},
        // Equal: missing numbers are 0, separators alike, a build known on one side only.
        {L"1.8.0_392-b08", L"1.8.0_392", 0},
        {L"17", L"17.0.0", 0},
        {L"1.6.0_21", L"1.6.0.21", 0},
        {L"17.0.9+7", L"17.0.9", 0},
        {L"17.0.15+6-Debian", L"17.0.15+6-LTS", 0},
        // Builds last, when both are known.
        {L"17.0.9+7", L"17.0.9+8", -1},
        {L"1.8.0_392-b08", L"1.8.0_392-b09", -1},
        // Text that is no version below every version.
        {L"", L"1.1", -1},
        {L"jdk", L"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(compareJavaVersions(c.a, c.b)), c.order) << narrow(c.a) << " vs " << narrow(c.b);
        EXPECT_EQ(sign(compareJavaVersions(c.b, c.a)), -c.order) << narrow(c.b) << " vs " << narrow(c.a);
    }
}
