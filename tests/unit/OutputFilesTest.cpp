#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Files.h"
#include "platform/OutputFiles.h"

namespace {

namespace fs = std::filesystem;

std::string contentOf(const std::wstring& path) {
    std::string content;
    platform::readConfigurationFile(path, content);
    return content;
}

TEST(OutputFiles, NewFilesOnlyAndFoldersEmptiedWithoutFollowingLinks) {
    TempDir dir;
    const std::wstring folder = dir.at(L"out");
    EXPECT_TRUE(platform::makeFolder(folder));
    EXPECT_TRUE(platform::makeFolder(folder));  // already there: fine
    EXPECT_TRUE(platform::writeNewFile(dir.at(L"out/b.txt"), "bytes", false));
    EXPECT_FALSE(platform::writeNewFile(dir.at(L"out/b.txt"), "other", false));
    EXPECT_EQ(contentOf(dir.at(L"out/b.txt")), "bytes");
    EXPECT_FALSE(platform::makeFolder(dir.at(L"out/b.txt")));  // a file is there
    EXPECT_TRUE(platform::makeFolder(dir.at(L"out/a")));
    EXPECT_TRUE(platform::writeNewFile(dir.at(L"out/a/deep.jar"), std::string(70000, 'x'), false));
    EXPECT_EQ(platform::folderNames(folder), (std::vector<std::wstring>{L"a", L"b.txt"}));
    EXPECT_EQ(contentOf(dir.at(L"out/a/deep.jar")).size(), 70000u);

    dir.file(L"outside/keep.txt", "kept");
#ifndef _WIN32
    // A link in the folder is removed, not followed; a new file is never written through one.
    fs::create_directory_symlink(fs::path(dir.at(L"outside")), fs::path(dir.at(L"out/link")));
    fs::create_symlink(fs::path(dir.at(L"outside/new.txt")), fs::path(dir.at(L"out/dangling")));
    EXPECT_TRUE(platform::isLink(dir.at(L"out/link")));
    EXPECT_FALSE(platform::makeFolder(dir.at(L"out/link")));
    EXPECT_FALSE(platform::writeNewFile(dir.at(L"out/dangling"), "through", false));
    EXPECT_FALSE(fs::exists(fs::path(dir.at(L"outside/new.txt"))));
#endif
    EXPECT_TRUE(platform::emptyFolder(folder));
    EXPECT_TRUE(platform::folderNames(folder).empty());
    EXPECT_EQ(contentOf(dir.at(L"outside/keep.txt")), "kept");
    EXPECT_TRUE(platform::folderNames(dir.at(L"missing")).empty());
}

}  // namespace
