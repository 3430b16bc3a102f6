#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/PackArguments.h"

namespace {

TEST(PackArguments, OptionsInAnyOrderAroundTheInput) {
    const PackCommand command = parsePackArguments({L"app.jar", L"--name", L"App", L"-t", L"linux,win32", L"--target=win64",
                                                    L"-t", L"win32", L"--console", L"--icon=app.png", L"-o", L"out", L"-f"});
    ASSERT_TRUE(command.valid()) << command.error;
    EXPECT_EQ(command.input, L"app.jar");
    EXPECT_EQ(command.name, L"App");
    EXPECT_EQ(command.targets, (std::vector<std::wstring>{L"win32", L"win64", L"linux"}));
    EXPECT_EQ(command.icon, L"app.png");
    EXPECT_EQ(command.output, L"out");
    EXPECT_TRUE(command.console);
    EXPECT_TRUE(command.force);
    EXPECT_FALSE(command.startupArchive);

    const PackCommand dashed = parsePackArguments({L"-n", L"App", L"-t", L"linux", L"--", L"-app.jar"});
    EXPECT_TRUE(dashed.valid()) << dashed.error;
    EXPECT_EQ(dashed.input, L"-app.jar");
    EXPECT_EQ(dashed.output, L"dist");
}

TEST(PackArguments, HelpAndVersionWhateverElseIsGiven) {
    EXPECT_EQ(parsePackArguments({L"--bogus=1", L"-h"}).action, PackAction::pack);
    EXPECT_EQ(parsePackArguments({L"x.jar", L"-h", L"--bogus"}).action, PackAction::help);
    EXPECT_EQ(parsePackArguments({L"--version"}).action, PackAction::version);
    EXPECT_TRUE(parsePackArguments({L"--help"}).valid());
}

TEST(PackArguments, UsageErrors) {
    struct Case {
        std::vector<std::wstring> arguments;
        std::wstring error;
    } cases[] = {
        {{L"-n", L"A", L"-t", L"linux"}, L"the jar or folder of jars is missing"},
        {{L"a.jar", L"-t", L"linux"}, L"--name is missing"},
        {{L"a.jar", L"-n", L"A"}, L"--target is missing"},
        {{L"a.jar", L"-n", L"A", L"-t", L"macos"}, L"unknown target \"macos\"; the targets are win32, win64, linux and linux-aarch64"},
        {{L"a.jar", L"-n", L"A", L"-t", L"linux,"}, L"unknown target \"\"; the targets are win32, win64, linux and linux-aarch64"},
        {{L"a.jar", L"b.jar"}, L"one jar or folder is packed at a time, not also \"b.jar\""},
        {{L"a.jar", L"--bogus"}, L"unknown option --bogus"},
        {{L"a.jar", L"--name"}, L"--name takes a value"},
        {{L"a.jar", L"--console=yes"}, L"--console takes no value"},
        {{L"a.jar", L"-n", L"a/b", L"-t", L"linux"},
         L"--name \"a/b\" is not a file name (no / \\ : * ? \" < > |, no control character, no blank or dot at the end)"},
        {{L"a.jar", L"-n", L"app.", L"-t", L"linux"},
         L"--name \"app.\" is not a file name (no / \\ : * ? \" < > |, no control character, no blank or dot at the end)"},
        {{L"a.jar", L"-n", L"A", L"-t", L"linux", L"--max-heap", L"lots"},
         L"--max-heap takes a size such as 512m or 2g, not \"lots\""},
        {{L"a.jar", L"-n", L"A", L"-t", L"linux", L"--max-heap", L"0m"},
         L"--max-heap takes a size such as 512m or 2g, not \"0m\""},
        {{L"a.jar", L"-n", L"A", L"-t", L"linux", L"--max-heap-percent", L"101"},
         L"--max-heap-percent takes a whole number from 1 to 100, not \"101\""},
        {{L"a.jar", L"-n", L"A", L"-t", L"linux", L"--java-download-url", L"http://example.com"},
         L"--java-download-url takes an https: address, not \"http://example.com\""},
        {{L"a.jar", L"-n", L"A", L"-t", L"linux", L"--company", L"A\nB"}, L"an option's value holds a control character"},
    };
    for (const Case& c : cases) {
        const PackCommand command = parsePackArguments(c.arguments);
        EXPECT_EQ(command.error, c.error) << c.error;
    }
    EXPECT_EQ(packUsageErrorText(parsePackArguments({L"--x\x1b"})),
              std::string("tovir-pack: error: unknown option --x\\u001b\n") + packUsage + "\n");
}

}  // namespace
