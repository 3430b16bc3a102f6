// The layouts that real installers leave behind, rebuilt as they are: homes without a
// release file, JAVA_HOME as people write it, a stub first on PATH, the registry keys of
// the installers, a home reached twice, the system's default Java, and files that are
// no library.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "JvmTestHomes.h"
#include "jvmselect/InstalledJVMs.h"
#include "jvmselect/JVMSelector.h"
#include "platform/HomeVersion.h"
#include "platform/InstallationSources.h"
#include "platform/ReleaseFile.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

const std::wstring sep(1, platform::pathSeparator);
const std::wstring list(1, platform::listSeparator);

// One line per installation of the further sources: bundle, version, home, where found.
std::vector<std::wstring> further() {
    std::vector<std::wstring> lines;
    for (const platform::JVMInstallation& i : platform::furtherJVMInstallations())
        lines.push_back(i.bundle + L" " + i.version + L" " + i.javaHome + L" @ " + i.foundAt);
    return lines;
}

// The bytes of a java program that carries the full version text, as the JDK's
// launcher carries it among its other strings.
std::string programCarrying(const std::string& fullVersion) {
    const std::string nul(1, '\0');
    return "\x7f" "ELF\x02\x01\x01" + nul + "JAVA_HOME" + nul + "-version" + nul + fullVersion + nul + "1.8" + nul + "\x90";
}

std::wstring choice(Properties& properties, SelectionTrace* trace = nullptr) {
    const FailureDetailShown shown;
    try {
        return JVMSelector(properties, trace).locateMostAppropriateJvm()->getJavaHomePath();
    } catch (const ReportedFailure& failure) {
        return failure.text;
    }
}

}  // namespace

