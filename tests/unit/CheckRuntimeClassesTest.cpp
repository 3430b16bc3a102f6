#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "ModulesImageBytes.h"
#include "TempDir.h"
#include "ZipBytes.h"
#include "launch/ModulesImage.h"
#include "launch/RuntimeClasses.h"
#include "platform/ReadOnlyFile.h"

namespace {

using Lookup = RuntimeClassLookup;

const char* nameOf(Lookup lookup) {
    return lookup == Lookup::found ? "found" : lookup == Lookup::absent ? "absent" : "unknown";
}

struct ClassCase {
    std::wstring className;
    Lookup expected;
};

void expectLookups(const std::wstring& javaHome, const std::vector<ClassCase>& cases) {
    for (const ClassCase& c : cases) {
        EXPECT_STREQ(nameOf(findRuntimeClass(javaHome, c.className)), nameOf(c.expected)) << javaHome << ": " << c.className;
    }
}

TEST(CheckRuntimeClasses, InstalledJdksHoldTheirOwnClasses) {
    const std::vector<ClassCase> cases = {
        {L"java.lang.String", Lookup::found},
        {L"java/lang/String", Lookup::found},
        {L"java.lang.Strin", Lookup::absent},
        {L"java.lang.string", Lookup::absent},
        {L"java.lang", Lookup::absent},
        {L"javax.swing.JFrame", Lookup::found},
        {L"com.sun.tools.javac.Main", Lookup::found},
        {L"java.util.Map$Entry", Lookup::found},
        {L"com.example.Main", Lookup::absent},
        {L"", Lookup::absent},
    };
    int tried = 0;
    for (const std::wstring home : {L"/usr/lib/jvm/java-17-openjdk-amd64", L"/usr/lib/jvm/temurin-25-jdk-amd64"}) {
        if (platform::pathKind(home + L"/lib/modules") != platform::PathKind::file) continue;
        expectLookups(home, cases);
        ++tried;
    }
    if (tried == 0) GTEST_SKIP() << "neither OpenJDK 17 nor Temurin 25 is installed under /usr/lib/jvm";
}

const std::vector<std::string> imageNames = {
    "/java.base/java/lang/String.class", "/java.base/java/lang/Object.class", "/java.base/module-info.class",
    "/app/com/example/Main.class",       "/app/Toplevel.class",                "/app/com/example/notes.txt",
    "/packages/java.lang/java.base",      "/packages/com.example/app",
};

TEST(CheckModulesImage, FindsClassesOfEveryModuleInEitherByteOrder) {
    const std::vector<std::pair<std::string, Lookup>> cases = {
        {"java/lang/String", Lookup::found},   {"java/lang/Object", Lookup::found},
        {"com/example/Main", Lookup::found},   {"Toplevel", Lookup::found},
        {"module-info", Lookup::found},        {"java/lang/Strin", Lookup::absent},
        {"com/example/main", Lookup::absent},  {"com/example/notes", Lookup::absent},
        {"example/Main", Lookup::absent},      {"java.lang/java.base", Lookup::absent},
        {"java/lang", Lookup::absent},         {"Main", Lookup::absent},
    };
    for (bool bigEndian : {false, true}) {
        const std::string bytes = modulesImage(imageNames, bigEndian).bytes;
        for (const auto& [classPath, expected] : cases) {
            EXPECT_STREQ(nameOf(findClassInModulesImage(bytes, classPath)), nameOf(expected))
                << classPath << (bigEndian ? " big-endian" : " little-endian");
        }
    }
}

void putWord(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Every kind of damage makes the answer unknown, never a wrong one or a crash.
TEST(CheckModulesImage, DamagedIndexIsUnknown) {
    const ModulesImage image = modulesImage(imageNames);
    const std::uint32_t tableLength = static_cast<std::uint32_t>(imageNames.size());
    const std::uint32_t locationsSize = static_cast<std::uint32_t>(image.stringsAt - image.locationsAt);
    const std::uint32_t stringsSize = static_cast<std::uint32_t>(image.bytes.size() - image.stringsAt);
    auto edited = [&](auto edit) {
        std::string bytes = image.bytes;
        edit(bytes);
        return bytes;
    };
    // The slot that the hash of String's full name redirects to, and the one it lands on.
    const std::string stringName = "/java.base/java/lang/String.class";
    const std::size_t redirectSlot = modulesImageHash(stringName, 0x01000193) % tableLength;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", image.bytes.substr(0, modulesImageHeaderSize)},
        {"cut in the strings", image.bytes.substr(0, image.bytes.size() - 1)},
        {"garbage", std::string(400, '\x5A')},
        {"another magic", edited([](std::string& b) { putWord(b, 0, 0xCAFEBABE); })},
        {"version 2.0", edited([](std::string& b) { putWord(b, 4, 0x00020000); })},
        {"version 1.1", edited([](std::string& b) { putWord(b, 4, 0x00010001); })},
        {"table beyond the file", edited([&](std::string& b) { putWord(b, 16, 0x7FFFFFFF); })},
        {"locations beyond the file", edited([&](std::string& b) { putWord(b, 20, 0xFFFFFFFF); })},
        {"strings beyond the file", edited([&](std::string& b) { putWord(b, 24, stringsSize + 1); })},
        {"location offset past the locations",
         edited([&](std::string& b) { putWord(b, image.offsetsAt + 4, locationsSize); })},
        {"location stream running past the locations",
         edited([&](std::string& b) { b[image.stringsAt - 1] = static_cast<char>(1 << 3 | 7); })},
        {"attribute kind 9", edited([&](std::string& b) { b[image.locationsAt] = static_cast<char>(9 << 3); })},
        {"string offset past the strings",
         edited([&](std::string& b) { b.replace(image.locationsAt + 1, 4, "\xFF\xFF\xFF\xFF"); })},
        {"last string without its NUL", edited([&](std::string& b) { b.back() = 'x'; })},
        {"redirect to a slot past the table",
         edited([&](std::string& b) { putWord(b, image.redirectAt + 4 * redirectSlot, static_cast<std::uint32_t>(-1 - 1000)); })},
        {"redirect says nothing is there",
         edited([&](std::string& b) { putWord(b, image.redirectAt + 4 * redirectSlot, 0); })},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(nameOf(findClassInModulesImage(c.bytes, "java/lang/String")), "unknown") << c.what;
    }
}

TEST(CheckModulesImage, HeaderAnnouncesTheIndexSize) {
    const ModulesImage image = modulesImage(imageNames);
    EXPECT_EQ(modulesImageIndexSize(image.bytes.substr(0, modulesImageHeaderSize)), image.bytes.size());
    EXPECT_EQ(modulesImageIndexSize(modulesImage(imageNames, true).bytes), image.bytes.size());
    EXPECT_EQ(modulesImageIndexSize(image.bytes.substr(0, modulesImageHeaderSize - 1)), std::nullopt);
    EXPECT_EQ(modulesImageIndexSize(std::string(modulesImageHeaderSize, '\0')), std::nullopt);
}

TEST(CheckRuntimeClasses, ModulesFileIsReadWithinItsSize) {
    TempDir dir;
    const ModulesImage image = modulesImage(imageNames);
    const std::wstring good = dir.path() + L"/good";
    dir.file(L"good/lib/modules", image.bytes + std::string(100, '\0'));  // resources follow the index
    dir.file(L"cut/lib/modules", image.bytes.substr(0, image.bytes.size() / 2));
    dir.file(L"garbage/lib/modules", std::string(5000, '\xFF'));
    dir.file(L"empty/lib/modules");
    dir.folder(L"folder/lib/modules");
    dir.folder(L"nothing/lib");
    // A header that claims a 128 MB index (16M table slots of 8 bytes) in a file that is
    // that large but sparse: the claim is refused before anything of that size is read. Not
    // larger: a 32-bit test under emulation has 2 GB of address space for everything.
    std::string huge = image.bytes.substr(0, modulesImageHeaderSize);
    putWord(huge, 16, 0x01000000);
    // One byte at the far end makes it sparse wherever the file system can.
    std::FILE* hugeFile = std::fopen(std::filesystem::path(dir.file(L"huge/lib/modules", huge)).string().c_str(), "r+b");
    ASSERT_NE(hugeFile, nullptr);
    ASSERT_EQ(std::fseek(hugeFile, 0x09000000 - 1, SEEK_SET), 0);
    ASSERT_EQ(std::fputc(0, hugeFile), 0);
    std::fclose(hugeFile);

    expectLookups(good, {{L"java.lang.String", Lookup::found}, {L"com.example.Main", Lookup::found},
                         {L"com.example.Other", Lookup::absent}});
    for (const wchar_t* home : {L"cut", L"garbage", L"empty", L"folder", L"nothing", L"huge", L"missing"}) {
        expectLookups(dir.path() + L"/" + home, {{L"java.lang.String", Lookup::unknown}});
    }
}

// Java 8 keeps its classes in jars: those of the boot class path and of lib/ext, in
// jre/lib of a development kit or lib of a runtime.
TEST(CheckRuntimeClasses, Java8HomesAreReadFromTheirJars) {
    TempDir dir;
    dir.file(L"jdk/jre/lib/rt.jar", zipBytes({"java/lang/String.class", "javax/swing/JFrame.class"}));
    dir.file(L"jdk/jre/lib/jsse.jar", zipBytes({"sun/security/ssl/SSLSocketImpl.class"}));
    dir.file(L"jdk/jre/lib/ext/nashorn.jar", zipBytes({"jdk/nashorn/tools/Shell.class"}));
    dir.file(L"jdk/lib/tools.jar", zipBytes({"com/sun/tools/javac/Main.class"}));
    dir.file(L"jre/lib/rt.jar", zipBytes({"java/lang/String.class"}));
    dir.file(L"jre/lib/charsets.jar", "damaged");
    dir.file(L"jre/classes/com/example/Patch.class", "\xCA\xFE\xBA\xBE");
    dir.folder(L"jre/lib/ext");

    expectLookups(dir.path() + L"/jdk", {
                                            {L"java.lang.String", Lookup::found},
                                            {L"javax/swing/JFrame", Lookup::found},
                                            {L"sun.security.ssl.SSLSocketImpl", Lookup::found},
                                            {L"jdk.nashorn.tools.Shell", Lookup::found},
                                            // tools.jar is on no class path of a launch.
                                            {L"com.sun.tools.javac.Main", Lookup::absent},
                                            {L"com.example.Main", Lookup::absent},
                                        });
    expectLookups(dir.path() + L"/jre", {
                                            {L"java.lang.String", Lookup::found},
                                            {L"com.example.Patch", Lookup::found},
                                            // charsets.jar cannot be read: it might hold it.
                                            {L"com.example.Main", Lookup::unknown},
                                        });
}

}  // namespace
