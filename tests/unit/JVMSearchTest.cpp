// The selection over the classic scan and the further sources (tovir.jvm.search).
#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JvmTestHomes.h"
#include "jvmselect/InstalledJVMs.h"
#include "jvmselect/JVMSelector.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

// One-character string of the path separator, used to join homes with their library paths.
const std::wstring sep(1, platform::pathSeparator);

// The library the selection chooses, or the text of the failure it reports.
std::wstring choice(Properties& properties) {
    // The guard is held across the selection, so a ReportedFailure's text can be compared with the
    // shownWithDetail texts in the case tables.
    const FailureDetailShown shown;
    try {
        // Returns either the chosen library's path or the failure text in one wstring, so a case
        // table can hold a library path and an error message in the same column.
        return JVMSelector(properties).locateMostAppropriateJvm()->getJvmPath();
    } catch (const ReportedFailure& failure) {
        return failure.text;
    }
}

// Builds the full path of a VM library inside a further home: the home, a separator, then
// homeVmLibrary's relative path converted with nativePath.
std::wstring library(const std::wstring& home, bool developmentKit, const std::wstring& version,
                     const std::wstring& type) {
    return home + sep + nativePath(homeVmLibrary(developmentKit, version, type));
}

// Truncates and rewrites the file in binary mode; it is used to swap a registered VM library's
// bytes for a library of the other width.
void overwrite(const std::wstring& path, const std::string& bytes) {
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << bytes;
}

// The failure text expected when every searched source yields nothing acceptable.
const std::wstring noneFound = shownWithDetail(L"No acceptable JVMs were found.");

}  // namespace

// An empty search word or fallback, in any case, consults JAVA_HOME only when the classic scan
// offers nothing acceptable. For example, with min 11 the classic 1.8.0_202 is too low, so the
// 17.0.9 home wins. classic never consults JAVA_HOME, all always does, and an unknown word fails.
TEST(JVMSearch, TheSettingDecidesWhenTheFurtherSourcesCount) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    // The classic JVM has only a client VM. Its library path comes from registeredVmLibrary, while
    // the further home's path comes from homeVmLibrary.
    const std::wstring classic = registration.add(L"jre", L"1.8.0_202", {L"client"});
    const std::wstring classicVm = classic + sep + nativePath(registeredVmLibrary(L"jre", L"1.8.0_202", L"client"));
    const std::wstring temurin = makeJavaHome(registration.folder(), L"temurin-17", L"17.0.9", true, {L"server"});
    const std::wstring temurinVm = library(temurin, true, L"17.0.9", L"server");
    EnvironmentChange environment;
    environment.set(L"JAVA_HOME", temurin);
    struct Case {
        const wchar_t* search;
        const wchar_t* min;
        const wchar_t* prefer;
        std::wstring chosen;
    } cases[] = {
        {L"", L"", L"highest", classicVm},  // an acceptable classic JVM keeps its choice
        {L"fallback", L"", L"highest", classicVm},
        {L"", L"11", L"highest", temurinVm},
        {L"Fallback", L"11", L"highest", temurinVm},
        {L"classic", L"", L"highest", classicVm},
        {L"classic", L"11", L"highest", noneFound},
        {L"all", L"", L"highest", temurinVm},
        {L"ALL", L"", L"highest", temurinVm},
        {L"all", L"99", L"highest", noneFound},
        {L"sometimes", L"", L"highest", shownWithDetail(L"Desired JVM search settings are not correct.")},
        // What prefer=default promises, the Java that JAVA_HOME names, counts with the
        // fallback too; the classic search reads the classic places alone.
        {L"", L"", L"default", temurinVm},
        {L"classic", L"", L"default", classicVm},
    };
    // Each case starts from a new Properties, so no setting carries over from the case before.
    for (const Case& c : cases) {
        Properties properties;
        properties.setJvmSearch(c.search);
        properties.setMinJavaVersion(c.min);
        properties.setJvmPrefer(c.prefer);
        EXPECT_EQ(choice(properties), c.chosen)
            << platform::toNarrow(c.search) << " " << platform::toNarrow(c.min) << " " << platform::toNarrow(c.prefer);
    }
}

