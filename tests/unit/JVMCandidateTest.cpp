/*
 * Unit tests for JVMCandidate. They cover how a version string becomes padded comparable text, and
 * how bundle and JVM-type settings append rank suffixes and set acceptability. They also check
 * ranking between candidates, the field dump and copies, derivation of the JRE and VM library
 * paths, and the messages shown for bad settings or wrong call order. Candidates are built by a
 * local helper that sets the version fields without applying any rank, so each test chooses which
 * adjustments to apply.
 */
#include <gtest/gtest.h>

#include "JvmTestHomes.h"
#include "jvmselect/JVMCandidate.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

// Converts wide test inputs so gtest failure messages can print them.
std::string narrow(const std::wstring& text) {
    return platform::toNarrow(text);
}

// Sets bundle, bin JVM dir and version, and stores the unranked comparable text derived from the
// version. No rank suffix is appended and acceptability keeps its default.
JVMCandidate candidate(const std::wstring& bundle, const std::wstring& type, const std::wstring& version) {
    JVMCandidate c;
    c.setJavaBundle(bundle);
    c.setBinJvmDir(type);
    c.setVersion(version);
    c.setComparableVersion(JVMCandidate::comparableVersionFromRegular(version));
    return c;
}

}  // namespace

// The version splits on '.' and '_' into at most four components, each left-padded with '0' to
// three characters and followed by a dot. For example "1.8.0_202" gives 1, 8, 0, 202, which
// becomes "001.008.000.202.". Components past the fourth are dropped, missing ones become "000",
// and longer or non-digit ones such as "1001" or "0-ea" are kept as written.
TEST(JVMCandidate, ComparableVersionPadsFourComponents) {
    const std::wstring long48(48, L'7');
    const std::wstring long60(60, L'9');
    struct Case {
        std::wstring version, comparable;
    } cases[] = {
        {L"1.6.0_21", L"001.006.000.021."},
        {L"1.6", L"001.006.000.000."},
        {L"1.7.0", L"001.007.000.000."},
        {L"1.8.0_202", L"001.008.000.202."},
        {L"10.0.1", L"010.000.001.000."},
        {L"1_6", L"001.006.000.000."},
        {L"1.6.0_21.3", L"001.006.000.021."},
        {L"1.6.0_1001", L"001.006.000.1001."},
        // Runs of separators are one separator; none at the ends make a component.
        {L"._1..6__", L"001.006.000.000."},
        {L"1.6.0-ea", L"001.006.0-ea.000."},
        {L"b", L"00b.000.000.000."},
        // No component at all: every component is the missing 0.
        {L"", L"000.000.000.000."},
        {L"._.", L"000.000.000.000."},
        // No length limit: long components are written whole.
        {L"1." + long48, L"001." + long48 + L".000.000."},
        {long60 + L".1", long60 + L".001.000.000."},
        {L"1.2.3.4." + std::wstring(200, L'5'), L"001.002.003.004."},
    };
    // The streamed input names the failing case, since all cases share one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(JVMCandidate::comparableVersionFromRegular(c.version), c.comparable) << narrow(c.version);
}

// Because '.' and '_' both separate components, they yield identical text.
TEST(JVMCandidate, VersionsDifferingOnlyInSeparatorsCompareEqual) {
    EXPECT_EQ(JVMCandidate::comparableVersionFromRegular(L"1.6.0_21"),
              JVMCandidate::comparableVersionFromRegular(L"1.6.0.21"));
}

// All three candidates use default settings, so "jre" and "client" earn rank 2 and "sdk" and
// "server" rank 1. "same" matches "older" in version but has a lower bundle rank.
TEST(JVMCandidate, RanksByVersionThenByTheRanksAppended) {
    JVMCandidate older = candidate(L"jre", L"client", L"21.0.2");
    JVMCandidate newer = candidate(L"sdk", L"server", L"25-ea");
    JVMCandidate same = candidate(L"sdk", L"client", L"21.0.2");
    for (JVMCandidate* c : {&older, &newer, &same}) {
        c->adjustComparableVersionForJavaBundle(L"");
        c->adjustComparableVersionForBinJvmDir(L"");
    }
    // The version decides, whatever the ranks; between equal versions the ranks do.
    EXPECT_TRUE(older.ranksBelow(newer));
    EXPECT_FALSE(newer.ranksBelow(older));
    // "same" ends in B1.D2. and "older" in B2.D2., so only the bundle rank separates them.
    EXPECT_TRUE(same.ranksBelow(older));
    // Ranking is strict, so a candidate never ranks below itself.
    EXPECT_FALSE(older.ranksBelow(older));
    // What the debug record shows stays the comparable text, ranks and all.
    EXPECT_EQ(newer.getComparableVersion(), L"25-ea.000.000.000.B1.D1.");
}

