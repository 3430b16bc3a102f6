#include <gtest/gtest.h>

#include <string>

#include "pack/Bytes.h"
#include "pack/PeImage.h"
#include "pack/VersionResource.h"
#include "platform/LibraryHeader.h"

namespace {

constexpr std::size_t optionalAt = 64 + 24, directoriesAt = optionalAt + 96, sectionsAt = directoriesAt + 16 * 8;

struct SectionSpec {
    const char* name;
    std::uint32_t virtualAddress, virtualSize, rawAt;
    std::string data;  // padded to 0x200
};

// A small PE32 file: headers, then each section's data 0x200 bytes long.
std::string peFile(const std::vector<SectionSpec>& sections) {
    std::string file(0x200, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    putU32(file, 60, 64);
    file.replace(64, 4, std::string("PE\0\0", 4));
    putU16(file, 64 + 4, 0x14c);
    putU16(file, 64 + 6, static_cast<std::uint32_t>(sections.size()));
    putU16(file, 64 + 20, 96 + 16 * 8);
    putU16(file, optionalAt, 0x10b);
    putU32(file, optionalAt + 8, 0x400);
    putU32(file, optionalAt + 32, 0x1000);
    putU32(file, optionalAt + 36, 0x200);
    putU32(file, optionalAt + 56, 0x4000);
    putU32(file, optionalAt + 60, 0x200);
    putU16(file, optionalAt + 68, platform::peGuiSubsystem);
    putU32(file, optionalAt + 92, 16);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const SectionSpec& s = sections[i];
        const std::size_t header = sectionsAt + i * 40;
        file.replace(header, std::string(s.name).size(), s.name);
        putU32(file, header + 8, s.virtualSize);
        putU32(file, header + 12, s.virtualAddress);
        putU32(file, header + 16, 0x200);
        putU32(file, header + 20, s.rawAt);
        std::string data = s.data;
        data.resize(0x200, '\0');
        file += data;
        if (std::string(s.name) == ".rsrc") {
            putU32(file, directoriesAt + 2 * 8, s.virtualAddress);
            putU32(file, directoriesAt + 2 * 8 + 4, s.virtualSize);
        }
        if (std::string(s.name) == ".reloc") {
            putU32(file, directoriesAt + 5 * 8, s.virtualAddress + 4);
            putU32(file, directoriesAt + 5 * 8 + 4, 8);
        }
    }
    return file;
}

ResourceTree smallTree() {
    ResourceTree tree;
    tree[ResourceId::of(resourceManifest)][ResourceId::of(1)][0x409].bytes = "<assembly/>";
    tree[ResourceId{0, u"PNG"}][ResourceId{0, u"logo"}][0].bytes = "png";
    return tree;
}

std::string standardFile() {
    const std::string resources = writeResourceTree(smallTree(), 0x2000);
    return peFile({{".text", 0x1000, 0x10, 0x200, "code"},
                   {".rsrc", 0x2000, static_cast<std::uint32_t>(resources.size()), 0x400, resources},
                   {".reloc", 0x3000, 0x10, 0x600, "relocations!"}});
}

TEST(PackPeImage, ResourceTreeRoundTripsWithNamesFirst) {
    ResourceTree tree = smallTree();
    tree[ResourceId{0, u"png"}][ResourceId::of(7)][0x407] = {"other", 1252};
    const std::string section = writeResourceTree(tree, 0x5000);
    ResourceTree read;
    std::string error;
    ASSERT_TRUE(readResourceTree(section, 0x5000, read, error)) << error;
    EXPECT_EQ(writeResourceTree(read, 0x5000), section);
    EXPECT_EQ((read[ResourceId{0, u"png"}][ResourceId::of(7)][0x407].codePage), 1252u);
    // The root lists two named types, then one numbered.
    EXPECT_EQ(readU16(section, 12), 2u);
    EXPECT_EQ(readU16(section, 14), 1u);
    EXPECT_FALSE(readResourceTree(section, 0x6000, read, error));
    EXPECT_EQ(error, "a resource's data lies outside the section");
    EXPECT_FALSE(readResourceTree(section.substr(0, 20), 0x5000, read, error));
}

TEST(PackPeImage, GrowingResourcesMoveTheRelocationsAndFixTheHeaders) {
    const PeImage image = readPeImage(standardFile());
    ASSERT_EQ(image.error, "");
    EXPECT_FALSE(image.pe32plus);
    ResourceTree tree;
    std::string error;
    ASSERT_TRUE(readResources(image, tree, error)) << error;
    EXPECT_EQ(tree[ResourceId::of(resourceManifest)][ResourceId::of(1)][0x409].bytes, "<assembly/>");

    tree[ResourceId::of(resourceVersion)][ResourceId::of(1)][0x409].bytes = std::string(0x1400, 'v');
    std::string out;
    ASSERT_TRUE(rewritePeImage(image, tree, platform::peConsoleSubsystem, out, error)) << error;
    const std::size_t rsrc = sectionsAt + 40, reloc = sectionsAt + 80;
    const std::uint32_t rsrcSize = readU32(out, rsrc + 8);
    EXPECT_EQ(readU32(out, directoriesAt + 2 * 8 + 4), rsrcSize);
    EXPECT_EQ(readU32(out, rsrc + 16), 0x1600u);                       // raw size, file-aligned
    EXPECT_EQ(readU32(out, reloc + 12), 0x4000u);                      // the relocations' new address
    EXPECT_EQ(readU32(out, reloc + 20), 0x400u + 0x1600u);             // and place in the file
    EXPECT_EQ(readU32(out, directoriesAt + 5 * 8), 0x4004u);           // their directory moved with them
    EXPECT_EQ(out.substr(0x1A00, 12), "relocations!");
    EXPECT_EQ(readU32(out, optionalAt + 56), 0x5000u);                 // SizeOfImage
    EXPECT_EQ(readU32(out, optionalAt + 8), 0x400u + 0x1400u);         // SizeOfInitializedData
    EXPECT_EQ(readU16(out, optionalAt + 68), platform::peConsoleSubsystem);
    EXPECT_EQ(readU32(out, optionalAt + 64), peChecksum(out, optionalAt + 64));
    EXPECT_NE(readU32(out, optionalAt + 64), 0u);
    EXPECT_EQ(out.size(), 0x1C00u);

    ResourceTree again;
    ASSERT_TRUE(readResources(readPeImage(out), again, error)) << error;
    EXPECT_EQ(writeResourceTree(again, 0x2000), writeResourceTree(tree, 0x2000));
    std::string twice;
    ASSERT_TRUE(rewritePeImage(readPeImage(out), again, platform::peConsoleSubsystem, twice, error)) << error;
    EXPECT_EQ(twice, out);
}

TEST(PackPeImage, ChecksumIsTheLoadersSum) {
    // Words 0x0001 and 0xFFFF fold to 0x0001; the checksum field counts as zero; plus the length.
    const std::string bytes("\x01\x00\xFF\xFF\xAA\xBB\xCC\xDD\x02", 9);
    EXPECT_EQ(peChecksum(bytes, 4), 0x0001u + 0x0002u + 9u);
}

TEST(PackPeImage, RefusesWhatCannotBeRewritten) {
    const std::string resources = writeResourceTree(smallTree(), 0x2000);
    const std::uint32_t size = static_cast<std::uint32_t>(resources.size());
    std::string signedFile = standardFile();
    putU32(signedFile, directoriesAt + 4 * 8, 0x800);
    struct Case {
        std::string file, error;
    } cases[] = {
        {"MZ" + std::string(100, '\0'), "it is not a Windows executable (no PE header)"},
        {"ELF", "it is not a Windows executable (no MZ header)"},
        {peFile({{".text", 0x1000, 0x10, 0x200, "code"}, {".rsrc", 0x2000, size, 0x400, resources},
                 {".data", 0x3000, 0x10, 0x600, "data"}}),
         "its resource section is followed by .data"},
        {peFile({{".text", 0x1000, 0x10, 0x200, "code"}}), "it has no resource section"},
        {signedFile, "it is signed; sign the application after packing it"},
        {standardFile() + "overlay", "it carries data after its last section"},
    };
    for (const Case& c : cases) {
        const PeImage image = readPeImage(c.file);
        std::string out, error = image.error;
        if (error.empty()) {
            EXPECT_FALSE(rewritePeImage(image, smallTree(), platform::peGuiSubsystem, out, error)) << c.error;
        }
        EXPECT_EQ(error, c.error);
    }
}

TEST(PackPeImage, VersionNumbersFromVersionTexts) {
    struct Case {
        std::wstring text;
        bool valid;
        VersionNumbers numbers;
    } cases[] = {
        {L"1.2.3", true, {1, 2, 3, 0}},
        {L"2.3.1-SNAPSHOT", true, {2, 3, 1, 0}},
        {L"10.0.0.7.9", true, {10, 0, 0, 7}},
        {L"4", true, {4, 0, 0, 0}},
        {L"65535.1", true, {65535, 1, 0, 0}},
        {L"65536", false, {}},
        {L"v1.2", false, {}},
        {L"", false, {}},
    };
    for (const Case& c : cases) {
        VersionNumbers numbers;
        EXPECT_EQ(versionNumbers(c.text, numbers), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(numbers, c.numbers) << c.text;
        }
    }
}

TEST(PackPeImage, VersionResourceLayout) {
    VersionInfo info;
    info.fileVersion = {1, 2, 3, 4};
    info.productVersion = {5, 6, 7, 8};
    info.strings = {{u"ProductName", u"App"}, {u"CompanyName", u""}};
    const std::string bytes = versionResource(info);
    EXPECT_EQ(readU16(bytes, 0), bytes.size());
    EXPECT_EQ(readU16(bytes, 2), 52u);  // the fixed information
    // "VS_VERSION_INFO" and its NUL end at 6 + 32 = 38, padded to 40.
    EXPECT_EQ(readU32(bytes, 40), 0xFEEF04BDu);
    EXPECT_EQ(readU32(bytes, 48), 0x00010002u);
    EXPECT_EQ(readU32(bytes, 52), 0x00030004u);
    EXPECT_EQ(readU32(bytes, 56), 0x00050006u);
    const std::u16string key = u"ProductName";
    const std::string wide(reinterpret_cast<const char*>(key.data()), key.size() * 2);
    const std::size_t at = bytes.find(wide);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(readU16(bytes, at - 2), 1u);  // text
    EXPECT_EQ(readU16(bytes, at - 4), 4u);  // "App" and its NUL, in words
    EXPECT_EQ((at - 6) % 4, 0u);
    EXPECT_EQ(bytes.find(std::string("C\0o\0m\0p", 7)), std::string::npos);  // an empty value is left out
}

}  // namespace
