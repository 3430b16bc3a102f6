#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "TempDir.h"
#include "config/PropertiesFile.h"
#include "config/PropertyValueVariables.h"
#include "startup/Startup.h"
#include "jvmselect/JVMCandidate.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

using Strings = std::vector<std::wstring>;

// Reads the text as a file and applies it around a stand-in selection that chooses a
// JVM whose home is chosenHome.
class Passes : public ::testing::Test {
protected:
    void SetUp() override {
        properties.setFullPathAndNameOfExe(nativePath(L"/App/bin/run.exe"));
        chosen.setJavaHomePath(nativePath(L"/Java/jre6"));
    }
    void TearDown() override {
        for (const char* name : {"TOVIR_PT_MINV", "TOVIR_PT_OPTS", "TOVIR_PT_LATE", "TOVIR_PT_KEY"})
            setEnvironment(name, nullptr);
    }

    void load(const std::string& text) {
        PropertiesFile::EntryList entries = readEntriesOf(text);
        PropertiesFile file(properties);
        file.applyPassesBeforeSelection(entries);
        seenBySelection = properties;
        file.applyPassesAfterSelection(entries, chosen.getJavaHomePath());
    }

    Properties properties;
    Properties seenBySelection;
    JVMCandidate chosen;
};

TEST_F(Passes, AnEntryWithVariablesWinsWhateverItsLine) {
    setEnvironment("TOVIR_PT_MINV", "1.7");
    for (const char* text : {"tovir.min.java.version=1.5\ntovir.min.java.version=${env.TOVIR_PT_MINV}\n",
                             "tovir.min.java.version=${env.TOVIR_PT_MINV}\ntovir.min.java.version=1.5\n"}) {
        properties = Properties();
        load(text);
        EXPECT_EQ(properties.getMinJavaVersion(), L"1.7") << text;
    }
}

TEST_F(Passes, OptionsCollectInPassOrderThenFileOrder) {
    load("-Dlate=${FOUND_JAVA_HOME}\n"
         "-Dapp.home=${SELF_HOME}\n"
         "-Xss2m\n"
         "tovir.sysprop.process.id=${env.TOVIR_PT_NOT_SET}yes\n"
         "-Xmx1m\n"
         "foo=bar\n");
    const Strings& options = properties.getJavaSystemProperties();
    ASSERT_EQ(options.size(), 5u);
    EXPECT_EQ(options[0].rfind(L"-Dprocess.id=", 0), 0u);  // a launcher key with early variables: pass 2
    EXPECT_EQ(Strings(options.begin() + 1, options.end()),
              (Strings{L"-Xss2m", L"-Xmx1m", L"-Dapp.home=" + nativePath(L"/App"),
                       L"-Dlate=" + nativePath(L"/Java/jre6")}));
}

TEST_F(Passes, FoundJavaHomeEntriesComeAfterTheSelectionAndDoNotSteerIt) {
    TempDir dir;
    const std::wstring configured = dir.folder(L"configured");
    chosen.setJavaHomePath(dir.folder(L"chosen"));
    load("tovir.java.home.path=${FOUND_JAVA_HOME}\n"
         "tovir.java.home.path=" + std::string(configured.begin(), configured.end()) + "\n");
    EXPECT_EQ(seenBySelection.getCustomJavaHomePath(), configured);
    EXPECT_EQ(properties.getCustomJavaHomePath(), chosen.getJavaHomePath());
}

