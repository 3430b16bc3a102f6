#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "check/EntryWarnings.h"
#include "check/KeySuggestion.h"
#include "common/Failure.h"
#include "settings/Properties.h"
#include "settings/PropertyKeys.h"

namespace {

TEST(CheckKeySuggestion, EditDistanceCountsAdjacentSwapsAsOneEdit) {
    struct Case {
        std::wstring a, b;
        std::size_t distance;
    } cases[] = {
        {L"", L"", 0},
        {L"abc", L"", 3},
        {L"", L"abc", 3},
        {L"same", L"same", 0},
        {L"kitten", L"sitting", 3},
        {L"ab", L"ba", 1},
        {L"tovir.mian.class", L"tovir.main.class", 1},
        {L"tovir.main.clas", L"tovir.main.class", 1},
        {L"tovir.mainn.class", L"tovir.main.class", 1},
        // A swap across an inserted character: 2 here, 3 when no text may be edited twice.
        {L"CA", L"ABC", 2},
        {L"\u00e9t\u00e9", L"\u00e9\u00e9t", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a.size() << " " << c.b.size();
        EXPECT_EQ(editDistance(c.b, c.a), c.distance);
    }
}

TEST(CheckKeySuggestion, MisspeltKeysGetTheNearestLauncherKey) {
    struct Case {
        std::wstring name;
        std::wstring suggestion;
    } cases[] = {
        {L"tovir.mian.class", L"tovir.main.class"},
        {L"tovir.main.clas", L"tovir.main.class"},
        {L"Tovir.Main.Class", L"tovir.main.class"},
        {L"TOVIR.MAIN.CLASS", L"tovir.main.class"},
        {L"tovir.classpath.jar.dir", L"tovir.classpath.jars.dir"},
        {L"tovir.classpath.jars.dirs", L"tovir.classpath.jars.dir"},
        {L"tovir.debug.fiel", L"tovir.debug.file"},
        {L"tovir.splsah", L"tovir.splash"},
        {L"tovir.jvm.pth", L"tovir.jvm.path"},
        {L"tovir.memory.mxa.total.percent", L"tovir.memory.max.total.percent"},
        {L"tovir.memory.init.uper.limit", L"tovir.memory.init.upper.limit"},
        {L"tovir.error.show.details", L"tovir.error.show.detail"},
        // Real keys, names without the prefix and fragments get nothing.
        {L"tovir.main.class", L""},
        {L"tovir.splash", L""},
        {L"main.class", L""},
        {L"java.main.class", L""},
        {L"tovi.main.class", L""},
        {L"tovir", L""},
        {L"tovir.", L""},
        {L"tovir.x", L""},
        {L"tovir.spl", L""},
        {L"tovir.main", L""},
        {L"tovir.no.such.key", L""},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(suggestKey(c.name), c.suggestion) << c.name.size();
}

TEST(CheckKeySuggestion, CutOffGrowsWithTheKeyAndTiesGoToTheFirstKey) {
    const std::vector<std::wstring> keys = {L"tovir.abcdef", L"tovir.abcdefghijkl", L"tovir.abcdefghijkm"};
    struct Case {
        std::wstring name;
        std::wstring suggestion;
    } cases[] = {
        {L"tovir.abXYef", L"tovir.abcdef"},              // two edits of six characters
        {L"tovir.aXYZef", L""},                          // three are too many for six
        {L"tovir.abcdefghiXYZ", L"tovir.abcdefghijkl"},  // three of twelve: within
        {L"tovir.abcdefghijkX", L"tovir.abcdefghijkl"},  // one edit from both: the first
        {L"tovir.abcdefghWXYZ", L""},                    // never more than three
    };
    for (const Case& c : cases) EXPECT_EQ(nearestKey(c.name, keys), c.suggestion) << c.name.size();
}

class CheckKeyNames : public ::testing::Test {
protected:
    void TearDown() override { resetFailureState(); }
};

TEST_F(CheckKeyNames, EveryNameIsAKeyOfTheTableAndNamedOnce) {
    const std::vector<std::wstring> names = propertyKeyNames();
    EXPECT_EQ(std::set<std::wstring>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names.front(), L"tovir.main.class");
    for (const std::wstring& name : names) {
        // A key either takes the value or refuses it; a name that is no key does neither.
        Properties properties;
        bool dispatched = false;
        try {
            dispatched = applyPropertyKey(properties, 1, name, L"");
        } catch (const FailureMessage&) {
            dispatched = true;
        }
        EXPECT_TRUE(dispatched) << name.size();
    }
}

TEST(CheckEntryWarnings, IgnoredEntriesAreUnknownKeysOrIgnoredLines) {
    struct Case {
        std::wstring name, value;
        WarningKind kind;
        std::wstring message;
        std::vector<std::wstring> instead;
    } cases[] = {
        {L"tovir.mian.class", L"com.example.Main", WarningKind::unknownKey,
         L"tovir.mian.class is not a key; did you mean tovir.main.class?", {L"tovir.main.class=com.example.Main"}},
        {L"Tovir.splash", L"logo.png", WarningKind::unknownKey,
         L"Tovir.splash is not a key; did you mean tovir.splash?", {L"tovir.splash=logo.png"}},
        {L"tovir.no.such.key", L"1", WarningKind::unknownKey, L"tovir.no.such.key is not a key and is ignored", {}},
        {L"TOVIRX", L"1", WarningKind::unknownKey, L"TOVIRX is not a key and is ignored", {}},
        {L"foo", L"bar", WarningKind::ignoredLine, L"neither a key nor a JVM option (a line starting with -): ignored",
         {}},
    };
    for (const Case& c : cases) {
        const EntryWarning warning = ignoredEntryWarning(c.name, c.value);
        EXPECT_EQ(warning.kind, c.kind);
        EXPECT_EQ(warning.message, c.message);
        EXPECT_EQ(warning.instead, c.instead);
    }
}

}  // namespace
