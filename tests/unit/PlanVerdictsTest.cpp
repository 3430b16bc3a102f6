#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeDisk.h"
#include "TempDir.h"
#include "jvmselect/JVMCandidate.h"
#include "launch/LaunchPlan.h"
#include "launch/LineVerdicts.h"
#include "launch/PlanVerdicts.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

using platform::PathKind;

const std::wstring home = nativePath(L"/fake/jdk");
const std::wstring library = nativePath(L"/fake/jdk/lib/server/libjvm.so");
const std::string aJvmLibrary = std::string("\x7f" "ELF...JNI_CreateJavaVM") + '\0' + "...";

struct Launch {
    JVMCandidate jvm;
    Properties settings;
    Launch(const std::wstring& foundAt = L"tovir.jvm.path") {
        jvm.setJvmPath(library);
        jvm.setJavaHomePath(home);
        jvm.setVersion(L"17.0.9");
        jvm.setFoundAt(foundAt);
        settings.setFullPathAndNameOfExe(nativePath(L"/fake/app/app.exe"));
        settings.setMainClass(L"app.Main");
        settings.setChosenJvm(&jvm);
    }
    LaunchPlan judged(const FakeDisk& disk, const std::wstring& toolOptions = {}) {
        LaunchPlan plan = planLaunch(settings, &jvm, disk);
        judgeLaunch(plan, disk, toolOptions);
        return plan;
    }
};

}  // namespace

TEST(PlanVerdicts, PathsAreObservedOnTheDiskThePlanIsMadeAgainst) {
    FakeDisk disk;
    disk.files[nativePath(L"/fake/app/natives")] = {PathKind::file, {}, {}};
    disk.files[nativePath(L"/fake/app/splash.png")] = {PathKind::folder, {}, {}};
    disk.files[library] = {PathKind::file, aJvmLibrary, {}};
    Launch launch;
    launch.settings.addLibraryPathDir(L"natives");
    launch.settings.setSplashFile(L"splash.png");
    launch.settings.setDebugFile(L"debug.txt");
    const LaunchPlan plan = planLaunch(launch.settings, &launch.jvm, disk);
    struct Seen {
        std::wstring path;
        PathKind found;
        bool fits;
    };
    const std::vector<Seen> expected = {
        {nativePath(L"/fake/app/natives"), PathKind::file, false},
        {nativePath(L"/fake/app/splash.png"), PathKind::folder, false},
        {nativePath(L"/fake/app/debug.txt"), PathKind::none, false},
        {library, PathKind::file, true},
    };
    ASSERT_EQ(plan.observations.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(plan.observations[i].path, expected[i].path) << i;
        EXPECT_EQ(plan.observations[i].found, expected[i].found) << expected[i].path;
        EXPECT_EQ(plan.observations[i].fits(), expected[i].fits) << expected[i].path;
    }
}

// The JVM library's check comes before anything the VM would read: a failing one leaves
// the main class and the options unjudged.
TEST(PlanVerdicts, TheJvmLibrarysCheck) {
    struct Case {
        const char* name;
        FakeDisk::File file;
        bool present;
        std::wstring foundAt;
        bool failsBeforeVm;
        bool namedNoJvmLibrary;
        std::wstring inFailure;
    };
    const std::vector<Case> cases = {
        {"a JVM library", {PathKind::file, aJvmLibrary, {}}, true, L"tovir.jvm.path", false, false, {}},
        {"missing", {}, false, L"tovir.jvm.path", true, false, library},
        {"a folder", {PathKind::folder, {}, {}}, true, L"tovir.jvm.path", true, false, library},
        {"no JNI_CreateJavaVM, named by tovir.jvm.path", {PathKind::file, "\x7f" "ELF java", {}}, true,
         L"tovir.jvm.path", true, true, library},
        // Only a named file is read for its exports: a found JVM's library is taken as one.
        {"no JNI_CreateJavaVM, found by a search", {PathKind::file, "\x7f" "ELF java", {}}, true, L"JAVA_HOME", false,
         false, {}},
        {"another width", {PathKind::file, aJvmLibrary, L"built for another width"}, true, L"tovir.jvm.path", true,
         false, L"built for another width"},
    };
    for (const Case& c : cases) {
        FakeDisk disk;
        if (c.present) disk.files[library] = c.file;
        Launch launch(c.foundAt);
        const LaunchPlan plan = launch.judged(disk);
        ASSERT_TRUE(plan.verdicts) << c.name;
        EXPECT_EQ(plan.verdicts->beforeVm.has_value(), c.failsBeforeVm) << c.name;
        EXPECT_EQ(plan.verdicts->namedNoJvmLibrary, c.namedNoJvmLibrary) << c.name;
        if (plan.verdicts->beforeVm) {
            EXPECT_NE(plan.verdicts->beforeVm->detail.find(c.inFailure), std::wstring::npos)
                << c.name << ": " << platform::toNarrow(plan.verdicts->beforeVm->detail);
            EXPECT_FALSE(plan.verdicts->refusal) << c.name;
        }
    }
}

