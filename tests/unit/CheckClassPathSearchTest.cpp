#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "ZipBytes.h"
#include "check/ClassPathSearch.h"
#include "platform/Files.h"
#include "platform/Process.h"

namespace {

struct Searched {
    std::wstring element;
    ElementKind kind;
    bool holdsClass;
};

void expectSearched(const ClassLookup& lookup, const std::vector<Searched>& expected) {
    ASSERT_EQ(lookup.searched.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lookup.searched[i].element, expected[i].element);
        EXPECT_EQ(lookup.searched[i].kind, expected[i].kind);
        EXPECT_EQ(lookup.searched[i].holdsClass, expected[i].holdsClass);
    }
}

class CheckClassPathSearch : public ::testing::Test {
protected:
    void SetUp() override {
        appJar = dir.file(L"lib/app.jar", zipBytes({"META-INF/MANIFEST.MF", "com/example/Main.class"}));
        otherJar = dir.file(L"lib/other.jar", zipBytes({"com/example/Other.class", "com/example/"}));
        unicodeJar = dir.file(L"lib/unicode.jar", zipBytes({"caf\xc3\xa9/\xc3\x84pfel.class"}));
        notAJar = dir.file(L"lib/broken.jar", "not a zip at all");
        classes = dir.folder(L"classes");
        dir.file(L"classes/com/example/Tool.class", "\xCA\xFE\xBA\xBE");
        dir.folder(L"classes/com/example/Folder.class");
        missing = dir.at(L"missing.jar");
    }

    TempDir dir;
    std::wstring appJar, otherJar, unicodeJar, notAJar, classes, missing;
};

TEST_F(CheckClassPathSearch, ElementsAreSearchedInOrderUpToTheFirstThatHoldsTheClass) {
    const std::vector<std::wstring> classPath = {missing, notAJar, otherJar, classes, appJar, unicodeJar};
    const Searched missingRow{missing, ElementKind::missing, false};
    const Searched brokenRow{notAJar, ElementKind::unreadable, false};
    const Searched otherRow{otherJar, ElementKind::jar, false};
    const Searched classesRow{classes, ElementKind::folder, false};
    const Searched appRow{appJar, ElementKind::jar, false};
    const Searched unicodeRow{unicodeJar, ElementKind::jar, false};
    auto holding = [](Searched row) {
        row.holdsClass = true;
        return row;
    };
    struct Case {
        std::wstring className;
        std::vector<Searched> searched;
    } cases[] = {
        {L"com.example.Main", {missingRow, brokenRow, otherRow, classesRow, holding(appRow)}},
        {L"com/example/Main", {missingRow, brokenRow, otherRow, classesRow, holding(appRow)}},
        {L"com.example.Other", {missingRow, brokenRow, holding(otherRow)}},
        {L"com.example.Tool", {missingRow, brokenRow, otherRow, holding(classesRow)}},
        {L"caf\u00e9.\u00c4pfel", {missingRow, brokenRow, otherRow, classesRow, appRow, holding(unicodeRow)}},
        // A folder named like a class file, and a jar's folder entry, are no classes.
        {L"com.example.Folder", {missingRow, brokenRow, otherRow, classesRow, appRow, unicodeRow}},
        {L"com.example", {missingRow, brokenRow, otherRow, classesRow, appRow, unicodeRow}},
        {L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className.size());
        const ClassLookup lookup = findClass(classPath, c.className);
        EXPECT_EQ(lookup.className, c.className);
        expectSearched(lookup, c.searched);
        EXPECT_EQ(lookup.found(), !c.searched.empty() && c.searched.back().holdsClass);
    }
}

TEST_F(CheckClassPathSearch, EmptyElementIsTheCurrentFolder) {
    const std::wstring previous = platform::currentDirectory();
    ASSERT_TRUE(platform::changeDirectory(classes));
    const ClassLookup lookup = findClass(splitClassPath(platform::listSeparator + appJar), L"com.example.Tool");
    platform::changeDirectory(previous);
    expectSearched(lookup, {{L"", ElementKind::folder, true}});
}

TEST(CheckClassPathSplit, SplitsAtTheListSeparatorKeepingEmptyElements) {
    const std::wstring sep(1, platform::listSeparator);
    struct Case {
        std::wstring value;
        std::vector<std::wstring> elements;
    } cases[] = {
        {L"", {L""}},
        {L"a.jar", {L"a.jar"}},
        {L"a.jar" + sep + L"classes", {L"a.jar", L"classes"}},
        {sep + L"a.jar", {L"", L"a.jar"}},
        {L"a.jar" + sep, {L"a.jar", L""}},
        {L"a.jar" + sep + sep + L"b.jar", {L"a.jar", L"", L"b.jar"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitClassPath(c.value), c.elements);
}

}  // namespace