// Suffix B3 means a required bundle is met, B2 a preferred or default match, B1 the other bundle,
// and B0 an unmet requirement. Only B0 clears acceptability, and an empty setting acts like
// prefer_jre.
TEST(JVMCandidate, BundleRanks) {
    struct Case {
        const wchar_t *bundle, *desired, *suffix;
        bool acceptable;
    } cases[] = {
        {L"jre", L"require_jre", L"B3.", true}, {L"sdk", L"require_jre", L"B0.", false},
        {L"jre", L"prefer_jre", L"B2.", true},  {L"sdk", L"prefer_jre", L"B1.", true},
        {L"jre", L"", L"B2.", true},            {L"sdk", L"", L"B1.", true},
        {L"jre", L"prefer_sdk", L"B1.", true},  {L"sdk", L"prefer_sdk", L"B2.", true},
        {L"jre", L"require_sdk", L"B0.", false}, {L"sdk", L"require_sdk", L"B3.", true},
    };
    for (const Case& c : cases) {
        JVMCandidate jvm = candidate(c.bundle, L"", L"1.6");
        // Only the bundle suffix is appended here, since the type is empty and no type adjustment
        // is made.
        jvm.adjustComparableVersionForJavaBundle(c.desired);
        EXPECT_EQ(jvm.getComparableVersion(), L"001.006.000.000." + std::wstring(c.suffix))
            << narrow(c.bundle) << " / " << narrow(c.desired);
        EXPECT_EQ(jvm.isAcceptable(), c.acceptable) << narrow(c.bundle) << " / " << narrow(c.desired);
    }
}

// Mirrors the bundle table with a D prefix, where an empty setting behaves like prefer_client.
TEST(JVMCandidate, JvmTypeRanks) {
    struct Case {
        const wchar_t *type, *desired, *suffix;
        bool acceptable;
    } cases[] = {
        {L"client", L"require_client", L"D3.", true}, {L"server", L"require_client", L"D0.", false},
        {L"client", L"prefer_client", L"D2.", true},  {L"server", L"prefer_client", L"D1.", true},
        {L"client", L"", L"D2.", true},               {L"server", L"", L"D1.", true},
        {L"client", L"prefer_server", L"D1.", true},  {L"server", L"prefer_server", L"D2.", true},
        {L"client", L"require_server", L"D0.", false}, {L"server", L"require_server", L"D3.", true},
    };
    for (const Case& c : cases) {
        JVMCandidate jvm = candidate(L"", c.type, L"1.6");
        jvm.adjustComparableVersionForBinJvmDir(c.desired);
        EXPECT_EQ(jvm.getComparableVersion(), L"001.006.000.000." + std::wstring(c.suffix))
            << narrow(c.type) << " / " << narrow(c.desired);
        EXPECT_EQ(jvm.isAcceptable(), c.acceptable) << narrow(c.type) << " / " << narrow(c.desired);
    }
}

// The bundle suffix is applied first, so it comes before the type suffix. Applying them in the
// opposite order would reverse their positions in the text.
TEST(JVMCandidate, BothRanksFollowTheVersionInTheOrderApplied) {
    struct Case {
        const wchar_t *bundle, *type, *comparable;
    } cases[] = {
        {L"jre", L"client", L"001.006.000.021.B2.D2."},
        {L"jre", L"server", L"001.006.000.021.B2.D1."},
        {L"sdk", L"client", L"001.006.000.021.B1.D2."},
    };
    for (const Case& c : cases) {
        JVMCandidate jvm = candidate(c.bundle, c.type, L"1.6.0_21");
        jvm.adjustComparableVersionForJavaBundle(L"");
        jvm.adjustComparableVersionForBinJvmDir(L"");
        EXPECT_EQ(jvm.getComparableVersion(), c.comparable);
    }
}