// A configured JVM file is returned even though JAVA_HOME names a usable home and the search word
// is invalid; the invalid word is never reported.
TEST(JVMSearch, AConfiguredJvmWinsOverEverySource) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const std::wstring temurin = makeJavaHome(registration.folder(), L"temurin-17", L"17.0.9", true, {L"server"});
    EnvironmentChange environment;
    environment.set(L"JAVA_HOME", temurin);
    const std::wstring configured = registration.folder().file(L"configured/jvm");
    Properties properties;
    properties.setCustomJvmPath(configured);
    properties.setJvmSearch(L"sometimes");
    EXPECT_EQ(choice(properties), properties.getCustomJvmPath());
}

// The same home, reached by JAVA_HOME through an alias and by PATH through its own name, gives one
// candidate. It is kept under the JAVA_HOME spelling, which is met first.
TEST(JVMSearch, AHomeListedTwiceCountsOnce) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    const std::wstring classic = registration.add(L"jre", L"1.8.0_202", {L"client"});
    const std::wstring temurin = makeJavaHome(folder, L"temurin-17", L"17.0.9", true, {L"server"});
    makeJavaProgram(folder, L"temurin-17/bin");
    // Another spelling of the same folder: other case on Windows, a link on Linux.
#ifdef _WIN32
    std::wstring alias = temurin;
    // Windows paths ignore case, so the uppercased copy names the same folder.
    for (wchar_t& c : alias) c = static_cast<wchar_t>(std::towupper(c));
#else
    const std::wstring alias = folder.at(L"link");
    ASSERT_EQ(symlink(platform::toNarrow(temurin).c_str(), platform::toNarrow(alias).c_str()), 0);
#endif
    EnvironmentChange environment;
    environment.set(L"JAVA_HOME", alias + sep);
    environment.set(L"PATH", temurin + sep + L"bin");
    Properties properties;
    properties.setJvmSearch(L"all");
    std::vector<JVMCandidate> candidates;
    JVMSelector(properties).locateJvms(candidates);
    // Two candidates are expected: the classic one, and the further home counted once.
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].getJavaHomePath(), classic);
    EXPECT_EQ(candidates[1].getJavaHomePath(), alias);
    // A further source naming a classic home adds nothing either.
    environment.set(L"JAVA_HOME", classic);
    candidates.clear();
    JVMSelector(properties).locateJvms(candidates);
    EXPECT_EQ(candidates.size(), 2u);
}

// For a development kit and a runtime, in layouts from before and after Java 9, a further home
// with client and server VMs turns into a client candidate followed by a server one.
TEST(JVMSearch, FurtherHomesOfEveryLayoutGiveTheirVms) {
    struct Case {
        bool developmentKit;
        const wchar_t* version;
    } cases[] = {{true, L"1.8.0_392"}, {false, L"1.8.0_392"}, {true, L"17.0.9"}, {false, L"11.0.21"}};
    for (const Case& c : cases) {
        JvmRegistration registration;
        SKIP_UNLESS_USABLE(registration);
        const std::wstring home = makeJavaHome(registration.folder(), L"home", c.version, c.developmentKit,
                                               {L"client", L"server"});
        EnvironmentChange environment;
        environment.set(L"JAVA_HOME", home);
        Properties properties;
        JVMSelector selector(properties);
        std::vector<JVMCandidate> candidates;
        // addFurtherCandidates takes the JAVA_HOME home as a single candidate, and
        // separateClientAndServerJvms then splits it by VM type.
        addFurtherCandidates(candidates);
        selector.separateClientAndServerJvms(candidates);
        ASSERT_EQ(candidates.size(), 2u) << platform::toNarrow(c.version);
        EXPECT_EQ(candidates[0].getJvmPath(), library(home, c.developmentKit, c.version, L"client"));
        EXPECT_EQ(candidates[1].getJvmPath(), library(home, c.developmentKit, c.version, L"server"));
        EXPECT_EQ(candidates[1].getBinJvmDir(), L"server");
    }
}

