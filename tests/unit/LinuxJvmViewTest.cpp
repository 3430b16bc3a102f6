// The Linux classic scan: the JVM folders under one root.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>

#include <gtest/gtest.h>

#include "JvmTestHomes.h"
#include "jvmselect/InstalledJVMs.h"
#include "jvmselect/JVMCandidate.h"
#include "jvmselect/JVMSelector.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace {

// Points the view at a folder for one test.
class ViewRoot {
public:
    explicit ViewRoot(const std::wstring& root) : m_previous(platform::setJvmViewRootForTests(root)) {}
    ~ViewRoot() { platform::setJvmViewRootForTests(m_previous); }

private:
    std::wstring m_previous;
};

std::vector<JVMCandidate> scan() {
    std::vector<JVMCandidate> candidates;
    addClassicCandidates(candidates);
    return candidates;
}

std::vector<std::wstring> describe(const std::vector<JVMCandidate>& candidates) {
    std::vector<std::wstring> lines;
    for (const JVMCandidate& c : candidates)
        lines.push_back(c.getJavaBundle() + L" " + c.getVersion() + L" " + c.getJavaHomePath());
    return lines;
}

}  // namespace

TEST(LinuxJvmView, RealFoldersWithAReleaseFileInNameOrder) {
    TempDir root;
    const std::wstring r = root.path();
    root.file(L"c-jdk/release", "JAVA_VERSION=\"17.0.2\"\n");
    root.file(L"c-jdk/bin/javac");
    root.file(L"a-jdk/release", "IMPLEMENTOR=\"X\"\nJAVA_VERSION=\"1.8.0_202\"\nOS_ARCH=\"amd64\"\n");
    root.file(L"a-jdk/bin/javac");
    root.file(L"b-jre/release", "JAVA_VERSION=11.0.1\n");
    root.file(L"b-jre/bin/java");
    root.file(L"d-jre/release", "JAVA_VERSION=\"1.6\"");
    root.file(L"no-release/bin/javac");
    root.file(L"no-version/release", "IMPLEMENTOR=\"X\"\n");
    root.file(L"plain-file", "JAVA_VERSION=\"9\"\n");
    root.file(L"same-version-jdk/release", "JAVA_VERSION=\"17.0.2\"\n");
    root.file(L"same-version-jdk/bin/javac");
    ASSERT_EQ(symlink(platform::toNarrow(r + L"/c-jdk").c_str(), platform::toNarrow(r + L"/0-link").c_str()), 0);
    ViewRoot view(r);
    const std::vector<std::wstring> expected = {
        L"sdk 1.8.0_202 " + r + L"/a-jdk",
        L"sdk 17.0.2 " + r + L"/c-jdk",
        L"sdk 17.0.2 " + r + L"/same-version-jdk",
        L"jre 11.0.1 " + r + L"/b-jre",
        L"jre 1.6 " + r + L"/d-jre",
    };
    EXPECT_EQ(describe(scan()), expected);
}

TEST(LinuxJvmView, EachInstallationNamesTheFolderItWasFoundIn) {
    TempDir root;
    root.file(L"jdk/release", "JAVA_VERSION=\"17.0.2\"\n");
    root.file(L"jdk/bin/javac");
    root.file(L"jre/release", "JAVA_VERSION=\"11\"\n");
    ViewRoot view(root.path());
    const std::vector<platform::JVMInstallation> found = platform::classicJVMInstallations();
    ASSERT_EQ(found.size(), 2u);
    const platform::JVMInstallation& jdk = found[0];
    EXPECT_EQ(jdk.bundle + L" " + jdk.version + L" " + jdk.javaHome + L" " + jdk.foundAt,
              L"sdk 17.0.2 " + root.path() + L"/jdk " + root.path());
    const platform::JVMInstallation& jre = found[1];
    EXPECT_EQ(jre.bundle + L" " + jre.version + L" " + jre.javaHome + L" " + jre.foundAt,
              L"jre 11 " + root.path() + L"/jre " + root.path());
}

TEST(LinuxJvmView, AMissingRootGivesNoCandidates) {
    TempDir root;
    ViewRoot view(root.path() + L"/missing");
    EXPECT_TRUE(scan().empty());
}

TEST(LinuxJvmView, AReleaseFileThatIsAFifoLeavesItsFolderOutWithoutWaiting) {
    TempDir root;
    const std::wstring fifo = root.folder(L"a-jdk") + L"/release";
    ASSERT_EQ(mkfifo(platform::toNarrow(fifo).c_str(), 0600), 0);
    root.file(L"b-jre/release", "JAVA_VERSION=\"17\"\n");
    ViewRoot view(root.path());
    std::future<std::vector<std::wstring>> scanned = std::async(std::launch::async, [] { return describe(scan()); });
    // Opened for reading, a FIFO waits for a writer: give it one rather than hang.
    if (scanned.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the scan waits on the FIFO";
        close(open(platform::toNarrow(fifo).c_str(), O_WRONLY));
    }
    EXPECT_EQ(scanned.get(), std::vector<std::wstring>{L"jre 17 " + root.path() + L"/b-jre"});
}