TEST_F(Passes, AnEnvironmentLineBecomesAnOptionOnlyWhenItBeginsWithADash) {
    struct Case {
        const char* value;
        Strings options;
    } cases[] = {
        {"-Dfrom.env=1", {L"-Dfrom.env=1"}},
        {"  -Dblank.first=1", {}},
        {"from.env=1", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        setEnvironment("TOVIR_PT_OPTS", c.value);
        properties = Properties();
        load("${env.TOVIR_PT_OPTS}\n");
        EXPECT_EQ(properties.getJavaSystemProperties(), c.options) << (c.value ? c.value : "(unset)");
    }
}

TEST_F(Passes, AKeyNamedByAVariableIsAppliedWithTheOtherEntriesButStillSetsTheKey) {
    setEnvironment("TOVIR_PT_KEY", "tovir.main.class");
    load("${env.TOVIR_PT_KEY}=from.Env\ntovir.main.class=from.File\n");
    EXPECT_EQ(properties.getMainClass(), L"from.Env");
}

TEST_F(Passes, EachEntryIsAppliedOnceEvenWhenItsValueBringsALateReference) {
    setEnvironment("TOVIR_PT_LATE", "-Dvia.env=${FOUND_JAVA_HOME}");
    load("${env.TOVIR_PT_LATE}\n");
    EXPECT_EQ(properties.getJavaSystemProperties(), (Strings{L"-Dvia.env=${FOUND_JAVA_HOME}"}));
}

TEST_F(Passes, MainArgumentsKeepLineOrderAcrossPasses) {
    properties.setCommandLineArgumentCount(1);
    properties.setCommandLineArgument(L"cli", 0);
    load("tovir.main.argument=${FOUND_JAVA_HOME}\n\ntovir.main.argument=${SELF_HOME}\ntovir.main.argument=plain\n");
    EXPECT_EQ(properties.getCommandLineArguments(),
              (Strings{L"cli", L"", nativePath(L"/Java/jre6"), L"", nativePath(L"/App"), L"plain"}));
}

TEST_F(Passes, AnEmptyFileChangesNothing) {
    const std::wstring before = properties.toString();
    load("");
    EXPECT_EQ(properties.toString(), before);
}

// The whole load, with a configured jvm library so that the selection needs no JVM
// installed on this machine.
TEST(PassesLoad, LoadReadsTheFileBesideTheExecutableAndRecordsTheChoice) {
    TempDir dir;
    const std::wstring jvm = dir.file(L"jvm/libjvm");
    const std::string jvmNarrow(jvm.begin(), jvm.end());
    dir.file(L"bin/app.lap", "# app\r\ntovir.jvm.path=" + jvmNarrow + "\r\n-Dx=${SELF_HOME}\r\n");
    Properties properties;
    properties.setFullPathAndNameOfExe(dir.at(L"bin/app.exe"));
    loadConfiguration(properties);
    ASSERT_NE(properties.getChosenJvm(), nullptr);
    std::wstring lowered = jvm;
    platform::normalizeCustomJvmPathCase(lowered);
    EXPECT_EQ(properties.getChosenJvm()->getJvmPath(), lowered);
    const std::wstring home = dir.path();
    EXPECT_EQ(properties.getJavaSystemProperties(), (Strings{L"-Dx=" + home}));
}

}  // namespace

namespace {

TEST(PassesOutcome, EachEntrySaysWhatItDidAndWhichReferencesGaveNothing) {
    setEnvironment("TOVIR_PT_UNSET", nullptr);
    Properties properties;
    properties.setFullPathAndNameOfExe(nativePath(L"/App/bin/run.exe"));
    PropertiesFile::EntryList entries = readEntriesOf(
        "-Dx=1\ntovir.main.class = a.B\ntovir.mian.class=a.B\nplain words\n-Dh=${env.TOVIR_PT_UNSET}${NO_SUCH}\n"
        "tovir.main.argument=${FOUND_JAVA_HOME}\n");
    PropertiesFile file(properties);
    file.applyPassesBeforeSelection(entries);
    file.applyPassesAfterSelection(entries, L"");
    using Effect = PropertiesFile::Effect;
    using Pass = PropertiesFile::Pass;
    struct Expected {
        Pass pass;
        Effect effect;
        std::wstring name, value;
        Strings emptyReferences;
    } expected[] = {
        {Pass::other, Effect::addsOption, L"-Dx", L"1", {}},
        {Pass::custom, Effect::setsKey, L"tovir.main.class", L"a.B", {}},
        {Pass::custom, Effect::nothing, L"tovir.mian.class", L"a.B", {}},
        {Pass::other, Effect::nothing, L"plain words", L"plain words", {}},
        {Pass::otherWithVariables, Effect::addsOption, L"-Dh", L"", {L"env.TOVIR_PT_UNSET", L"NO_SUCH"}},
        {Pass::customWithLateVariables, Effect::setsKey, L"tovir.main.argument", L"", {L"FOUND_JAVA_HOME"}},
    };
    ASSERT_EQ(file.outcomes().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const PropertiesFile::Outcome& got = file.outcomes()[i];
        EXPECT_EQ(file.entryPasses()[i], expected[i].pass) << i;
        EXPECT_EQ(got.effect, expected[i].effect) << i;
        EXPECT_EQ(got.name, expected[i].name) << i;
        EXPECT_EQ(got.value, expected[i].value) << i;
        EXPECT_EQ(got.emptyReferences, expected[i].emptyReferences) << i;
        EXPECT_TRUE(got.applied) << i;
    }
}

TEST(PassesOutcome, AFailedLoadLeavesTheFailingEntryAndLaterPassesUnapplied) {
    Properties properties;
    properties.setFullPathAndNameOfExe(nativePath(L"/App/bin/run.exe"));
    PropertiesFile::EntryList entries =
        readEntriesOf("-Dx=1\ntovir.main.class=a.B\ntovir.working.dir=${NO_SUCH}\ntovir.error.show.detail=${NO_SUCH}\n");
    PropertiesFile file(properties);
    EXPECT_ANY_THROW(file.applyPassesBeforeSelection(entries));
    // The key without variables came first; the option's pass and the last line's turn
    // came after the failure.
    std::vector<bool> applied;
    for (const PropertiesFile::Outcome& outcome : file.outcomes()) applied.push_back(outcome.applied);
    EXPECT_EQ(applied, (std::vector<bool>{false, true, false, false}));
}

}  // namespace