TEST(HomeVersion, TheFullVersionThatAJavaProgramCarries) {
    struct Case {
        std::string bytes;
        const char* version;
    } cases[] = {
        {programCarrying("1.8.0_392-b08"), "1.8.0_392"},
        {programCarrying("1.8.0-b132"), "1.8.0"},
        {programCarrying("1.7.0_80-b15"), "1.7.0_80"},
        {programCarrying("17.0.15+6-Debian-1deb12u1"), "17.0.15"},
        {programCarrying("21+35"), "21"},
        {programCarrying("11.0.21+9-LTS"), "11.0.21"},
        {programCarrying("17-ea+35"), "17"},
        {programCarrying("GLIBC_2.34"), ""},  // a version inside another word
        {programCarrying("2.17+3"), ""},      // no Java numbers itself so
        {programCarrying("1.8"), ""},         // the short version alone is not the full one
        {programCarrying("1.8.0_392x"), ""},
        {std::string(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::launcherJavaVersion(c.bytes), c.version) << c.bytes;
}

TEST(HomeVersion, TheVersionAFolderNameSuggests) {
    struct Case {
        const wchar_t* name;
        const wchar_t* version;
    } cases[] = {
        {L"java-1.8.0-openjdk-1.8.0.392.b08-4.fc39.x86_64", L"1.8.0.392"},  // Fedora, Red Hat
        {L"jdk-17.0.2", L"17.0.2"},
        {L"temurin-25-jdk-amd64", L"25"},
        {L"zulu17.44.53-ca-jdk17.0.8.1-linux_x64", L"17.0.8.1"},
        {L"jdk8u392-b08", L"8"},
        {L"jdk", L""},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::folderNameVersion(c.name), c.version) << platform::toNarrow(c.name);
}

#ifndef _WIN32
TEST(HomeVersion, TheRealJavaProgramsCarryTheirReleaseVersion) {
    int checked = 0;
    for (const wchar_t* home : {L"/usr/lib/jvm/java-17-openjdk-amd64", L"/usr/lib/jvm/temurin-25-jdk-amd64"}) {
        std::string release, program;
        if (platform::readConfigurationFile(std::wstring(home) + L"/release", release) != platform::FileRead::done)
            continue;
        ASSERT_EQ(platform::readConfigurationFile(std::wstring(home) + L"/bin/java", program), platform::FileRead::done);
        EXPECT_EQ(platform::launcherJavaVersion(program), platform::releaseJavaVersion(release)) << platform::toNarrow(home);
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no real JDK here";
}
#endif

TEST(ReleaseLessHomes, AreKnownByTheirLayoutAndVersionedByWhatTheyHold) {
    struct Case {
        const wchar_t* name;
        bool developmentKit;
        const wchar_t* layoutVersion;  // which layout the VM sits in: "1.8..." or later
        std::string program;           // the java program's bytes; empty: none
        const wchar_t* version;        // the version found; empty: not a home
    } cases[] = {
        {L"java-1.8.0-openjdk-1.8.0.392.b08-4.fc39.x86_64", true, L"1.8.0_392", programCarrying("1.8.0_392-b08"),
         L"1.8.0_392"},
        {L"java-1.8.0-openjdk-1.8.0.392.b08-4.fc39.x86_64", false, L"1.8.0_392", "", L"1.8.0.392"},
        {L"java-17-openjdk-17.0.9.0.9-3.fc39.x86_64", true, L"17.0.9", programCarrying("17.0.9+9"), L"17.0.9"},
        {L"jre-21", false, L"21.0.1", "", L"21"},
        {L"no-version-at-all", true, L"17", "", L""},
    };
    for (const Case& c : cases) {
        JvmRegistration registration;
        SKIP_UNLESS_USABLE(registration);
        const TempDir& folder = registration.folder();
        makeJavaHome(folder, c.name, L"", c.developmentKit, {});
        folder.file(std::wstring(c.name) + L"/" + homeVmLibrary(c.developmentKit, c.layoutVersion, L"server"));
        if (!c.program.empty()) folder.file(std::wstring(c.name) + L"/bin/java" + (sep == L"\\" ? L".exe" : L""), c.program);
        const std::wstring home = folder.at(c.name);
        EnvironmentChange environment;
        environment.set(L"JAVA_HOME", home);
        const std::wstring bundle = c.developmentKit ? L"sdk" : L"jre";
        const std::vector<std::wstring> expected =
            *c.version ? std::vector<std::wstring>{bundle + L" " + c.version + L" " + home + L" @ JAVA_HOME"}
                       : std::vector<std::wstring>{};
        EXPECT_EQ(further(), expected) << platform::toNarrow(c.name);
        if (!*c.version) continue;
        // The VM is where the layout keeps it, whatever the bundle and version say.
        std::vector<JVMCandidate> candidates;
        addFurtherCandidates(candidates);
        Properties properties;
        JVMSelector(properties).separateClientAndServerJvms(candidates);
        ASSERT_EQ(candidates.size(), 1u) << platform::toNarrow(c.name);
        EXPECT_EQ(candidates[0].getJvmPath(), home + sep + nativePath(homeVmLibrary(c.developmentKit, c.layoutVersion, L"server")));
    }
}

TEST(JavaHomeVariable, IsReadAsAPersonMeansIt) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const std::wstring home = makeJavaHome(registration.folder(), L"jdk-17", L"17.0.9", true, {L"server"});
    struct Case {
        std::wstring value;
        bool noted;  // the place found names the value as written
    } cases[] = {
        {home, false},
        {home + sep, false},
        {L"\"" + home + L"\"", true},
        {L"  " + home + L"\t", true},
        {L" \"" + home + sep + L"\" ", true},
        {home + sep + L"bin", true},
        {home + sep + L"bin" + sep, true},
        {home + L"/bin", true},  // a forward slash before bin, on Windows too
    };
    for (const Case& c : cases) {
        EnvironmentChange environment;
        environment.set(L"JAVA_HOME", c.value);
        const std::wstring place = c.noted ? L"JAVA_HOME (written \"" + c.value + L"\")" : L"JAVA_HOME";
        EXPECT_EQ(further(), std::vector<std::wstring>{L"sdk 17.0.9 " + home + L" @ " + place}) << platform::toNarrow(c.value);
    }
}

TEST(JavaOnPath, AStubFirstOnPathIsPassedOver) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    const std::wstring home = makeJavaHome(folder, L"jdk-21", L"21.0.1", true, {L"server"});
    makeJavaProgram(folder, L"jdk-21/bin");
    // A shim (asdf's, jenv's) or a copy without a home around it (System32, javapath's
    // target folder): its folder is no Java home's bin.
    const std::wstring shims = folder.folder(L"shims");
    makeJavaProgram(folder, L"shims");
    const std::wstring copies = folder.folder(L"javapath_target_1/bin");
    makeJavaProgram(folder, L"javapath_target_1/bin");
    EnvironmentChange environment;
    environment.set(L"PATH", shims + list + copies + list + home + sep + L"bin");
    EXPECT_EQ(further(), std::vector<std::wstring>{L"sdk 21.0.1 " + home + L" @ " + home + sep + L"bin" + sep +
                                                   (sep == L"\\" ? L"java.exe" : L"java")});
}

TEST(OneJvmOneLine, AHomeReachedTwiceIsOneCandidateWithBothPlaces) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const std::wstring classic = registration.add(L"jre", L"1.8.0_202", {L"client"});
    makeJavaProgram(registration.folder(), classic.substr(registration.folder().path().size() + 1) + L"/bin");
    EnvironmentChange environment;
    environment.set(L"JAVA_HOME", classic + sep);
    environment.set(L"PATH", classic + sep + L"bin");
    for (const wchar_t* search : {L"all", L"fallback"}) {
        Properties properties;
        properties.setJvmSearch(search);
        properties.setMinJavaVersion(*search == L'f' ? L"11" : L"");
        SelectionTrace trace;
        choice(properties, &trace);
        ASSERT_EQ(trace.considered.size(), 1u) << platform::toNarrow(search);
        const std::vector<std::wstring>& places = trace.considered[0].candidate.getPlacesFound();
        ASSERT_EQ(places.size(), 3u) << platform::toNarrow(search);
        EXPECT_EQ(places[1], L"JAVA_HOME");
        EXPECT_EQ(places[2], classic + sep + L"bin" + sep + (sep == L"\\" ? L"java.exe" : L"java"));
    }
}

