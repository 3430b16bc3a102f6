// The further sources behind the discovery door, and what a JVM library's header says.
#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTestHomes.h"
#include "platform/platform.h"

namespace {

// One line per installation: bundle, version, home and where it was found.
std::vector<std::wstring> further() {
    // Lines keep the order that furtherJVMInstallations returns, so every EXPECT_EQ against such a
    // vector checks the order of the sources as well as what they found. The part after " @ " is
    // the source itself, such as JAVA_HOME, a java program's path, a folder or a registry key.
    std::vector<std::wstring> lines;
    for (const platform::JVMInstallation& i : platform::furtherJVMInstallations())
        lines.push_back(i.bundle + L" " + i.version + L" " + i.javaHome + L" @ " + i.foundAt);
    return lines;
}

// These are one-character strings of the platform's path and list separators, so the same test
// builds valid paths and PATH values on both systems.
const std::wstring sep(1, platform::pathSeparator);
const std::wstring list(1, platform::listSeparator);

}  // namespace

// Without any EnvironmentChange, the registration alone must leave every further source empty; the
// tests below each add sources to it.
TEST(FurtherSources, NothingToFindGivesNothing) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    EXPECT_EQ(further(), std::vector<std::wstring>());
}

// JAVA_HOME is listed first, then only the first java program that PATH leads to. The jre-21 java,
// which comes later on PATH, is not listed even though its home is valid.
TEST(FurtherSources, JavaHomeThenTheFirstJavaOnPath) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    // The fourth argument picks the bundle that is listed: true gives sdk for jdk-17 and false
    // gives jre for jre-11, as the expected lines show.
    const std::wstring jdk = makeJavaHome(folder, L"jdk-17", L"17.0.2", true, {L"server"});
    const std::wstring jre = makeJavaHome(folder, L"jre-11", L"11.0.2", false, {L"server"});
    const std::wstring other = makeJavaHome(folder, L"jre-21", L"21", false, {L"server"});
    // The path that makeJavaProgram returns is what the PATH source reports as the place it found
    // the home.
    const std::wstring java = makeJavaProgram(folder, L"jre-11/bin");
    makeJavaProgram(folder, L"jre-21/bin");
    const std::wstring empty = folder.folder(L"no java here");
    makeJavaProgram(folder, L"relative/bin");
    EnvironmentChange environment;
    // The trailing separator does not reach the listing, since the expected line names jdk without
    // it.
    environment.set(L"JAVA_HOME", jdk + sep);
    // Empty and relative entries would mean the current folder: they are passed over.
    environment.set(L"PATH", list + L"relative" + sep + L"bin" + list + empty + list + jre + sep + L"bin" + sep + list +
                                 other + sep + L"bin");
    // PATH holds, in order, an empty entry, a relative one, a folder without java, jre-11/bin with
    // a trailing separator, and jre-21/bin; only the jre-11 program counts.
    const std::vector<std::wstring> expected = {
        L"sdk 17.0.2 " + jdk + L" @ JAVA_HOME",
        L"jre 11.0.2 " + jre + L" @ " + java,
    };
    EXPECT_EQ(further(), expected);
}

// An empty release argument makes a home without a release file, as the Windows key table notes.
// With no version to read, JAVA_HOME adds nothing.
TEST(FurtherSources, AHomeWithoutAVersionIsLeftOut) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const std::wstring home = makeJavaHome(registration.folder(), L"jdk", L"", true, {L"server"});
    EnvironmentChange environment;
    environment.set(L"JAVA_HOME", home);
    EXPECT_EQ(further(), std::vector<std::wstring>());
}

#ifndef _WIN32

namespace {

// A symbolic link at the path to the target.
int makeLink(const std::wstring& target, const std::wstring& path) {
    // symlink returns 0 on success and -1 on failure, so callers ASSERT_EQ the result against 0
    // before relying on the link. The target is stored as the text given, which here is an
    // absolute path.
    return symlink(platform::toNarrow(target).c_str(), platform::toNarrow(path).c_str());
}

}  // namespace

// PATH names usr/bin/java, which is a link to etc/alternatives/java, which is itself a link to the
// real program. The home is read through both links, while the found-at keeps the spelling met on
// PATH.
TEST(FurtherSources, JavaOnPathThroughLinksLeadsToTheRealHome) {
    JvmRegistration registration;
    const TempDir& folder = registration.folder();
    const std::wstring home = makeJavaHome(folder, L"real/jdk-21", L"21.0.1", true, {L"server"});
    const std::wstring java = makeJavaProgram(folder, L"real/jdk-21/bin");
    const std::wstring alternatives = folder.folder(L"etc/alternatives");
    const std::wstring bin = folder.folder(L"usr/bin");
    // The target is made first and each link points at an existing path, giving the chain
    // usr/bin/java to etc/alternatives/java to real/jdk-21/bin/java.
    ASSERT_EQ(makeLink(java, alternatives + L"/java"), 0);
    ASSERT_EQ(makeLink(alternatives + L"/java", bin + L"/java"), 0);
    EnvironmentChange environment;
    environment.set(L"PATH", bin);
    EXPECT_EQ(further(), std::vector<std::wstring>{L"sdk 21.0.1 " + home + L" @ " + bin + L"/java"});
}

