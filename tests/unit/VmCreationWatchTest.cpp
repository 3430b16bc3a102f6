#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "launch/VmCreationWatch.h"
#include "launch/VmOutputCapture.h"

// What the VM prints while it is being created becomes the one-line reason of the failure;
// what it prints at any time still reaches its stream.
namespace {

using PrintHook = jint(JNICALL*)(std::FILE*, const char*, va_list);
using ExitHook = void(JNICALL*)(jint);

// As the VM calls its print hook: a format and its arguments.
jint vmPrint(std::FILE* stream, const char* format, ...) {
    const auto hook = reinterpret_cast<PrintHook>(VmCreationWatch::hookOptions()[0].extraInfo);
    va_list arguments;
    va_start(arguments, format);
    const jint written = hook(stream, format, arguments);
    va_end(arguments);
    return written;
}

std::string contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    return text;
}

[[noreturn]] void neverCalled(const ReportedFailure&) {
    std::abort();
}

}  // namespace

TEST(VmOutputCapture, KeepsTheEndOfTheOutputAsOneLine) {
    const std::string filler(VmOutputCapture::keptLength, 'x');
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::wstring line;
    } cases[] = {
        {"nothing", {}, L""},
        {"blanks only", {" \n\t\r\n"}, L""},
        {"lines joined by one space",
         {"Error occurred during initialization of VM\n", "Too small ", "maximum heap", "\r\n"},
         L"Error occurred during initialization of VM Too small maximum heap"},
        {"runs of blanks and ends trimmed", {"\n  a \t\t b  \n\n c\n"}, L"a b c"},
        {"a line whose start was dropped is left out", {filler + "\n", "first whole line\n", "reason\n"},
         L"first whole line reason"},
        {"a single overlong line keeps its end",
         {filler, "tail"},
         std::wstring(VmOutputCapture::keptLength - 4, L'x') + L"tail"},
        {"long output stays bounded and keeps the reason",
         {std::string(10 * VmOutputCapture::keptLength, 'y') + "\n", "Error occurred during initialization of VM\n",
          "reason\n"},
         L"Error occurred during initialization of VM reason"},
    };
    for (const Case& c : cases) {
        VmOutputCapture capture;
        for (const std::string& piece : c.pieces) capture.append(piece);
        EXPECT_EQ(capture.line(), c.line) << c.name;
        capture.clear();
        EXPECT_EQ(capture.line(), L"") << c.name;
    }
}

TEST(VmCreationWatch, OutputReachesItsStreamAlwaysAndIsKeptOnlyWhileWatching) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(vmPrint(stream, "%s %d\n", "before", 1), 9);
    std::wstring printed;
    {
        const VmCreationWatch watch(neverCalled);
        vmPrint(stream, "%s\n", "during");
        vmPrint(stream, "%s %s\n", "the", std::string(600, 'z').c_str());  // beyond the hook's own buffer
        printed = watch.printed();
    }
    vmPrint(stream, "after\n");
    EXPECT_EQ(contents(stream), "before 1\nduring\nthe " + std::string(600, 'z') + "\nafter\n");
    EXPECT_EQ(printed, L"during the " + std::wstring(600, L'z'));
    std::fclose(stream);
}

TEST(VmCreationWatch, ExitAndAbortOutsideAWatchLeaveTheEndToTheVm) {
    // Returning is what lets System.exit(n) end with n after its shutdown hooks.
    reinterpret_cast<ExitHook>(VmCreationWatch::hookOptions()[1].extraInfo)(5);
    reinterpret_cast<void(JNICALL*)()>(VmCreationWatch::hookOptions()[2].extraInfo)();
    SUCCEED();
}