TEST(OneJvmOneLine, AJava8KitAndTheJreFolderThatHoldsItsVmAreOneJvm) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    const std::wstring kit = registration.add(L"sdk", L"1.8.0_392", {L"server"});
    const std::wstring jre = kit + sep + L"jre";
    // Debian's /usr/bin/java leads into the kit's jre folder; its java carries the version
    // that folder, without a release file, is known by.
    const std::wstring inKit = kit.substr(folder.path().size() + 1) + L"/jre/bin";
    const std::wstring program = sep == L"\\" ? L"java.exe" : L"java";
    makeJavaProgram(folder, inKit);
    folder.file(inKit + L"/" + program, programCarrying("1.8.0_392-b08"));
    const std::wstring java = jre + sep + L"bin" + sep + program;
    // A copy of such a runtime elsewhere is another JVM: its VM library is another file.
    const std::wstring copy = makeJavaHome(folder, L"copy/jre", L"1.8.0_392", false, {L"server"});
    struct Case {
        const wchar_t* what;
        std::wstring javaHome;
        std::wstring path;
        std::vector<std::wstring> kitPlaces;  // after the classic place
        std::wstring chosen;
    } cases[] = {
        {L"java on PATH in the kit's jre folder", L"", jre + sep + L"bin", {java}, kit},
        {L"JAVA_HOME names the jre folder", jre, L"", {L"JAVA_HOME"}, kit},
        {L"JAVA_HOME names the kit", kit, L"", {L"JAVA_HOME"}, kit},
        {L"JAVA_HOME names a copy", copy, L"", {}, copy},
    };
    for (const Case& c : cases) {
        EnvironmentChange environment;
        environment.set(L"JAVA_HOME", c.javaHome);
        environment.set(L"PATH", c.path);
        Properties properties;
        properties.setJvmSearch(L"all");
        properties.setJvmPrefer(L"default");
        SelectionTrace trace;
        EXPECT_EQ(choice(properties, &trace), c.chosen) << platform::toNarrow(c.what);
        ASSERT_EQ(trace.considered.size(), c.kitPlaces.empty() ? 2u : 1u) << platform::toNarrow(c.what);
        const JVMCandidate& first = trace.considered[0].candidate;
        EXPECT_EQ(first.getJavaHomePath(), kit) << platform::toNarrow(c.what);
        const std::vector<std::wstring> places = first.getPlacesFound();
        EXPECT_EQ(std::vector<std::wstring>(places.begin() + 1, places.end()), c.kitPlaces) << platform::toNarrow(c.what);
    }
}

// JAVA17_HOME beside JAVA_HOME, as toolchains files and Maven's discovery use it, and
// GitHub's runners' JAVA_HOME_17_X64: each names one home, read as JAVA_HOME is.
TEST(VersionedHomeVariables, JavaNHomeAndTheRunnersJavaHomeNArch) {
    const struct {
        const wchar_t* name;
        bool versioned;
    } names[] = {
        {L"JAVA17_HOME", true},       {L"JAVA8_HOME", true},        {L"JAVA_HOME_17_X64", true},
        {L"JAVA_HOME_21_ARM64", true}, {L"JAVA_HOME", false},         {L"JDK_HOME", false},
        {L"JAVAX_HOME", false},       {L"JAVA17_HOMES", false},      {L"JAVA_17_HOME", false},
        {L"JAVA_HOME_17", false},     {L"JAVA_HOME_17_", false},     {L"JAVA_HOME_X64", false},
        {L"JAVA_HOME_17_X-64", false}, {L"JDK17_HOME", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(platform::isVersionedHomeVariable(n.name), n.versioned) << platform::toNarrow(n.name);
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const std::wstring java17 = makeJavaHome(registration.folder(), L"jdk-17", L"17.0.9", true, {L"server"});
    const std::wstring java21 = makeJavaHome(registration.folder(), L"jdk-21", L"21.0.2", false, {L"server"});
    EnvironmentChange environment;
    environment.set(L"JAVA17_HOME", java17);
    environment.set(L"JAVA_HOME_21_X64", java21 + sep);
    environment.set(L"JAVAX_HOME", java21);
    EXPECT_EQ(further(), (std::vector<std::wstring>{L"sdk 17.0.9 " + java17 + L" @ JAVA17_HOME",
                                                    L"jre 21.0.2 " + java21 + L" @ JAVA_HOME_21_X64"}));
}

TEST(IdeJdks, AreReadFromTheUsersHomeOnEverySystem) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    // IntelliJ IDEA downloads into ~/.jdks on Linux and %USERPROFILE%\.jdks on Windows.
    const std::wstring home = makeJavaHome(registration.folder(), L"user home/.jdks/corretto-17.0.9", L"17.0.9",
                                           true, {L"server"});
    EXPECT_EQ(further(), std::vector<std::wstring>{L"sdk 17.0.9 " + home + L" @ " +
                                                   registration.folder().at(L"user home/.jdks")});
}

TEST(GradleJdks, BothLayoutsInGradleUserHomeElseInTheUsersHome) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    // Gradle 8.9 and later: the home itself, marked ready; 7.x to 8.8: the archive's
    // folder inside one named after the archive; beside them Gradle's lock files, and a
    // folder that holds no home (an unpacking cut short).
    const std::wstring jdks = folder.folder(L"user home/.gradle/jdks");
    const std::wstring ready = makeJavaHome(folder, L"user home/.gradle/jdks/eclipse_adoptium-17-amd64-windows.2",
                                            L"17.0.9", true, {L"server"});
    folder.file(L"user home/.gradle/jdks/eclipse_adoptium-17-amd64-windows.2/.ready");
    const std::wstring unpacked = makeJavaHome(
        folder, L"user home/.gradle/jdks/OpenJDK11U-jdk_x64_windows_hotspot_11.0.2_9/jdk-11.0.2+9", L"11.0.2", true,
        {L"server"});
    folder.file(L"user home/.gradle/jdks/OpenJDK11U-jdk_x64_windows_hotspot_11.0.2_9/jdk-11.0.2+9/provisioned.ok");
    folder.file(L"user home/.gradle/jdks/eclipse_adoptium-17-amd64-windows.2.reserved.lock");
    folder.folder(L"user home/.gradle/jdks/cut-short/bin");
    const std::wstring elsewhere = folder.folder(L"elsewhere/jdks");
    const std::wstring own = makeJavaHome(folder, L"elsewhere/jdks/temurin-21", L"21.0.1", true, {L"server"});
    struct Case {
        std::wstring gradleUserHome;
        std::vector<std::wstring> found;
    } cases[] = {
        {L"", {L"sdk 11.0.2 " + unpacked + L" @ " + jdks, L"sdk 17.0.9 " + ready + L" @ " + jdks}},
        {folder.at(L"elsewhere"), {L"sdk 21.0.1 " + own + L" @ " + elsewhere}},
        {folder.at(L"elsewhere") + sep, {L"sdk 21.0.1 " + own + L" @ " + elsewhere}},
        // A relative value would name a folder below the current one: the default serves.
        {L"elsewhere", {L"sdk 11.0.2 " + unpacked + L" @ " + jdks, L"sdk 17.0.9 " + ready + L" @ " + jdks}},
    };
    for (const Case& c : cases) {
        EnvironmentChange environment;
        environment.set(L"GRADLE_USER_HOME", c.gradleUserHome);
        EXPECT_EQ(further(), c.found) << platform::toNarrow(c.gradleUserHome);
    }
}