// Entries of a candidates folder come in name order. The 17.0.9 folder comes before the 21.0.1 one
// because '1' precedes '2', and current comes after both because 'c' sorts after digits. The
// found-at is the containing folder, not the home.
TEST(FurtherSources, SdkmanAndIdeFoldersInNameOrder) {
    JvmRegistration registration;
    const TempDir& folder = registration.folder();
    const std::wstring sdkman = L"user home/.sdkman/candidates/java";
    const std::wstring tem = makeJavaHome(folder, sdkman + L"/21.0.1-tem", L"21.0.1", true, {L"server"});
    const std::wstring zulu = makeJavaHome(folder, sdkman + L"/17.0.9-zulu", L"17.0.9", true, {L"server"});
    // current is a link to the 21.0.1 home. It is listed again under its own unresolved path, and
    // the selection later counts the two as one.
    ASSERT_EQ(makeLink(tem, folder.at(sdkman + L"/current")), 0);
    const std::wstring jbr = makeJavaHome(folder, L"user home/.jdks/jbr-17", L"17.0.8", false, {L"server"});
    // Two things are left out of the listing: a home with no release file, and a plain file among
    // the homes.
    makeJavaHome(folder, L"user home/.jdks/broken", L"", true, {L"server"});
    folder.file(L"user home/.jdks/notes.txt");
    const std::wstring sdkmanFolder = folder.at(sdkman);
    const std::wstring jdksFolder = folder.at(L"user home/.jdks");
    const std::vector<std::wstring> expected = {
        L"sdk 17.0.9 " + zulu + L" @ " + sdkmanFolder,
        L"sdk 21.0.1 " + tem + L" @ " + sdkmanFolder,
        L"sdk 21.0.1 " + sdkmanFolder + L"/current @ " + sdkmanFolder,  // one home twice: the selection counts it once
        L"jre 17.0.8 " + jbr + L" @ " + jdksFolder,
    };
    EXPECT_EQ(further(), expected);
}

#else

// Machine keys come before the user key. Among the machine keys, the expected order differs from
// the order the keys are written below, so writing order does not decide the listing.
TEST(FurtherSources, VendorKeysOfTheMachineThenOfTheUser) {
    JvmRegistration registration;
    SKIP_UNLESS_USABLE(registration);
    const TempDir& folder = registration.folder();
    // currentUser picks HKEY_CURRENT_USER over HKEY_LOCAL_MACHINE, and value is the name of the
    // registry value that holds the home.
    struct Key {
        bool currentUser;
        const wchar_t* path;  // below SOFTWARE
        const wchar_t* value;
        const wchar_t* home;
        const wchar_t* release;  // empty: the home has no release file
    } keys[] = {
        {true, L"Eclipse Adoptium\\JDK\\21.0.1.12\\hotspot\\MSI", L"Path", L"user-temurin", L"21.0.1"},
        {false, L"BellSoft\\Liberica\\liberica-17", L"InstallationPath", L"liberica", L"17.0.9"},
        {false, L"Azul Systems\\Zulu\\zulu-11", L"InstallationPath", L"zulu", L"11.0.21"},
        {false, L"Microsoft\\JDK\\17.0.9.8\\hotspot\\MSI", L"Path", L"microsoft", L""},
        {false, L"AdoptOpenJDK\\JRE\\11.0.2.9\\openj9\\MSI", L"Path", L"openj9", L"11.0.2"},
        {false, L"Eclipse Foundation\\JDK\\17.0.9.9\\hotspot\\MSI", L"Path", L"foundation", L"17.0.9"},
        {false, L"Eclipse Adoptium\\JRE\\8.0.392.8\\hotspot\\MSI", L"Path", L"temurin-jre", L"1.8.0_392"},
        {false, L"JavaSoft\\JRE\\1.8.0_391", L"JavaHome", L"oracle-jre", L"1.8.0_391"},
        {false, L"JavaSoft\\JDK\\17.0.9", L"JavaHome", L"oracle", L"17.0.9"},
    };
    for (const Key& key : keys) {
        // A key counts as a development kit unless its path contains JRE. The two InstallationPath
        // keys contain neither, so both are listed as sdk.
        const bool developmentKit = std::wstring(key.path).find(L"JRE") == std::wstring::npos;
        const std::wstring home = makeJavaHome(folder, key.home, key.release, developmentKit, {L"server"});
        // Vendor installers write the home with a final separator; JavaSoft's without.
        const std::wstring written = std::wstring(key.value) == L"Path" ? home + L"\\" : home;
        // The registry path is written below SOFTWARE, the same prefix that the expected HKEY_
        // names add back.
        registration.writeFurtherValue(key.currentUser, L"SOFTWARE\\" + std::wstring(key.path), key.value, written);
    }
    // This builds the expected line for a home given by its relative name. folder.at makes the
    // path full, and unlike the value written to the registry it has no final separator, so the
    // listing must drop that separator.
    auto listed = [&](const wchar_t* what, const wchar_t* home, const std::wstring& key) {
        return std::wstring(what) + L" " + folder.at(home) + L" @ " + key;
    };
    const std::wstring machine = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\";
    const std::wstring user = L"HKEY_CURRENT_USER\\SOFTWARE\\";
    const std::vector<std::wstring> expected = {
        listed(L"sdk 17.0.9", L"oracle", machine + L"JavaSoft\\JDK\\17.0.9"),
        listed(L"jre 1.8.0_391", L"oracle-jre", machine + L"JavaSoft\\JRE\\1.8.0_391"),
        listed(L"jre 1.8.0_392", L"temurin-jre", machine + L"Eclipse Adoptium\\JRE\\8.0.392.8\\hotspot\\MSI"),
        listed(L"sdk 17.0.9", L"foundation", machine + L"Eclipse Foundation\\JDK\\17.0.9.9\\hotspot\\MSI"),
        listed(L"jre 11.0.2", L"openj9", machine + L"AdoptOpenJDK\\JRE\\11.0.2.9\\openj9\\MSI"),
        // Without a release file the subkey's name is the version.
        listed(L"sdk 17.0.9.8", L"microsoft", machine + L"Microsoft\\JDK\\17.0.9.8\\hotspot\\MSI"),
        listed(L"sdk 11.0.21", L"zulu", machine + L"Azul Systems\\Zulu\\zulu-11"),
        listed(L"sdk 17.0.9", L"liberica", machine + L"BellSoft\\Liberica\\liberica-17"),
        listed(L"sdk 21.0.1", L"user-temurin", user + L"Eclipse Adoptium\\JDK\\21.0.1.12\\hotspot\\MSI"),
    };
    EXPECT_EQ(further(), expected);
}