TEST(JVMSearch, AFurtherHomeWithoutAVmIsListedWithItsReason) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    EnvironmentChange environment;
    // The empty list of types makes a home without any VM library.
    const std::wstring home = makeJavaHome(registration.folder(), L"home", L"17.0.9", true, {});
    environment.set(L"JAVA_HOME", home);
    std::vector<JVMCandidate> candidates;
    addFurtherCandidates(candidates);
    ASSERT_EQ(candidates.size(), 1u);
    Properties properties;
    SelectionTrace trace;
    // The trace passed here records the dropped home and the reason, even though the candidate
    // list comes back empty.
    JVMSelector(properties, &trace).separateClientAndServerJvms(candidates);
    EXPECT_TRUE(candidates.empty());
    ASSERT_EQ(trace.considered.size(), 1u);
    // Where Java 9 and later keep their VM folders.
    const Rejection expected{RejectionKind::noVmLibrary, home + sep + (sep == L"\\" ? L"bin" : L"lib") + sep};
    EXPECT_EQ(trace.considered[0].rejection, expected);
}

// JAVA_HOME names a home whose server library is of the other width, and the classic library is
// overwritten the same way. With PATH leading to the fitting 17.0.9 home, that home is chosen
// under the default and all. Without it nothing fits, since both other libraries fail the header
// check. The classic search alone still takes the classic library.
TEST(JVMSearch, AJvmBuiltForAnotherWidthIsLeftOut) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    const std::wstring foreign = makeJavaHome(folder, L"jdk-21", L"21.0.1", true, {});
    // The library file exists at the path the layout expects, but it holds another width's header.
    folder.file(L"jdk-21/" + homeVmLibrary(true, L"21.0.1", L"server"), otherWidthLibrary());
    const std::wstring fitting = makeJavaHome(folder, L"jdk-17", L"17.0.9", true, {L"server"});
    makeJavaProgram(folder, L"jdk-17/bin");
    const std::wstring classic = registration.add(L"jre", L"1.8.0_202", {L"client"});
    const std::wstring classicVm = classic + sep + nativePath(registeredVmLibrary(L"jre", L"1.8.0_202", L"client"));
    overwrite(classicVm, otherWidthLibrary());
    EnvironmentChange environment;
    environment.set(L"JAVA_HOME", foreign);
    struct Case {
        const wchar_t* search;
        const wchar_t* path;
        std::wstring chosen;
    } cases[] = {
        {L"", L"yes", library(fitting, true, L"17.0.9", L"server")},
        {L"all", L"yes", library(fitting, true, L"17.0.9", L"server")},
        {L"", L"", noneFound},
        {L"classic", L"", classicVm},  // the classic scan alone reads no header
    };
    for (const Case& c : cases) {
        // A non-empty path field puts the fitting home's bin folder on PATH; an empty one clears
        // PATH.
        environment.set(L"PATH", *c.path ? fitting + sep + L"bin" : L"");
        Properties properties;
        properties.setJvmSearch(c.search);
        EXPECT_EQ(choice(properties), c.chosen) << platform::toNarrow(c.search) << " " << platform::toNarrow(c.path);
    }
}

#ifndef _WIN32
TEST(JVMSearch, TheRealOpenJdkThroughJavaHomeWhenTheJvmFoldersOfferNothing) {
    // This needs a real JDK 17 at debianOpenJdk17; it is the only source JAVA_HOME offers, and its
    // library must fit this process.
    const std::wstring home = debianOpenJdk17;
    // A development kit: the arm64 one of the emulated tests is a runtime only.
    if (!platform::pathExists(home + L"/bin/javac")) GTEST_SKIP() << "no Debian OpenJDK 17 development kit here";
    JvmRegistration registration;  // an empty folder of JVM folders
    EnvironmentChange environment;
    environment.set(L"JAVA_HOME", home);
    Properties properties;
    // The chosen candidate carries the real home, bundle sdk, and a version read from the
    // installation, which only needs to begin with 17.
    const JVMCandidate* chosen = JVMSelector(properties).locateMostAppropriateJvm();
    EXPECT_EQ(chosen->getJvmPath(), home + L"/lib/server/libjvm.so");
    EXPECT_EQ(chosen->getJavaHomePath(), home);
    EXPECT_EQ(chosen->getJavaBundle(), L"sdk");
    EXPECT_EQ(chosen->getVersion().compare(0, 3, L"17."), 0) << platform::toNarrow(chosen->getVersion());
    EXPECT_EQ(platform::jvmLibraryMismatch(chosen->getJvmPath()), L"");
}
#endif