TEST(SystemDefaultJava, ThePreferenceChoosesAmongAcceptableJvms) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const std::wstring java17 = registration.add(L"sdk", L"17.0.9", {L"server"});
    const std::wstring java25 = registration.add(L"sdk", L"25.0.1", {L"server"});
    const std::wstring java21 = makeJavaHome(registration.folder(), L"jdk-21", L"21.0.1", true, {L"server"});
    makeJavaProgram(registration.folder(), L"jdk-21/bin");
    struct Case {
        const wchar_t* prefer;
        std::wstring javaHome;
        std::wstring jdkHome;
        std::wstring path;
        const wchar_t* max;
        const wchar_t* search;
        std::wstring chosen;
        const wchar_t* preferredAs;
    } cases[] = {
        {L"default", java17, L"", L"", L"", L"", java17, L"the JVM that JAVA_HOME names"},
        {L"DEFAULT", L"", L"", java17 + sep + L"bin", L"", L"", java17, L"the JVM that java on PATH leads to"},
        // The user's choice, though the classic places hold acceptable JVMs.
        {L"default", java21, L"", java17 + sep + L"bin", L"", L"", java21, L"the JVM that JAVA_HOME names"},
        {L"default", L"", L"", java21 + sep + L"bin", L"", L"", java21, L"the JVM that java on PATH leads to"},
        {L"default", L"", java21, java17 + sep + L"bin", L"", L"", java21, L"the JVM that JDK_HOME names"},
        {L"default", java17, java21, L"", L"", L"", java17, L"the JVM that JAVA_HOME names"},
        // The classic search reads only the classic places: JAVA_HOME's is not there.
        {L"default", java21, L"", java17 + sep + L"bin", L"", L"classic", java17, L"the JVM that java on PATH leads to"},
        // Not acceptable, so passed over.
        {L"default", java21, L"", java17 + sep + L"bin", L"20", L"", java17, L""},
        {L"default", java17, L"", L"", L"16", L"", shownWithDetail(L"No acceptable JVMs were found."), L""},
        {L"default", L"", L"", L"", L"", L"", java25, L""},
        {L"highest", java21, L"", L"", L"", L"", java25, L""},
        {L"sometimes", java17, L"", L"", L"", L"", shownWithDetail(L"Desired JVM preference settings are not correct."), L""},
    };
    makeJavaProgram(registration.folder(), java17.substr(registration.folder().path().size() + 1) + L"/bin");
    for (const Case& c : cases) {
        EnvironmentChange environment;
        environment.set(L"JAVA_HOME", c.javaHome);
        environment.set(L"JDK_HOME", c.jdkHome);
        environment.set(L"PATH", c.path);
        Properties properties;
        properties.setJvmPrefer(c.prefer);
        properties.setMaxJavaVersion(c.max);
        properties.setJvmSearch(c.search);
        SelectionTrace trace;
        const std::string what = platform::toNarrow(std::wstring(c.prefer) + L" JAVA_HOME=" + c.javaHome +
                                                    L" JDK_HOME=" + c.jdkHome + L" PATH=" + c.path + L" max=" +
                                                    c.max + L" search=" + c.search);
        EXPECT_EQ(choice(properties, &trace), c.chosen) << what;
        EXPECT_EQ(trace.preferredAs, c.preferredAs) << what;
    }
    // Without the key: the system's default on Linux, the highest on Windows.
    EnvironmentChange environment;
    environment.set(L"JAVA_HOME", java17);
    Properties unset;
    EXPECT_EQ(choice(unset), std::wstring(platform::defaultJvmPreference) == L"default" ? java17 : java25);
}

#ifdef _WIN32
// scoop's Java apps, in its folder in the user's profile or where SCOOP names one; apps
// that hold no Java are passed over.
TEST(ScoopJdks, TheCurrentVersionOfEachJavaApp) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    const std::wstring temurin =
        makeJavaHome(folder, L"user home/scoop/apps/temurin21-jdk/current", L"21.0.2", true, {L"server"});
    const std::wstring zulu = makeJavaHome(folder, L"user home/scoop/apps/Zulu17-JRE/current", L"17.0.9", false, {L"server"});
    makeJavaHome(folder, L"user home/scoop/apps/git/current", L"2.43", false, {L"server"});
    const std::wstring own = makeJavaHome(folder, L"elsewhere/apps/openjdk/current", L"22.0.1", true, {L"server"});
    const std::wstring apps = folder.at(L"user home/scoop/apps");
    // In name order, which puts capitals first.
    EXPECT_EQ(further(), (std::vector<std::wstring>{L"jre 17.0.9 " + zulu + L" @ " + apps,
                                                    L"sdk 21.0.2 " + temurin + L" @ " + apps}));
    EnvironmentChange environment;
    environment.set(L"SCOOP", folder.at(L"elsewhere"));
    EXPECT_EQ(further(), std::vector<std::wstring>{L"sdk 22.0.1 " + own + L" @ " + folder.at(L"elsewhere/apps")});
}
#endif