TEST(LinuxJvmView, ABrokenFolderDoesNotHideAWorkingOneOfTheSameVersion) {
    JvmRegistration registration;
    registration.add(L"jre", L"17.0.2", {});  // a release file, but no libjvm.so
    const std::wstring working = registration.add(L"jre", L"17.0.2", {L"server"});
    Properties properties;
    const FailureDetailShown shown;
    const JVMCandidate* chosen = nullptr;
    const std::wstring failure = reportedText([&] { chosen = JVMSelector(properties).locateMostAppropriateJvm(); });
    ASSERT_NE(chosen, nullptr) << platform::toNarrow(failure);
    EXPECT_EQ(chosen->getJavaHomePath(), working);
}

TEST(LinuxJvmView, ThisMachinesOpenJdkIsADevelopmentKitWithItsLibrary) {
    const std::wstring home = debianOpenJdk17;
    // A development kit: the arm64 one of the emulated tests is a runtime only.
    if (!platform::pathExists(home + L"/bin/javac")) GTEST_SKIP() << "no Debian OpenJDK 17 development kit here";
    std::vector<JVMCandidate> candidates = scan();
    auto found = std::find_if(candidates.begin(), candidates.end(),
                              [&](const JVMCandidate& c) { return c.getJavaHomePath() == home; });
    ASSERT_NE(found, candidates.end());
    EXPECT_EQ(found->getJavaBundle(), L"sdk");
    EXPECT_TRUE(found->jvmDllExists(L"server"));
    EXPECT_EQ(found->getJvmDllPath(L"server"), home + L"/lib/server/libjvm.so");
}

// A JDK unpacked elsewhere and linked into the JVM folders is found through its link,
// once; links that lead nowhere, round in a loop or back above the folders are not.
TEST(LinuxJvmView, LinkedFoldersAreFollowedOnceAndLoopsRefused) {
    TempDir root;
    const std::wstring r = root.path();
    root.file(L"opt/jdk-21.0.2/release", "JAVA_VERSION=\"21.0.2\"\n");
    root.file(L"opt/jdk-21.0.2/bin/javac");
    root.file(L"opt/jdk-21.0.2/lib/server/libjvm.so");
    root.file(L"jvm/java-17/release", "JAVA_VERSION=\"17.0.15\"\n");
    root.file(L"jvm/java-17/bin/javac");
    root.file(L"jvm/java-17/lib/server/libjvm.so");
    const auto link = [&](const std::wstring& target, const std::wstring& name) {
        ASSERT_EQ(symlink(platform::toNarrow(target).c_str(), platform::toNarrow(r + L"/jvm/" + name).c_str()), 0);
    };
    link(r + L"/opt/jdk-21.0.2", L"jdk-21");
    link(L"java-17", L"default-java");  // Debian's link to a folder beside it
    link(L"loop-b", L"loop-a");
    link(L"loop-a", L"loop-b");
    link(L"self", L"self");
    link(L".", L"here");
    link(L"..", L"parent");
    link(r + L"/nowhere", L"dangling");
    root.file(L"jvm/release", "JAVA_VERSION=\"99\"\n");  // what a link back to the folders would list
    ViewRoot view(r + L"/jvm");
    const std::vector<JVMCandidate> candidates = scan();
    const std::vector<std::wstring> expected = {
        L"sdk 17.0.15 " + r + L"/jvm/java-17",
        L"sdk 21.0.2 " + r + L"/jvm/jdk-21",
    };
    EXPECT_EQ(describe(candidates), expected);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].getPlacesFound(), std::vector<std::wstring>{r + L"/jvm"});
}

// Only the start of a release file is read: a JDK's names its version in its first
// lines, and a file of any size costs no more than that start.
TEST(LinuxJvmView, OnlyTheStartOfAReleaseFileIsRead) {
    TempDir root;
    root.file(L"early/release", "JAVA_VERSION=\"17.0.2\"\n" + std::string(1 << 20, '#') + "\n");
    root.file(L"late/release", std::string(1 << 20, '#') + "\nJAVA_VERSION=\"21.0.2\"\n");
    ViewRoot view(root.path());
    EXPECT_EQ(describe(scan()), std::vector<std::wstring>{L"jre 17.0.2 " + root.path() + L"/early"});
}

#endif