// Agent files are facts of the disk too; JAVA_TOOL_OPTIONS come first, as the VM reads them.
TEST(PlanVerdicts, OptionRefusalsWithTheirReasons) {
    const std::wstring agent = nativePath(L"/fake/app/agent.jar");
    struct Case {
        const char* name;
        std::wstring option;
        std::wstring toolOptions;
        bool agentPresent;
        std::wstring refused;  // empty: none
        std::wstring reason;
        bool vmEnds;
    };
    const std::vector<Case> cases = {
        {"an agent that is there", L"-javaagent:" + agent, {}, true, {}, {}, false},
        {"an agent that is not", L"-javaagent:" + agent + L"=x", {}, false, L"-javaagent:" + agent + L"=x",
         L"the agent's jar " + agent + L" does not exist", true},
        {"gone in 17", L"-XX:MaxPermSize=256m", {}, true, L"-XX:MaxPermSize=256m", L"no longer known from Java 17 on",
         false},
        {"the tool options first", L"-Xms64m -Xmx1g", L" -XX:+UseConcMarkSweepGC ", true, L"-XX:+UseConcMarkSweepGC",
         L"no longer known from Java 14 on", false},
        {"two on one line", L"-Xms64m -Xmx1g", {}, true, L"-Xms64m -Xmx1g", L"it holds two options: one option per line",
         false},
    };
    for (const Case& c : cases) {
        FakeDisk disk;
        disk.files[library] = {PathKind::file, aJvmLibrary, {}};
        if (c.agentPresent) disk.files[agent] = {};
        Launch launch;
        launch.settings.addJavaSystemProperty(c.option);
        const LaunchPlan plan = launch.judged(disk, c.toolOptions);
        ASSERT_TRUE(plan.verdicts && !plan.verdicts->beforeVm) << c.name;
        const PlanVerdicts& verdicts = *plan.verdicts;
        ASSERT_EQ(verdicts.refusal.has_value(), !c.refused.empty()) << c.name;
        if (!verdicts.refusal) continue;
        EXPECT_EQ(verdicts.refusal->option, c.refused) << c.name;
        EXPECT_EQ(verdicts.refusal->reason, c.reason) << c.name;
        EXPECT_EQ(verdicts.refusal->endsTheProcess, c.vmEnds) << c.name;
        ASSERT_TRUE(verdicts.refusalFailure) << c.name;
        EXPECT_NE(verdicts.refusalFailure->detail.find(L"Cannot create Java VM."), std::wstring::npos) << c.name;
    }
}

// Which lines the launch keeps: the last of a key wins, the user's file after the .lap,
// a JVM path that finds nothing (literally or as a pattern) is ignored and wins nothing.
TEST(LineVerdicts, KeptOverriddenAndReplacedLines) {
    using Effect = ConfiguredLine::Effect;
    FakeDisk disk;
    disk.files[library] = {};
    disk.patternsThatMatch.insert(nativePath(L"/fake/jd?/lib/server/libjvm.so"));
    const std::vector<ConfiguredLine> lines = {
        {false, 1, 2, Effect::setsKey, L"tovir.main.class", L"a.Main"},                                    // 0
        {false, 2, 1, Effect::setsKey, L"tovir.jvm.path", library},                                        // 1
        {false, 3, 1, Effect::setsKey, L"tovir.jvm.path", nativePath(L"/fake/none/libjvm.so")},            // 2
        {false, 4, 1, Effect::setsKey, L"tovir.jvm.path", nativePath(L"/fake/jd?/lib/server/libjvm.so")},  // 3
        {false, 5, 3, Effect::addsOption, {}, L"-Xmx256m"},                                                // 4
        {false, 6, 2, Effect::setsKey, L"tovir.classpath.jars.dir", L"lib"},                               // 5
        {false, 7, 2, Effect::setsKey, L"tovir.classpath.jars.dir", L"more"},                              // 6
        {false, 8, 1, Effect::setsKey, L"tovir.main.class", L"b.Main"},                                    // 7
        {true, 1, 2, Effect::setsKey, L"tovir.main.class", L"c.Main"},                                     // 8
        {true, 2, 3, Effect::addsOption, {}, L"-Xmx1g"},                                                   // 9
        {false, 9, 3, Effect::addsOption, {}, L"-Xms64m"},                                                 // 10
    };
    const std::vector<LineVerdict> verdicts = judgeLines(lines, disk);
    ASSERT_EQ(verdicts.size(), lines.size());
    struct Expected {
        bool keptNothing;
        std::optional<std::size_t> overriddenBy, replacedBy;
    };
    const std::vector<Expected> expected = {
        {false, 8, {}},  // a later pass does not come first: the user's file wins
        {false, 3, {}},  // the pattern finds a library, so line 4 is kept and wins
        {true, {}, {}},  // nothing there: ignored, overrides nothing
        {false, {}, {}},
        {false, {}, 9},  // the user's -Xmx replaces it
        {false, {}, {}},  // jars folders add up
        {false, {}, {}},
        {false, 8, {}},
        {false, {}, {}},
        {false, {}, {}},
        {false, {}, {}},  // no -Xms of the user's
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(verdicts[i].keptNothing, expected[i].keptNothing) << i;
        EXPECT_EQ(verdicts[i].overriddenBy, expected[i].overriddenBy) << i;
        EXPECT_EQ(verdicts[i].replacedBy, expected[i].replacedBy) << i;
    }
}