#ifndef _WIN32
// The places other distributions, installers and version managers keep JDKs in, each read
// in its default place and in the one its variable names; each JDK found once, a link to
// one (jenv's, Oracle's /usr/java/latest) adding only its place.
TEST(LinuxJdkFolders, TheOtherDistributionsAndTheVersionManagers) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    struct Case {
        const wchar_t* variable;  // empty: a fixed place of the system
        std::wstring value;       // the variable's value, relative to the folder; empty: unset
        std::wstring homes;       // the folder of homes, relative to the folder
    } cases[] = {
        {L"", L"", L"system/usr/lib64/jvm"},
        {L"", L"", L"system/usr/java"},
        {L"", L"", L"system/opt/java"},
        {L"JENV_ROOT", L"", L"user home/.jenv/versions"},
        {L"JENV_ROOT", L"jenv", L"jenv/versions"},
        {L"JABBA_HOME", L"", L"user home/.jabba/jdk"},
        {L"JABBA_HOME", L"jabba", L"jabba/jdk"},
        {L"ASDF_DATA_DIR", L"", L"user home/.asdf/installs/java"},
        {L"ASDF_DATA_DIR", L"asdf", L"asdf/installs/java"},
        {L"MISE_DATA_DIR", L"", L"user home/.local/share/mise/installs/java"},
        {L"MISE_DATA_DIR", L"mise", L"mise/installs/java"},
        {L"MISE_INSTALLS_DIR", L"mise installs", L"mise installs/java"},
        {L"XDG_DATA_HOME", L"data", L"data/mise/installs/java"},
        {L"JBANG_DIR", L"", L"user home/.jbang/cache/jdks"},
        {L"JBANG_DIR", L"jbang", L"jbang/cache/jdks"},
        {L"JBANG_CACHE_DIR", L"jbang cache", L"jbang cache/jdks"},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::wstring name = c.homes + L"/jdk-" + std::to_wstring(++number);
        const std::wstring home = makeJavaHome(folder, name, L"21.0." + std::to_wstring(number), true, {L"server"});
        // A link beside it to the same home is the same JVM.
        ASSERT_EQ(symlink(platform::toNarrow(home).c_str(), platform::toNarrow(folder.at(c.homes + L"/latest")).c_str()), 0);
        EnvironmentChange environment;
        if (*c.variable) environment.set(c.variable, c.value.empty() ? L"" : folder.at(c.value));
        std::vector<JVMCandidate> candidates;
        addFurtherCandidates(candidates);
        const std::string what = platform::toNarrow(c.homes);
        ASSERT_EQ(candidates.size(), 1u) << what;
        EXPECT_EQ(candidates[0].getJavaHomePath(), home) << what;
        EXPECT_EQ(candidates[0].getVersion(), L"21.0." + std::to_wstring(number)) << what;
        EXPECT_EQ(candidates[0].getPlacesFound(), std::vector<std::wstring>{folder.at(c.homes)}) << what;
        // Moved aside, so the next case finds only its own.
        ASSERT_EQ(rename(platform::toNarrow(folder.at(c.homes)).c_str(),
                         platform::toNarrow(folder.at(L"done-" + std::to_wstring(number))).c_str()), 0);
    }
}

