/*
 * Tests the JVM selection steps over JVMs registered with JvmRegistration and over custom settings
 * held in Properties. locateJvms lists the registered homes, separateClientAndServerJvms turns
 * each into one candidate per VM library, determineVersions gives each a comparable version
 * followed by bundle and type ranks, and removeUnacceptableJvms applies the version bounds.
 * locateMostAppropriateJvm runs these steps and either returns the best candidate or throws a
 * ReportedFailure. The table helpers turn Jvm rows into registrations and Settings rows into
 * Properties, and describe turns candidates into lines that can be compared. Further tests cover
 * the bound and preference predicates, a custom home or JVM path that bypasses the registry, the
 * failure texts, and the SelectionTrace of rejections.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "JvmTestHomes.h"
#include "jvmselect/JVMSelector.h"
#include "jvmselect/SelectionPredicates.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

// Narrow copy of a wide string, used in gtest failure messages.
std::string narrow(const std::wstring& text) {
    return platform::toNarrow(text);
}

// One registry row: bundle, version, and the VM types whose libraries exist. An empty types list
// registers a home with no VM.
struct Jvm {
    const wchar_t* bundle;
    const wchar_t* version;
    std::vector<std::wstring> types;
};

// The fields are in the order aggregate initialisation fills them, so {L"", L"server"} sets only
// the VM type and {L"", L"", L"1.7"} sets only the minimum. The rest stay empty, and an empty
// value means no setting.
struct Settings {
    const wchar_t* bundle = L"";
    const wchar_t* binJvmDir = L"";
    const wchar_t* min = L"";
    const wchar_t* max = L"";
};

// All four settings are written every time, the empty ones included.
void apply(Properties& properties, const Settings& settings) {
    properties.setCustomJavaBundle(settings.bundle);
    properties.setCustomBinJvmDir(settings.binJvmDir);
    properties.setMinJavaVersion(settings.min);
    properties.setMaxJavaVersion(settings.max);
}

// Homes come back in the table's order, so an index into the Jvm table is also an index into the
// result, as chosenJvm uses it.
std::vector<std::wstring> registerAll(JvmRegistration& registration, const std::vector<Jvm>& jvms) {
    std::vector<std::wstring> homes;
    for (const Jvm& jvm : jvms) homes.push_back(registration.add(jvm.bundle, jvm.version, jvm.types));
    return homes;
}

// One line per candidate: bundle, type, version and comparable version.
std::vector<std::wstring> describe(const std::vector<JVMCandidate>& candidates) {
    // The comparable version stays empty until determineVersions runs, so lines taken before that
    // step end in a space.
    std::vector<std::wstring> lines;
    for (const JVMCandidate& c : candidates)
        lines.push_back(c.getJavaBundle() + L" " + c.getBinJvmDir() + L" " + c.getVersion() + L" " +
                        c.getComparableVersion());
    return lines;
}

const std::vector<std::wstring> both = {L"client", L"server"};
const std::vector<std::wstring> clientOnly = {L"client"};
const std::vector<std::wstring> serverOnly = {L"server"};

// The development kit 1.6.0_21 with both VMs and the runtime 1.6.0_21 with the client VM.
const std::vector<Jvm> sdkBothJreClient = {{L"sdk", L"1.6.0_21", both}, {L"jre", L"1.6.0_21", clientOnly}};

}  // namespace

// After separation, the client candidates stay in registry order and the sdk's server twin follows
// them. determineVersions then pads each number to three digits, so 1.6.0_21 gives
// 001.006.000.021. It also appends the bundle rank B and the type rank D, which by default are B1
// for sdk, B2 for jre, D1 for server and D2 for client.
TEST(JVMSelector, StepsBuildTypedAndRankedCandidatesInListOrder) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const std::vector<std::wstring> homes = registerAll(registration, sdkBothJreClient);
    Properties properties;
    JVMSelector selector(properties);
    std::vector<JVMCandidate> candidates;
    selector.locateJvms(candidates);
    selector.separateClientAndServerJvms(candidates);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].getJavaHomePath(), homes[0]);
    EXPECT_EQ(candidates[1].getJavaHomePath(), homes[1]);
    EXPECT_EQ(candidates[2].getJavaHomePath(), homes[0]);
    // The server twin's path is the one getJvmDllPath builds for the server type, and that file
    // exists.
    EXPECT_EQ(candidates[2].getJvmPath(), candidates[2].getJvmDllPath(L"server"));
    EXPECT_TRUE(platform::pathExists(candidates[2].getJvmPath()));
    selector.determineVersions(candidates);
    const std::vector<std::wstring> expected = {
        L"sdk client 1.6.0_21 001.006.000.021.B1.D2.",
        L"jre client 1.6.0_21 001.006.000.021.B2.D2.",
        L"sdk server 1.6.0_21 001.006.000.021.B1.D1.",
    };
    EXPECT_EQ(describe(candidates), expected);
}

TEST(JVMSelector, ServerTwinsFollowInReverseOrderAndEntriesWithoutAVmAreDropped) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    registerAll(registration, {{L"jre", L"1.5", both}, {L"jre", L"1.6", {}}, {L"jre", L"1.7", both}, {L"jre", L"1.8", serverOnly}});
    Properties properties;
    JVMSelector selector(properties);
    std::vector<JVMCandidate> candidates;
    selector.locateJvms(candidates);
    selector.separateClientAndServerJvms(candidates);
    const std::vector<std::wstring> expected = {
        L"jre client 1.5 ", L"jre client 1.7 ", L"jre server 1.8 ", L"jre server 1.7 ", L"jre server 1.5 ",
    };
    EXPECT_EQ(describe(candidates), expected);
}

// Version comes first in the comparable string, so it decides before any rank, and higher ranks
// win. A required setting gives rank 3 and is placed first, while a preference gives rank 2; for
// example, prefer_server alone gives D2.B1 and require_jre with prefer_server gives B3.D1.
TEST(JVMSelector, ChoosesByVersionThenByTheRankAppliedFirst) {
    struct Scenario {
        const char* name;
        std::vector<Jvm> jvms;
        Settings settings;
        size_t chosenJvm;
        const wchar_t* chosenType;
        const wchar_t* comparable;
    } scenarios[] = {
        {"no settings: the runtime's client VM", sdkBothJreClient, {}, 1, L"client", L"001.006.000.021.B2.D2."},
        {"server required: type rank first", sdkBothJreClient, {L"", L"server"}, 0, L"server",
         L"001.006.000.021.D3.B1."},
        {"prefer_sdk with require_server", sdkBothJreClient, {L"prefer_sdk", L"require_server"}, 0, L"server",
         L"001.006.000.021.D3.B2."},
        {"prefer_sdk alone", sdkBothJreClient, {L"prefer_sdk"}, 0, L"client", L"001.006.000.021.B2.D2."},
        {"prefer_server alone: type rank first", sdkBothJreClient, {L"", L"prefer_server"}, 0, L"server",
         L"001.006.000.021.D2.B1."},
        {"require_jre with prefer_server", sdkBothJreClient, {L"jre", L"prefer_server"}, 1, L"client",
         L"001.006.000.021.B3.D1."},
        {"a higher version wins", {{L"sdk", L"1.6.0_21", both}, {L"jre", L"1.7.0_03", clientOnly}}, {}, 1, L"client",
         L"001.007.000.003.B2.D2."},
        {"a higher version wins over preferences", {{L"sdk", L"1.6.0_21", both}, {L"jre", L"1.7.0_03", clientOnly}},
         {L"prefer_sdk", L"prefer_server"}, 1, L"client", L"001.007.000.003.B1.D1."},
        {"max 1.6 keeps the family entry", {{L"jre", L"1.6", clientOnly}, {L"jre", L"1.6.0_21", clientOnly}},
         {L"", L"", L"", L"1.6"}, 0, L"client", L"001.006.000.000.B2.D2."},
        {"equal min and max",
         {{L"jre", L"1.6", clientOnly}, {L"jre", L"1.6.0_21", clientOnly}, {L"jre", L"1.6.0_22", clientOnly}},
         {L"", L"", L"1.6.0_21", L"1.6.0_21"}, 1, L"client", L"001.006.000.021.B2.D2."},
        {"a tie goes to the earliest", {{L"jre", L"1.6.0.21", clientOnly}, {L"jre", L"1.6.0_21", clientOnly}}, {}, 0,
         L"client", L"001.006.000.021.B2.D2."},
        {"a modern development kit", {{L"jre", L"1.8.0_202", clientOnly}, {L"sdk", L"17.0.2", serverOnly}}, {}, 1,
         L"server", L"017.000.002.000.B1.D1."},
    };
    for (const Scenario& s : scenarios) {
        JvmRegistration registration;
        SKIP_UNLESS_USABLE(registration);
        const std::vector<std::wstring> homes = registerAll(registration, s.jvms);
        Properties properties;
        apply(properties, s.settings);
        const JVMCandidate* chosen = JVMSelector(properties).locateMostAppropriateJvm();
        ASSERT_NE(chosen, nullptr) << s.name;
        EXPECT_EQ(chosen->getJavaHomePath(), homes[s.chosenJvm]) << s.name;
        EXPECT_EQ(chosen->getVersion(), s.jvms[s.chosenJvm].version) << s.name;
        EXPECT_EQ(chosen->getBinJvmDir(), s.chosenType) << s.name;
        EXPECT_EQ(chosen->getComparableVersion(), s.comparable) << s.name;
        const Jvm& jvm = s.jvms[s.chosenJvm];
        // The chosen library path is the home joined with the native form of the library path that
        // the registration made for that bundle, version and type.
        EXPECT_EQ(chosen->getJvmPath(), homes[s.chosenJvm] + platform::pathSeparator +
                                            nativePath(registeredVmLibrary(jvm.bundle, jvm.version, s.chosenType)))
            << s.name;
    }
}

TEST(JVMSelector, EqualBoundsKeepOnlyThatComparableVersion) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    registerAll(registration, {{L"jre", L"1.6", clientOnly},
                               {L"jre", L"1.6.0.21", clientOnly},
                               {L"jre", L"1.6.0_21", clientOnly},
                               {L"jre", L"1.6.0_22", clientOnly}});
    Properties properties;
    apply(properties, {L"", L"", L"1.6.0_21", L"1.6.0_21"});
    JVMSelector selector(properties);
    std::vector<JVMCandidate> candidates;
    selector.locateJvms(candidates);
    selector.separateClientAndServerJvms(candidates);
    selector.determineVersions(candidates);
    selector.removeUnacceptableJvms(candidates);
    const std::vector<std::wstring> expected = {
        L"jre client 1.6.0.21 001.006.000.021.B2.D2.",
        L"jre client 1.6.0_21 001.006.000.021.B2.D2.",
    };
    EXPECT_EQ(describe(candidates), expected);
}

// The predicates read the bounds from Properties and compare versions numerically: 10.0.1 lies
// between 9 and 17 even though "10" sorts before "9" as text. A max of 1.6 accepts 1.6.0 but not
// 1.6.0_21, and an empty bound accepts any version.
TEST(JVMSelector, VersionBoundsAreInclusive) {
    struct Case {
        const wchar_t *min, *max, *version;
        bool atLeast, atMost;
    } cases[] = {
        {L"", L"", L"1.6", true, true},
        {L"1.6", L"1.6", L"1.6.0", true, true},
        {L"1.6", L"1.6", L"1.6.0_21", true, false},
        {L"1.7", L"", L"1.6.0_21", false, true},
        {L"", L"1.7", L"1.7.0_03", true, false},
        {L"1.6.0.21", L"1.6.0_21", L"1.6.0_21", true, true},
        {L"9", L"17", L"10.0.1", true, true},
        // As Java orders versions: a build does not count against the version it names,
        // a pre-release is below its release.
        {L"17.0.9+7", L"", L"17.0.10", true, true},
        {L"17.0.9+7", L"17.0.9+7", L"17.0.9", true, true},
        {L"21", L"", L"21-ea", false, true},
        {L"", L"25.999", L"25-ea", true, true},
        {L"1.8.0_392", L"1.8.0_392", L"1.8.0_392-b08", true, true},
        // The documented rule: Java 8 is written 1.8, so 8 is above every 1.8.x.
        {L"8", L"", L"1.8.0_392", false, true},
        {L"1.8", L"", L"1.8.0_392", true, true},
    };
    for (const Case& c : cases) {
        Properties properties;
        apply(properties, {L"", L"", c.min, c.max});
        EXPECT_EQ(isAtLeastMinVersion(properties, c.version), c.atLeast) << narrow(c.version);
        EXPECT_EQ(isAtMostMaxVersion(properties, c.version), c.atMost) << narrow(c.version);
    }
}

// Early-access builds below their release and left out unless allowed, as versions
// with letters used to compare as text and chose 9-ea above them all.
TEST(JVMSelector, PreReleasesInJavasOrderAndOnlyWhenAllowed) {
    // There are five sdk homes with server VMs, three of them early-access. With min 21, 21-ea
    // falls below 21 even when allowed; with max 25, 25-ea stays and 25.0.1 goes.
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const std::vector<Jvm> jvms = {{L"sdk", L"9-ea", serverOnly},  {L"sdk", L"21-ea", serverOnly},
                                   {L"sdk", L"21.0.2", serverOnly}, {L"sdk", L"25-ea", serverOnly},
                                   {L"sdk", L"25.0.1", serverOnly}};
    registerAll(registration, jvms);
    struct Case {
        const wchar_t *prerelease, *min, *max;
        std::vector<std::wstring> acceptable;  // in any order: the registry lists them by name
        std::wstring chosen;
    } cases[] = {
        {L"", L"", L"", {L"21.0.2", L"25.0.1"}, L"25.0.1"},
        {L"refuse", L"21", L"", {L"21.0.2", L"25.0.1"}, L"25.0.1"},
        {L"allow", L"", L"", {L"9-ea", L"21-ea", L"21.0.2", L"25-ea", L"25.0.1"}, L"25.0.1"},
        {L"ALLOW", L"21", L"", {L"21.0.2", L"25-ea", L"25.0.1"}, L"25.0.1"},
        {L"allow", L"", L"25.999", {L"9-ea", L"21-ea", L"21.0.2", L"25-ea", L"25.0.1"}, L"25.0.1"},
        {L"allow", L"", L"25", {L"9-ea", L"21-ea", L"21.0.2", L"25-ea"}, L"25-ea"},
        {L"", L"17.0.9+7", L"", {L"21.0.2", L"25.0.1"}, L"25.0.1"},
        {L"", L"25", L"", {L"25.0.1"}, L"25.0.1"},
        {L"sometimes", L"", L"", {}, shownWithDetail(L"Desired JVM pre-release settings are not correct.")},
    };
    // One guard covers all cases, so the failure case's text comes in the shownWithDetail form.
    const FailureDetailShown shown;
    for (const Case& c : cases) {
        Properties properties;
        properties.setJvmPrefer(L"highest");
        properties.setJvmPrerelease(c.prerelease);
        apply(properties, {L"", L"", c.min, c.max});
        SelectionTrace trace;
        std::wstring chosen;
        try {
            chosen = JVMSelector(properties, &trace).locateMostAppropriateJvm()->getVersion();
        } catch (const ReportedFailure& failure) {
            chosen = failure.text;
        }
        EXPECT_EQ(chosen, c.chosen) << narrow(c.prerelease) << " " << narrow(c.min) << " " << narrow(c.max);
        std::vector<std::wstring> acceptable;
        // The trace lists every JVM considered, so the acceptable set is checked apart from the
        // choice. Every pre-release rejection must carry the same text, naming the setting that
        // allows pre-releases.
        for (const ConsideredJVM& considered : trace.considered) {
            if (considered.acceptable()) {
                acceptable.push_back(considered.candidate.getVersion());
            } else if (considered.rejection.kind == RejectionKind::preRelease) {
                EXPECT_EQ(rejectionText(considered.rejection),
                          L"a pre-release (ea), refused unless tovir.jvm.prerelease=allow");
            }
        }
        // Both lists are sorted before comparing, since only their content is fixed, not their
        // order.
        std::vector<std::wstring> expected = c.acceptable;
        std::sort(acceptable.begin(), acceptable.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(acceptable, expected) << narrow(c.prerelease) << " " << narrow(c.min) << " " << narrow(c.max);
    }
}

// Words are matched without regard to case. A plain jre or client counts as required, just like
// require_sdk, and unknown words are neither preferred nor required.
TEST(JVMSelector, PreferencePredicates) {
    struct Case {
        const wchar_t *bundle, *binJvmDir;
        bool bundlePreferred, bundleRequired, typeRequired;
    } cases[] = {
        {L"", L"", false, false, false},
        {L"prefer_jre", L"prefer_client", true, false, false},
        {L"Prefer_SDK", L"prefer_server", true, false, false},
        {L"jre", L"client", false, true, true},
        {L"require_sdk", L"Server", false, true, true},
        {L"best", L"fastest", false, false, false},
    };
    for (const Case& c : cases) {
        Properties properties;
        apply(properties, {c.bundle, c.binJvmDir});
        EXPECT_EQ(isJavaBundlePreferred(properties), c.bundlePreferred) << narrow(c.bundle);
        EXPECT_EQ(isJavaBundleRequired(properties), c.bundleRequired) << narrow(c.bundle);
        EXPECT_EQ(isBinJvmDirRequired(properties), c.typeRequired) << narrow(c.binJvmDir);
    }
}

// A custom home bypasses the registry: the VM library is looked for in each layout a home can
// have. The reported home becomes the home's jre folder when the library sits there, and the
// candidate's version, bundle and type stay empty.
TEST(JVMSelector, CustomJavaHomeFindsTheVmWhereTheHomeKeepsIt) {
    struct Case {
        const wchar_t* library;  // relative to the home
        const wchar_t* reportedHome;  // relative to the home
    } cases[] = {
#ifdef _WIN32
        {L"bin/client/jvm.dll", L""},
        {L"jre/bin/client/jvm.dll", L"/jre"},
#elif defined(__x86_64__)
        {L"lib/client/libjvm.so", L""},
        {L"lib/amd64/client/libjvm.so", L""},
        {L"jre/lib/amd64/client/libjvm.so", L"/jre"},
#endif
    };
    for (const Case& c : cases) {
        TempDir folder;
        // folder.file creates the library file, with its folders, under the home that
        // folder.folder then names.
        const std::wstring library = folder.file(std::wstring(L"home/") + c.library);
        const std::wstring home = folder.folder(L"home");
        Properties properties;
        properties.setCustomJavaHomePath(home);
        // A minimum of 99 does not keep the custom home from being chosen.
        properties.setMinJavaVersion(L"99");
        const JVMCandidate* chosen = JVMSelector(properties).locateMostAppropriateJvm();
        const std::wstring reported = home + nativePath(c.reportedHome);
        EXPECT_EQ(chosen->getJvmPath(), library) << narrow(c.library);
        EXPECT_EQ(chosen->getJavaHomePath(), reported) << narrow(c.library);
        EXPECT_EQ(chosen->getVersion(), L"");
        EXPECT_EQ(chosen->getJavaBundle(), L"");
        EXPECT_EQ(chosen->getBinJvmDir(), L"");
    }
}

// With no setting, a preference for client, or an unknown word, client is looked for before
// server; prefer_server reverses that order. When only one type exists, either order finds it.
// Here fastest acts like no setting, whereas for registered JVMs the same word is reported as
// incorrect.
TEST(JVMSelector, CustomJavaHomeLooksForTheVmTypesInTheSettingsOrder) {
    struct Case {
        const wchar_t* binJvmDir;
        std::vector<std::wstring> present;
        const wchar_t* chosenType;
    } cases[] = {
        {L"", both, L"client"},
        {L"prefer_client", both, L"client"},
        {L"prefer_server", both, L"server"},
        {L"client", both, L"client"},
        {L"server", both, L"server"},
        {L"fastest", both, L"client"},
        {L"", serverOnly, L"server"},
        {L"prefer_server", clientOnly, L"client"},
        {L"fastest", serverOnly, L"server"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        for (const std::wstring& type : c.present)
            folder.file(L"home/" + registeredVmLibrary(L"jre", L"17", type));
        Properties properties;
        properties.setCustomJavaHomePath(folder.folder(L"home"));
        properties.setCustomBinJvmDir(c.binJvmDir);
        const JVMCandidate* chosen = JVMSelector(properties).locateMostAppropriateJvm();
        // For server on Linux this is "/server/", which must appear as a folder in the chosen
        // path.
        const std::wstring expectedTail = std::wstring(1, platform::pathSeparator) + c.chosenType +
                                          platform::pathSeparator;
        EXPECT_NE(chosen->getJvmPath().find(expectedTail), std::wstring::npos)
            << narrow(c.binJvmDir) << " chose " << narrow(chosen->getJvmPath());
    }
}

// A custom JVM path is returned as a candidate with only its path set, equal to a fresh
// JVMCandidate given that path. The custom home, min 99 and the unknown bundle word best are all
// passed over.
TEST(JVMSelector, CustomJvmPathWinsOverBoundsAndOverACustomHome) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    registerAll(registration, sdkBothJreClient);
    TempDir folder;
    folder.file(L"home/" + registeredVmLibrary(L"jre", L"17", L"client"));
    const std::wstring library = folder.file(L"custom/libjvm");
    Properties properties;
    properties.setCustomJvmPath(library);
    properties.setCustomJavaHomePath(folder.folder(L"home"));
    properties.setMinJavaVersion(L"99");
    properties.setCustomJavaBundle(L"best");
    const JVMCandidate* chosen = JVMSelector(properties).locateMostAppropriateJvm();
    JVMCandidate expected;
    expected.setJvmPath(properties.getCustomJvmPath());
    EXPECT_EQ(chosen->toString(), expected.toString());
}

#ifndef _WIN32
// A custom home with no fitting VM fails with a message naming the required type, whether it is
// written as a plain word or with require_. A preference, no setting or an unknown word gives the
// message without a type.
TEST(JVMSelectorFailure, CustomSettingsThatFindNoVm) {
    TempDir folder;
    folder.file(L"client-only/" + registeredVmLibrary(L"jre", L"17", L"client"));
    folder.file(L"server-only/" + registeredVmLibrary(L"jre", L"17", L"server"));
    const std::wstring clientHome = folder.folder(L"client-only");
    const std::wstring serverHome = folder.folder(L"server-only");
    const std::wstring emptyHome = folder.folder(L"empty");
    struct Case {
        std::wstring home, binJvmDir, message;
    } cases[] = {
        {clientHome, L"server", L"The server JVM could not be found for Java home: " + clientHome},
        {serverHome, L"require_client", L"The client JVM could not be found for Java home: " + serverHome},
        {emptyHome, L"prefer_server", L"A JVM could not be found for Java home: " + emptyHome},
        {emptyHome, L"", L"A JVM could not be found for Java home: " + emptyHome},
        {emptyHome, L"fastest", L"A JVM could not be found for Java home: " + emptyHome},
    };
    for (const Case& c : cases) {
        Properties properties;
        properties.setCustomJavaHomePath(c.home);
        properties.setCustomBinJvmDir(c.binJvmDir);
        const FailureDetailShown shown;
        EXPECT_EQ(reportedText([&] { JVMSelector(properties).locateMostAppropriateJvm(); }), shownWithDetail(c.message))
            << narrow(c.binJvmDir);
    }
}

// The path is accepted while the file exists, and then the file is removed. The existence check
// therefore happens when the selection runs, and the selection reports the file as not found.
TEST(JVMSelectorFailure, CustomJvmPathThatVanished) {
    TempDir folder;
    const std::wstring library = folder.file(L"libjvm.so");
    Properties properties;
    properties.setCustomJvmPath(library);
    ASSERT_EQ(properties.getCustomJvmPath(), library);
    std::remove(platform::toNarrow(library).c_str());
    const FailureDetailShown shown;
        EXPECT_EQ(reportedText([&] { JVMSelector(properties).locateMostAppropriateJvm(); }), shownWithDetail(L"This JVM file could not be found: " + library));
}

// In these cases, a minimum above every version and registrations with no usable VM give the same
// text, and an unknown type word gives its own error. An unknown bundle word is reported only when
// a JVM is registered; with nothing registered, it also ends in no acceptable JVMs.
TEST(JVMSelectorFailure, RegisteredJvmsThatCannotBeChosen) {
    struct Case {
        const char* name;
        std::vector<Jvm> jvms;
        Settings settings;
        const wchar_t* message;
    } cases[] = {
        {"min above every version", {{L"jre", L"1.6", both}, {L"sdk", L"1.6.0_21", both}}, {L"", L"", L"1.7"},
         L"No acceptable JVMs were found."},
        {"nothing registered", {}, {}, L"No acceptable JVMs were found."},
        {"unknown bundle word, nothing registered", {}, {L"best"}, L"No acceptable JVMs were found."},
        {"registered without a VM", {{L"jre", L"1.6", {}}}, {}, L"No acceptable JVMs were found."},
        {"unknown type word", {{L"jre", L"1.6", clientOnly}}, {L"", L"fastest"}, L"Desired JVM settings are not correct."},
        {"unknown bundle word", {{L"jre", L"1.6", clientOnly}}, {L"best"}, L"Desired Java bundle settings are not correct."},
    };
    for (const Case& c : cases) {
        JvmRegistration registration;
        registerAll(registration, c.jvms);
        Properties properties;
        apply(properties, c.settings);
        const FailureDetailShown shown;
        EXPECT_EQ(reportedText([&] { JVMSelector(properties).locateMostAppropriateJvm(); }), shownWithDetail(c.message))
            << c.name;
    }
}
#endif

// The trace records each registered JVM in the order met, with the kind and text of its rejection,
// or none. The VM-less 1.7.0 entry comes first even though it was registered third.
TEST(JVMSelector, ATraceSaysWhyEachJvmWasLeftOutAndKeepsTheChoice) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    registerAll(registration, {{L"sdk", L"1.6.0_21", clientOnly},
                               {L"jre", L"1.8.0_202", serverOnly},
                               {L"jre", L"1.7.0", {}},
                               {L"jre", L"1.5.0", clientOnly}});
    struct Case {
        Settings settings;
        std::vector<RejectionKind> kinds;      // in the order met
        std::vector<std::wstring> rejections;  // the text, its beginning; empty for acceptable ones
    } cases[] = {
        {{L"", L"", L"1.6"},
         {RejectionKind::noVmLibrary, RejectionKind::belowMinimum, RejectionKind::none, RejectionKind::none},
         {L"no client or server VM library in ", L"below the minimum version 1.6", L"", L""}},
        {{L"", L"", L"", L"1.7"},
         {RejectionKind::noVmLibrary, RejectionKind::aboveMaximum, RejectionKind::none, RejectionKind::none},
         {L"no client or server VM library in ", L"above the maximum version 1.7", L"", L""}},
        {{L"jre", L"client"},
         {RejectionKind::noVmLibrary, RejectionKind::wrongBundle, RejectionKind::wrongVmType, RejectionKind::none},
         {L"no client or server VM library in ", L"not the required bundle (jre)", L"not the required VM type (client)",
          L""}},
    };
    for (const Case& c : cases) {
        Properties properties;
        apply(properties, c.settings);
        SelectionTrace trace;
        const JVMCandidate* chosen = JVMSelector(properties, &trace).locateMostAppropriateJvm();
        const JVMCandidate* untraced = JVMSelector(properties).locateMostAppropriateJvm();
        // A traced selection must choose the same candidate as an untraced one, so the trace does
        // not change the outcome.
        EXPECT_EQ(chosen->toString(), untraced->toString());
        ASSERT_EQ(trace.considered.size(), c.rejections.size());
        for (size_t i = 0; i < c.rejections.size(); ++i) {
            EXPECT_EQ(trace.considered[i].rejection.kind, c.kinds[i]) << i;
            // Only the start of each text is compared, because the no-VM text goes on with the
            // home's path.
            EXPECT_EQ(rejectionText(trace.considered[i].rejection).substr(0, c.rejections[i].size()), c.rejections[i])
                << i;
        }
        // Even a rejected candidate keeps the place where it was found.
        EXPECT_FALSE(trace.considered[0].candidate.getFoundAt().empty());
    }
}