// An unmet require_sdk gives B0 and clears acceptability. A later prefer_server still appends D1,
// and it does not restore acceptability.
TEST(JVMCandidate, AViolatedRequirementStillLetsTheOtherRankAppend) {
    JVMCandidate jvm = candidate(L"jre", L"client", L"1.6.0_21");
    jvm.adjustComparableVersionForJavaBundle(L"require_sdk");
    EXPECT_FALSE(jvm.isAcceptable());
    jvm.adjustComparableVersionForBinJvmDir(L"prefer_server");
    EXPECT_EQ(jvm.getComparableVersion(), L"001.006.000.021.B0.D1.");
    EXPECT_FALSE(jvm.isAcceptable());
}

// Passing "Prefer_SDK" directly fails, as the failure table below shows. Here the setting goes
// through Properties first, so its getter must return the lowered word for the result to be B2.
TEST(JVMCandidate, AMixedCaseBundleSettingRanksAsItsLowerCase) {
    Properties properties;
    properties.setCustomJavaBundle(L"Prefer_JRE");
    JVMCandidate jvm = candidate(L"jre", L"client", L"1.6");
    jvm.adjustComparableVersionForJavaBundle(properties.getCustomJavaBundle());
    EXPECT_EQ(jvm.getComparableVersion(), L"001.006.000.000.B2.");
}

// A new candidate has every text field empty and starts acceptable. The dump lists the fields in a
// fixed order joined by commas.
TEST(JVMCandidate, NewCandidateDump) {
    EXPECT_EQ(JVMCandidate().toString(),
              L"m_jvmPath=,m_javaBundle=,m_binJvmDir=,m_comparableVersion=,m_javaHomePath=,m_version=,m_jrePath=,"
              L"m_acceptable=true");
}

TEST(JVMCandidate, DumpOrderAndCopiesAreIndependent) {
    JVMCandidate original = candidate(L"sdk", L"server", L"1.6");
    original.setJvmPath(L"p");
    original.setJavaHomePath(L"h");
    original.setJrePath(L"r");
    original.setAcceptable(false);
    // The copy is taken before jvmPath changes, so it keeps "p". This shows the copy shares no
    // state with the original.
    JVMCandidate copy = original;
    original.setJvmPath(L"changed");
    EXPECT_EQ(copy.toString(), L"m_jvmPath=p,m_javaBundle=sdk,m_binJvmDir=server,m_comparableVersion=001.006.000.000.,"
                               L"m_javaHomePath=h,m_version=1.6,m_jrePath=r,m_acceptable=false");
}

// The clone keeps the home path, bundle and version. It resets jvm path, JRE path, bin dir and
// comparable text, and it starts acceptable again.
TEST(JVMCandidate, CloneKeepsOnlyHomeBundleAndVersion) {
    JVMCandidate original = candidate(L"sdk", L"client", L"1.6");
    original.setJavaHomePath(L"h");
    original.setJvmPath(L"p");
    original.setJrePath(L"r");
    original.setAcceptable(false);
    EXPECT_EQ(original.cloneHomeBundleAndVersion().toString(),
              L"m_jvmPath=,m_javaBundle=sdk,m_binJvmDir=,m_comparableVersion=,m_javaHomePath=h,m_version=1.6,"
              L"m_jrePath=,m_acceptable=true");
}

TEST(JVMCandidate, JrePathAndVmLibraryPath) {
    struct Case {
        const wchar_t *bundle, *version, *home, *jrePath, *serverLibrary;
    } cases[] = {
#ifdef _WIN32
        {L"jre", L"1.6.0_21", L"C:\\jre", L"C:\\jre\\bin\\", L"C:\\jre\\bin\\server\\jvm.dll"},
        {L"sdk", L"1.6.0_21", L"C:\\jdk", L"C:\\jdk\\jre\\bin\\", L"C:\\jdk\\jre\\bin\\server\\jvm.dll"},
        {L"sdk", L"17.0.2", L"C:\\jdk", L"C:\\jdk\\jre\\bin\\", L"C:\\jdk\\jre\\bin\\server\\jvm.dll"},
#elif defined(__x86_64__)
        {L"jre", L"1.8.0_202", L"/j", L"/j/lib/amd64/", L"/j/lib/amd64/server/libjvm.so"},
        {L"sdk", L"1.8.0_202", L"/j", L"/j/jre/lib/amd64/", L"/j/jre/lib/amd64/server/libjvm.so"},
        {L"jre", L"1.6", L"/j", L"/j/lib/amd64/", L"/j/lib/amd64/server/libjvm.so"},
        {L"jre", L"17.0.2", L"/j", L"/j/lib/", L"/j/lib/server/libjvm.so"},
        {L"sdk", L"17.0.2", L"/j", L"/j/lib/", L"/j/lib/server/libjvm.so"},
        {L"sdk", L"9", L"/j", L"/j/lib/", L"/j/lib/server/libjvm.so"},
        {L"sdk", L"10.0.1", L"/j", L"/j/lib/", L"/j/lib/server/libjvm.so"},
#endif
    };
    for (const Case& c : cases) {
        JVMCandidate jvm;
        jvm.setJavaBundle(c.bundle);
        jvm.setVersion(c.version);
        jvm.setJavaHomePath(c.home);
        EXPECT_EQ(jvm.getJrePath(), c.jrePath) << narrow(c.bundle) << " " << narrow(c.version);
        EXPECT_EQ(jvm.getJvmDllPath(L"server"), c.serverLibrary) << narrow(c.bundle) << " " << narrow(c.version);
    }
}