// Homebrew's JDKs, active or not, in each prefix it may have, and the JDKs Maven's
// toolchains file declares: each JDK once, with every place that names it.
TEST(LinuxJdkFolders, HomebrewAndMavenToolchains) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    const auto link = [&](const std::wstring& target, const std::wstring& at) {
        folder.folder(at.substr(0, at.rfind(L'/')));
        return symlink(platform::toNarrow(target).c_str(), platform::toNarrow(folder.at(at)).c_str());
    };
    // The formula's keg in the Cellar, linked as opt/<formula>, its home in libexec.
    const std::wstring brew = L"system/home/linuxbrew/.linuxbrew";
    const std::wstring brew21 = makeJavaHome(folder, brew + L"/Cellar/openjdk/21.0.2/libexec", L"21.0.2", true, {L"server"});
    const std::wstring brew17 =
        makeJavaHome(folder, brew + L"/Cellar/openjdk@17/17.0.10/libexec", L"17.0.10", true, {L"server"});
    makeJavaHome(folder, brew + L"/Cellar/git/2.43.0/libexec", L"2.43", true, {L"server"});
    ASSERT_EQ(link(L"../Cellar/openjdk/21.0.2", brew + L"/opt/openjdk"), 0);
    ASSERT_EQ(link(L"../Cellar/openjdk/21.0.2", brew + L"/opt/openjdk@21"), 0);
    ASSERT_EQ(link(L"../Cellar/openjdk@17/17.0.10", brew + L"/opt/openjdk@17"), 0);
    ASSERT_EQ(link(L"../Cellar/git/2.43.0", brew + L"/opt/git"), 0);
    // An older keg kept beside the linked one, found in the Cellar alone.
    const std::wstring brew20 =
        makeJavaHome(folder, brew + L"/Cellar/openjdk/20.0.1/libexec", L"20.0.1", true, {L"server"});
    makeJavaHome(folder, L"user home/.linuxbrew/opt/openjdk@11/libexec", L"11.0.22", true, {L"server"});
    makeJavaHome(folder, L"elsewhere/opt/openjdk@22/libexec", L"22.0.1", true, {L"server"});
    // Maven's toolchains: an absolute home, one through a variable, a relative one (passed
    // over), and the Homebrew 17 again by its keg.
    const std::wstring maven17 = makeJavaHome(folder, L"toolchains/jdk-17.0.9", L"17.0.9", true, {L"server"});
    const std::wstring maven25 = makeJavaHome(folder, L"toolchains/jdk-25", L"25.0.1", true, {L"server"});
    const std::string jdk = "<toolchain><type>jdk</type><configuration><jdkHome>";
    const std::string end = "</jdkHome></configuration></toolchain>\n";
    const std::wstring toolchains =
        folder.file(L"user home/.m2/toolchains.xml",
                    "<?xml version=\"1.0\"?>\n<toolchains>\n" + jdk + platform::toNarrow(maven17) + end + jdk +
                        "${env.TOVIR_TEST_JDK25}" + end + jdk + "toolchains/jdk-25" + end + jdk +
                        platform::toNarrow(brew17) + end + "</toolchains>\n");
    EnvironmentChange environment;
    environment.set(L"TOVIR_TEST_JDK25", maven25);
    const auto found = [] {
        std::vector<std::wstring> lines;
        std::vector<JVMCandidate> candidates;
        addFurtherCandidates(candidates);
        for (const JVMCandidate& c : candidates) {
            lines.push_back(c.getVersion() + L" " + c.getJavaHomePath());
            for (const std::wstring& place : c.getPlacesFound()) lines.push_back(L"  @ " + place);
        }
        return lines;
    };
    const std::wstring opt = folder.at(brew + L"/opt");
    const std::wstring cellar = folder.at(brew + L"/Cellar");
    const std::wstring userOpt = folder.at(L"user home/.linuxbrew/opt");
    const std::vector<std::wstring> expected = {
        L"21.0.2 " + opt + L"/openjdk/libexec", L"  @ " + opt, L"  @ " + cellar,
        L"17.0.10 " + opt + L"/openjdk@17/libexec", L"  @ " + opt, L"  @ " + cellar, L"  @ " + toolchains,
        L"20.0.1 " + brew20, L"  @ " + cellar,
        L"11.0.22 " + userOpt + L"/openjdk@11/libexec", L"  @ " + userOpt,
        L"17.0.9 " + maven17, L"  @ " + toolchains,
        L"25.0.1 " + maven25, L"  @ " + toolchains,
    };
    EXPECT_EQ(found(), expected);
    // HOMEBREW_PREFIX names another prefix, read first; a malformed toolchains file gives nothing.
    environment.set(L"HOMEBREW_PREFIX", folder.at(L"elsewhere") + L"/");
    folder.file(L"user home/.m2/toolchains.xml", "<toolchains>" + jdk + platform::toNarrow(maven17) + end);
    const std::vector<std::wstring> withPrefix = {
        L"22.0.1 " + folder.at(L"elsewhere/opt/openjdk@22/libexec"), L"  @ " + folder.at(L"elsewhere/opt"),
        expected[0], expected[1], expected[2], expected[3], expected[4], expected[5],
        expected[7], expected[8], expected[9], expected[10],
    };
    EXPECT_EQ(found(), withPrefix);
}

// The order people expect on Linux, where the administrator chooses the system's Java
// with update-alternatives: Debian's 17 the default, Temurin 25 beside it in the JVM
// folders, and an SDKMAN JDK 21 that JAVA_HOME and PATH name, as java itself runs it.
TEST(SystemDefaultJava, JavaHomeThenPathThenTheAlternativesThenTheHighest) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    const std::wstring java17 = registration.add(L"sdk", L"17.0.15", {L"server"});
    const std::wstring java25 = registration.add(L"sdk", L"25.0.1", {L"server"});
    const std::wstring sdkman = L"user home/.sdkman/candidates/java/21.0.2-tem";
    const std::wstring java21 = makeJavaHome(folder, sdkman, L"21.0.2", true, {L"server"});
    makeJavaProgram(folder, sdkman + L"/bin");
    makeJavaProgram(folder, java17.substr(folder.path().size() + 1) + L"/bin");
    folder.folder(L"system/etc/alternatives");
    const std::wstring alternative = folder.at(L"system/etc/alternatives/java");
    struct Case {
        std::wstring javaHome;
        std::wstring path;
        std::wstring alternative;  // what /etc/alternatives/java links to
        const wchar_t* min;
        std::wstring chosen;
        std::wstring preferredAs;
    } cases[] = {
        {java21, java21 + L"/bin", java17 + L"/bin/java", L"", java21, L"the JVM that JAVA_HOME names"},
        {L"", java21 + L"/bin:/usr/bin", java17 + L"/bin/java", L"", java21, L"the JVM that java on PATH leads to"},
        {L"", L"", java17 + L"/bin/java", L"", java17,
         L"the system's default JVM, which /etc/alternatives/java leads to"},
        {java21, java21 + L"/bin", java17 + L"/bin/java", L"22", java25, L""},
        {L"", L"", java21 + L"/bin/java", L"", java21,
         L"the system's default JVM, which /etc/alternatives/java leads to"},
        {L"", L"", L"", L"", java25, L""},
    };
    for (const Case& c : cases) {
        EnvironmentChange environment;
        environment.set(L"JAVA_HOME", c.javaHome);
        environment.set(L"PATH", c.path);
        unlink(platform::toNarrow(alternative).c_str());
        if (!c.alternative.empty()) {
            ASSERT_EQ(symlink(platform::toNarrow(c.alternative).c_str(), platform::toNarrow(alternative).c_str()), 0);
        }
        Properties properties;
        properties.setMinJavaVersion(c.min);
        SelectionTrace trace;
        const std::string what = platform::toNarrow(L"JAVA_HOME=" + c.javaHome + L" PATH=" + c.path +
                                                    L" alternative=" + c.alternative + L" min=" + c.min);
        EXPECT_EQ(choice(properties, &trace), c.chosen) << what;
        EXPECT_EQ(trace.preferredAs, c.preferredAs) << what;
    }
}
#endif

