// The Linux view of the registry: JVM folders under a root make up the JavaSoft keys.
#ifndef _WIN32

#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "JvmTestHomes.h"
#include "jvmselect/JVMCandidate.h"
#include "jvmselect/WindowsRegistry.h"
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
    Properties properties;
    WindowsRegistry registry(properties);
    std::vector<JVMCandidate> candidates;
    registry.addJdkCandidates(candidates);
    registry.addJreCandidates(candidates);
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
        L"jre 11.0.1 " + r + L"/b-jre",
        L"jre 1.6 " + r + L"/d-jre",
    };
    EXPECT_EQ(describe(scan()), expected);
}

TEST(LinuxJvmView, KeysAndValues) {
    TempDir root;
    root.file(L"jdk/release", "JAVA_VERSION=\"17.0.2\"\n");
    root.file(L"jdk/bin/javac");
    ViewRoot view(root.path());
    const std::wstring jdkKey = L"SOFTWARE\\JavaSoft\\Java Development Kit";
    const std::wstring jreKey = L"SOFTWARE\\JavaSoft\\Java Runtime Environment";
    std::wstring name;
    platform::RegistryKey jdk(jdkKey);
    EXPECT_TRUE(jdk.isOpen());
    EXPECT_TRUE(jdk.subkeyName(0, name));
    EXPECT_EQ(name, L"17.0.2");
    EXPECT_FALSE(jdk.subkeyName(1, name));
    EXPECT_EQ(jdk.stringValue(L"JavaHome"), L"");
    EXPECT_EQ(platform::RegistryKey(jdkKey + L"\\17.0.2").stringValue(L"JavaHome"), root.path() + L"/jdk");
    EXPECT_EQ(platform::RegistryKey(jdkKey + L"\\17.0.2").stringValue(L"Other"), L"");
    EXPECT_FALSE(platform::RegistryKey(jdkKey + L"\\17").isOpen());
    EXPECT_FALSE(platform::RegistryKey(jreKey + L"\\17.0.2").isOpen());
    EXPECT_FALSE(platform::RegistryKey(L"SOFTWARE\\JavaSoft").isOpen());
    EXPECT_TRUE(platform::RegistryKey(jreKey).isOpen());
    EXPECT_FALSE(platform::RegistryKey(jreKey).subkeyName(0, name));
}

TEST(LinuxJvmView, AMissingRootGivesNoCandidates) {
    TempDir root;
    ViewRoot view(root.path() + L"/missing");
    EXPECT_TRUE(scan().empty());
}

TEST(LinuxJvmView, ThisMachinesOpenJdkIsADevelopmentKitWithItsLibrary) {
    const std::wstring home = L"/usr/lib/jvm/java-17-openjdk-amd64";
    if (!platform::pathExists(home + L"/release")) GTEST_SKIP() << "no Debian OpenJDK 17 here";
    std::vector<JVMCandidate> candidates = scan();
    auto found = std::find_if(candidates.begin(), candidates.end(),
                              [&](const JVMCandidate& c) { return c.getJavaHomePath() == home; });
    ASSERT_NE(found, candidates.end());
    EXPECT_EQ(found->getJavaBundle(), L"sdk");
    EXPECT_TRUE(found->jvmDllExists(L"server"));
    EXPECT_EQ(found->getJvmDllPath(L"server"), home + L"/lib/server/libjvm.so");
}

#endif