#endif

TEST(JVMLibraryFormat, OnlyALibraryOfAnotherProcessorOrWidthIsTold) {
    // own is the width in bits of this process's pointers, 64 or 32, and other is the opposite. A
    // 64-bit build therefore tests a 32-bit header, and the reverse.
    const unsigned own = sizeof(void*) * 8;
    const unsigned other = own == 64 ? 32 : 64;
    const std::wstring ownText = std::to_wstring(own), otherText = std::to_wstring(other);
    TempDir folder;
    // Each case writes its bytes to a file. Only a readable header of another width, processor or
    // byte order yields a message; plain text, an empty file and a header cut to 16 bytes all give
    // an empty one.
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring message;  // after "The JVM library <path>"
    } cases[] = {
        {"this process's own", libraryHeader(own, ownMachine(own)), L""},
        {"the other width", libraryHeader(other, ownMachine(other)),
         L" is " + otherText + L"-bit, this launcher is " + ownText + L"-bit: use the " + otherText +
             L"-bit launcher or a " + ownText + L"-bit JVM."},
        {"another processor", libraryHeader(own, foreignMachine()),
         L" is for " + std::wstring(foreignFamily) + L", this launcher is for " + ownFamily +
             L": use a JVM built for " + ownFamily + L"."},
        {"an unknown processor", libraryHeader(own, 0x7777),
         L" is for another processor, this launcher is for " + std::wstring(ownFamily) + L": use a JVM built for " +
             ownFamily + L"."},
#ifndef _WIN32
        {"the other byte order", libraryHeader(own, ownMachine(own), true),
         L" is for " + std::wstring(ownFamily) + L" (big-endian), this launcher is for " + ownFamily +
             L": use a JVM built for " + ownFamily + L"."},
#endif
        {"not a library", "not a library at all", L""},
        {"empty", "", L""},
        {"cut short", libraryHeader(own, ownMachine(own)).substr(0, 16), L""},
    };
    // index gives every case its own file, lib0, lib1 and so on, so no file is reused.
    int index = 0;
    for (const Case& c : cases) {
        const std::wstring path = folder.file(L"lib" + std::to_wstring(index++), c.bytes);
        // An empty message means the whole result must be empty, not just the part after the
        // prefix.
        const std::wstring expected = c.message.empty() ? L"" : L"The JVM library " + path + c.message;
        EXPECT_EQ(platform::jvmLibraryMismatch(path), expected) << c.name;
    }
    // A file that does not exist is not reported as a mismatch either.
    EXPECT_EQ(platform::jvmLibraryMismatch(folder.at(L"missing")), L"");
    // The stub library whose path TOVIR_STUBJVM_PATH holds, read as UTF-8, must also match this
    // process.
    EXPECT_EQ(platform::jvmLibraryMismatch(platform::fromUtf8(TOVIR_STUBJVM_PATH)), L"");
}

// Loading a library of the other width throws a FailureMessage carrying exactly the text that
// jvmLibraryMismatch gives. If the constructor returns instead, the test fails.
TEST(JVMLibraryFormat, LoadingALibraryOfTheOtherWidthSaysSo) {
    TempDir folder;
    const std::wstring path = folder.file(L"jvm", otherWidthLibrary());
    try {
        platform::JVMLibrary library(path);
        ADD_FAILURE() << "loaded";
    } catch (const FailureMessage& message) {
        EXPECT_EQ(message, platform::jvmLibraryMismatch(path));
    }
}