#ifndef _WIN32
// Windows keeps no FIFOs in its file system.
TEST(NotALibrary, AFifoWhereTheVmLibraryShouldBeIsNoVm) {
    JvmRegistration registration;
    const TempDir& folder = registration.folder();
    const std::wstring home = makeJavaHome(folder, L"jdk-17", L"17.0.9", true, {});
    const std::wstring library = folder.folder(L"jdk-17/lib/server") + L"/libjvm.so";
    ASSERT_EQ(mkfifo(platform::toNarrow(library).c_str(), 0600), 0);
    EXPECT_FALSE(platform::isRegularFile(library));
    EnvironmentChange environment;
    environment.set(L"JAVA_HOME", home);
    std::future<std::wstring> chosen = std::async(std::launch::async, [] {
        Properties properties;
        return choice(properties);
    });
    ASSERT_EQ(chosen.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the selection waits on the FIFO";
    EXPECT_EQ(chosen.get(), shownWithDetail(L"No acceptable JVMs were found."));
    // Configured directly, it is refused before the load.
    std::future<std::wstring> loaded = std::async(std::launch::async, [&] {
        try {
            platform::JVMLibrary jvm(library);
        } catch (const FailureMessage& message) {
            return std::wstring(message);
        }
        return std::wstring(L"loaded");
    });
    ASSERT_EQ(loaded.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the load waits on the FIFO";
    EXPECT_EQ(loaded.get(), L"Cannot load the JVM library " + library + L": it is not a regular file");
}

TEST(LinuxSources, ReleaseLessFoldersOfTheJvmRootAreInstallations) {
    JvmRegistration registration;
    const TempDir& folder = registration.folder();
    // Red Hat's OpenJDK 8 packages: no release file; the runtime-only package has no javac.
    const std::wstring fedora = L"jvm/java-1.8.0-openjdk-1.8.0.392.b08-4.fc39.x86_64";
    folder.file(fedora + L"/" + homeVmLibrary(true, L"1.8.0_392", L"server"));
    folder.file(fedora + L"/bin/java", programCarrying("1.8.0_392-b08"));
    folder.folder(L"jvm/openjdk-17");  // Debian's folder of documentation: no VM
    const std::vector<platform::JVMInstallation> found = platform::classicJVMInstallations();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].bundle + L" " + found[0].version, L"jre 1.8.0_392");
    std::vector<JVMCandidate> candidates;
    addClassicCandidates(candidates);
    Properties properties;
    JVMSelector(properties).separateClientAndServerJvms(candidates);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].getJvmPath(), folder.at(fedora + L"/" + registeredVmLibrary(L"sdk", L"1.8.0_392", L"server")));
}

TEST(LinuxSources, ShimsSdkmanDirAndGradleJdks) {
    JvmRegistration registration;
    const TempDir& folder = registration.folder();
    // asdf's shim: a shell script first on PATH.
    const std::wstring shim = folder.file(L"asdf/shims/java", "#!/bin/sh\nexec asdf exec java \"$@\"\n");
    chmod(platform::toNarrow(shim).c_str(), 0755);
    const std::wstring onPath = makeJavaHome(folder, L"opt/jdk-11", L"11.0.21", true, {L"server"});
    makeJavaProgram(folder, L"opt/jdk-11/bin");
    const std::wstring sdkman = makeJavaHome(folder, L"sdk/candidates/java/21.0.1-tem", L"21.0.1", true, {L"server"});
    // Gradle 8.8 and later: the home itself; earlier: the archive's folder inside.
    const std::wstring gradleNew =
        makeJavaHome(folder, L"user home/.gradle/jdks/eclipse_adoptium-17-amd64-linux.2", L"17.0.9", true, {L"server"});
    const std::wstring gradleOld = makeJavaHome(
        folder, L"user home/.gradle/jdks/adoptium-11-x64-hotspot-linux/jdk-11.0.2+9", L"11.0.2", true, {L"server"});
    folder.file(L"user home/.gradle/jdks/adoptium-11-x64-hotspot-linux.lock");
    EnvironmentChange environment;
    environment.set(L"PATH", folder.at(L"asdf/shims") + L":" + onPath + L"/bin");
    environment.set(L"SDKMAN_DIR", folder.at(L"sdk"));
    const std::wstring jdks = folder.at(L"user home/.gradle/jdks");
    const std::vector<std::wstring> expected = {
        L"sdk 11.0.21 " + onPath + L" @ " + onPath + L"/bin/java",
        L"sdk 21.0.1 " + sdkman + L" @ " + folder.at(L"sdk/candidates/java"),
        L"sdk 11.0.2 " + gradleOld + L" @ " + jdks,
        L"sdk 17.0.9 " + gradleNew + L" @ " + jdks,
    };
    EXPECT_EQ(further(), expected);
    environment.set(L"GRADLE_USER_HOME", folder.folder(L"elsewhere"));
    EXPECT_EQ(further().size(), 2u);
    // SDKMAN's init script sets SDKMAN_CANDIDATES_DIR, which names the candidates wherever they are.
    const std::wstring fromInit = makeJavaHome(folder, L"init/candidates/java/17.0.9-tem", L"17.0.9", true, {L"server"});
    environment.set(L"SDKMAN_CANDIDATES_DIR", folder.at(L"init/candidates") + L"/");
    EXPECT_EQ(further(), (std::vector<std::wstring>{expected[0], L"sdk 17.0.9 " + fromInit + L" @ " +
                                                                      folder.at(L"init/candidates/java")}));
}

