#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "ZipBytes.h"
#include "check/ZipDirectory.h"
#include "platform/ReadOnlyFile.h"
#include "platform/Files.h"

namespace {

const std::vector<std::string> jarNames = {"META-INF/MANIFEST.MF", "com/example/Main.class",
                                           "caf\xc3\xa9/\xc3\x84pfel.class"};

ZipRead readNames(const std::string& bytes, std::vector<std::string>& names) {
    TempDir dir;
    platform::ReadOnlyFile file = platform::openForReading(dir.file(L"x.jar", bytes));
    EXPECT_TRUE(file);
    return file ? readZipEntryNames(file.get(), names) : ZipRead::readError;
}

constexpr std::size_t endRecordSize = 22;

// An end record with no entries, as it would stand inside a comment.
std::string fakeEndRecord() {
    return std::string("PK\x05\x06", 4) + std::string(18, '\0');
}

TEST(CheckZipDirectory, NamesComeFromTheCentralDirectoryWhateverSurroundsIt) {
    struct Case {
        const char* layoutName;
        ZipLayout layout;
        std::vector<std::string> names;
    } cases[] = {
        {"plain", {}, jarNames},
        {"no entries", {}, {}},
        {"comment", {"", "built by hand", "", false}, jarNames},
        {"largest comment", {"", std::string(0xFFFF, 'c'), "", false}, jarNames},
        {"comment holding an end record", {"", "a " + fakeEndRecord() + " b", "", false}, jarNames},
        {"stub before the archive", {std::string(5000, 'M'), "", "", false}, jarNames},
        {"bytes after the comment", {"", "c", "trailing", false}, jarNames},
        {"zip64", {"", "", "", true}, jarNames},
        {"zip64 behind a stub and a comment", {"MZ stub", "comment", "", true}, jarNames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layoutName);
        std::vector<std::string> names = {"kept"};
        EXPECT_EQ(readNames(zipBytes(c.names, c.layout), names), ZipRead::done);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.names.begin(), c.names.end());
        EXPECT_EQ(names, expected);
    }
}

TEST(CheckZipDirectory, AnEndRecordThatEndsTheCommentWinsAsInTheVm) {
    // The VM takes the last end record whose comment ends the file, even one inside
    // the real comment: it then sees no entries, and so must the check.
    std::vector<std::string> names;
    EXPECT_EQ(readNames(zipBytes(jarNames, {"", "a " + fakeEndRecord(), "", false}), names), ZipRead::done);
    EXPECT_TRUE(names.empty());
}

TEST(CheckZipDirectory, FilesWithoutAValidDirectoryAreNoZip) {
    const std::string jar = zipBytes(jarNames);
    std::string badSignature = jar;
    badSignature[badSignature.find(std::string("PK\x01\x02", 4))] = 'X';
    std::string directoryTooLarge = jar;
    directoryTooLarge.replace(jar.size() - endRecordSize + 12, 4, std::string("\0\0\0\x7F", 4));
    std::string zip64WithoutRecords = jar;
    zip64WithoutRecords.replace(jar.size() - endRecordSize + 12, 8, std::string(8, '\xFF'));
    struct Case {
        const char* fileName;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "Main-Class: com.example.Main\n"},
        {"end record cut short", jar.substr(0, jar.size() - 1)},
        {"directory entry without its signature", badSignature},
        {"directory larger than what stands before it", directoryTooLarge},
        {"overflowed fields without ZIP64 records", zip64WithoutRecords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        std::vector<std::string> names;
        EXPECT_EQ(readNames(c.bytes, names), ZipRead::notAZip);
        EXPECT_TRUE(names.empty());
    }
}

TEST(CheckZipDirectory, ReadOnlyFileOpensFilesOnlyAndTellsWhatAPathIs) {
    TempDir dir;
    // Made through the platform: the tests' file helpers cannot name it on Linux.
    const std::wstring file = dir.at(L"caf\u00e9 \u4e2d.jar");
    platform::appendToTextFile(file, "bytes");
    const std::wstring folder = dir.folder(L"lib.jar");
    EXPECT_EQ(platform::pathKind(file), platform::PathKind::file);
    EXPECT_EQ(platform::pathKind(folder), platform::PathKind::folder);
    EXPECT_EQ(platform::pathKind(dir.at(L"missing.jar")), platform::PathKind::none);
    EXPECT_FALSE(platform::openForReading(folder));
    EXPECT_FALSE(platform::openForReading(dir.at(L"missing.jar")));

    platform::ReadOnlyFile opened = platform::openForReading(file);
    ASSERT_TRUE(opened);
    std::uint64_t size = 0;
    EXPECT_TRUE(platform::fileSize(opened.get(), size));
    EXPECT_EQ(size, 5u);
    char bytes[3] = {};
    EXPECT_TRUE(platform::seekTo(opened.get(), 2));
    EXPECT_EQ(std::fread(bytes, 1, 3, opened.get()), 3u);
    EXPECT_EQ(std::string(bytes, 3), "tes");
}

}  // namespace