// The JRE path is computed on first request and stored.
TEST(JVMCandidate, JrePathIsComputedOnce) {
    JVMCandidate jvm;
    jvm.setJavaBundle(L"jre");
    jvm.setVersion(L"1.6");
    jvm.setJavaHomePath(L"first");
    const std::wstring first = jvm.getJrePath();
    jvm.setJavaHomePath(L"second");
    jvm.setJavaBundle(L"sdk");
    // Later changes to the home path and bundle do not alter the stored path.
    EXPECT_EQ(jvm.getJrePath(), first);
    EXPECT_NE(first.find(L"first"), std::wstring::npos);
}

TEST(JVMCandidate, VmLibraryExistsOnlyWhereAFileIsFound) {
    TempDir folder;
    // Creates only the client library file under the home folder, at the place registeredVmLibrary
    // gives for this sdk version.
    folder.file(L"home/" + registeredVmLibrary(L"sdk", L"1.6.0_21", L"client"));
    JVMCandidate jvm;
    jvm.setJavaBundle(L"sdk");
    jvm.setVersion(L"1.6.0_21");
    jvm.setJavaHomePath(folder.at(L"home"));
    EXPECT_TRUE(jvm.jvmDllExists(L"client"));
    // No server file was created, so the check reports that it is absent.
    EXPECT_FALSE(jvm.jvmDllExists(L"server"));
}

// Each action fails in its own way, and its reported text must match shownWithDetail of the
// expected message. The "no bundle" case passes the invalid word "best" yet reports the missing
// bundle, so the bundle check runs before the word is checked.
TEST(JVMCandidateFailure, FailuresShowTheirOwnMessages) {
    struct Case {
        const char* name;
        void (*act)();
        const wchar_t* message;
    } cases[] = {
        {"unknown bundle word", [] { candidate(L"jre", L"client", L"1").adjustComparableVersionForJavaBundle(L"best"); },
         L"Desired Java bundle settings are not correct."},
        {"unlowered bundle word", [] { candidate(L"sdk", L"client", L"1").adjustComparableVersionForJavaBundle(L"Prefer_SDK"); },
         L"Desired Java bundle settings are not correct."},
        {"unknown type word", [] { candidate(L"jre", L"server", L"1").adjustComparableVersionForBinJvmDir(L"fastest"); },
         L"Desired JVM settings are not correct."},
        {"no bundle", [] { candidate(L"", L"client", L"1").adjustComparableVersionForJavaBundle(L"best"); },
         L"Java bundle must be set before adjusting comparable version"},
        {"no type", [] { candidate(L"jre", L"", L"1").adjustComparableVersionForBinJvmDir(L"fastest"); },
         L"Bin Jvm Dir must be set before adjusting the comparable version."},
        {"no bundle for the JRE path",
         [] {
             JVMCandidate jvm;
             jvm.setJavaHomePath(L"/home/java");
             jvm.getJrePath();
         },
         L"Java home path must be determined before the JRE path can be determined."},
    };
    // Stays in scope for the whole loop, so every case is reported under the same setting.
    const FailureDetailShown shown;
    for (const Case& c : cases) EXPECT_EQ(reportedText(c.act), shownWithDetail(c.message)) << c.name;
}