#else

TEST(RegistryLayouts, EachInstallersKeysWithTheValuesItWrites) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    // Temurin 8 with its JavaSoft keys: "1.8" and the product number, homes ending in "\".
    const std::wstring temurin8 = makeJavaHome(folder, L"jdk-8.0.392.8-hotspot", L"1.8.0_392", true, {L"server"});
    registration.writeString(L"Java Development Kit", L"1.8", temurin8 + L"\\");
    registration.writeString(L"Java Development Kit", L"8.0.392.8", temurin8 + L"\\");
    // Corretto 8 names its subkey by its product number too.
    const std::wstring corretto = makeJavaHome(folder, L"jdk1.8.0_212", L"1.8.0_212", false, {L"server"});
    registration.writeString(L"Java Runtime Environment", L"1.8.0.212", corretto);
    struct Key {
        const wchar_t* path;  // below SOFTWARE
        const wchar_t* home;  // empty: a registration whose folder is gone
        const wchar_t* release;
    } keys[] = {
        {L"Semeru\\JDK\\17.0.9.9\\openj9\\MSI", L"semeru", L"17.0.9"},
        {L"AdoptOpenJDK\\JDK\\11.0.2.9\\MSI", L"adopt-first", L"11.0.2"},  // before the JVM level
        {L"Eclipse Adoptium\\JDK\\21.0.1.12\\hotspot\\MSI", L"", L""},
    };
    for (const Key& key : keys) {
        const std::wstring home = *key.home ? makeJavaHome(folder, key.home, key.release, true, {L"server"})
                                            : folder.at(L"uninstalled");
        registration.writeFurtherValue(false, L"SOFTWARE\\" + std::wstring(key.path), L"Path", home + L"\\");
    }
    const std::wstring javaSoft = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\";
    std::vector<std::wstring> classic;
    for (const platform::JVMInstallation& i : platform::classicJVMInstallations())
        classic.push_back(i.bundle + L" " + i.version + L" " + i.javaHome + L" @ " + i.foundAt);
    const std::vector<std::wstring> expectedClassic = {
        L"sdk 1.8.0_392 " + temurin8 + L" @ " + javaSoft + L"Java Development Kit\\1.8",
        L"sdk 1.8.0_392 " + temurin8 + L" @ " + javaSoft + L"Java Development Kit\\8.0.392.8",
        L"jre 1.8.0_212 " + corretto + L" @ " + javaSoft + L"Java Runtime Environment\\1.8.0.212",
    };
    EXPECT_EQ(classic, expectedClassic);
    const std::wstring machine = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\";
    const std::vector<std::wstring> expectedFurther = {
        L"jre 21.0.1.12 " + folder.at(L"uninstalled") + L" @ " + machine + L"Eclipse Adoptium\\JDK\\21.0.1.12\\hotspot\\MSI",
        L"sdk 11.0.2 " + folder.at(L"adopt-first") + L" @ " + machine + L"AdoptOpenJDK\\JDK\\11.0.2.9\\MSI",
        L"sdk 17.0.9 " + folder.at(L"semeru") + L" @ " + machine + L"Semeru\\JDK\\17.0.9.9\\openj9\\MSI",
    };
    const std::vector<std::wstring> listed = further();
    EXPECT_EQ(listed, expectedFurther);

    // The home's own version bounds the choice, and its library path has one separator.
    struct Case {
        const wchar_t* min;
        std::wstring chosen;
    } cases[] = {
        {L"1.8.0_400", L""},
        {L"", temurin8 + L"\\jre\\bin\\server\\jvm.dll"},
    };
    for (const Case& c : cases) {
        Properties properties;
        properties.setJvmSearch(L"classic");
        properties.setMinJavaVersion(c.min);
        const FailureDetailShown shown;
        std::wstring chosen;
        try {
            chosen = JVMSelector(properties).locateMostAppropriateJvm()->getJvmPath();
        } catch (const ReportedFailure&) {
        }
        EXPECT_EQ(chosen, c.chosen) << platform::toNarrow(c.min);
    }
    // A registration whose folder is gone is listed with its reason.
    Properties properties;
    properties.setJvmSearch(L"all");
    SelectionTrace trace;
    choice(properties, &trace);
    bool stale = false;
    for (const ConsideredJVM& considered : trace.considered)
        stale = stale || (considered.candidate.getJavaHomePath() == folder.at(L"uninstalled") &&
                          considered.rejection.kind == RejectionKind::noVmLibrary);
    EXPECT_TRUE(stale);
}

#endif
