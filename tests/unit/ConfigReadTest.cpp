#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ConfigTestSupport.h"
#include "JvmTestHomes.h"
#include "TempDir.h"
#include "config/PropertiesCustom.h"
#include "config/PropertiesFile.h"
#include "startup/Startup.h"
#include "settings/Properties.h"
#include "common/Failure.h"

namespace {

#ifdef _WIN32
constexpr bool onWindows = true;
#else
constexpr bool onWindows = false;
#endif

using Entries = std::vector<std::pair<int, std::wstring>>;

Entries entriesOf(const std::string& content) {
    Entries result;
    for (const PropertyFileEntry& entry : readEntriesOf(content))
        result.emplace_back(entry.getLineNumber(), entry.getLine());
    return result;
}

TEST(ConfigRead, ConfigurationFileNameReplacesOnlyAFinalExeExtension) {
    struct Case {
        const wchar_t* exe;
        const wchar_t* lap;
    } cases[] = {
        {L"C:/Apps/Tool/run.exe", L"C:/Apps/Tool/run.lap"}, {L"C:/Apps/Tool/RUN.EXE", L"C:/Apps/Tool/RUN.lap"},
        {L"C:/Apps/Tool/run.Exe", L"C:/Apps/Tool/run.lap"}, {L"C:/My.Apps/run", L"C:/My.Apps/run.lap"},
        {L"C:/Apps/run.bin", L"C:/Apps/run.bin.lap"},        {L"/opt/app/bin/run", L"/opt/app/bin/run.lap"},
        {L".exe", L".exe.lap"},                              {L"run.exe.exe", L"run.exe.lap"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PropertiesFile::getConfigurationFileName(nativePath(c.exe)), nativePath(c.lap));
    }
}

TEST(ConfigRead, LogicalLinesAndTheirLineNumbers) {
    const std::wstring longValue(6000, L'v');
    struct Case {
        const char* what;
        std::string content;
        Entries expected;
    } cases[] = {
        {"empty file", "", {}},
        {"blank lines and comments only", "\n   \n# a\n\t# b ^\n", {}},
        {"LF", "a=1\nb=2\n", {{1, L"a=1"}, {2, L"b=2"}}},
        {"CR LF", "a=1\r\nb=2\r\n", {{1, L"a=1"}, {2, L"b=2"}}},
        {"CR LF blank lines count", "\r\n\r\na\r\n", {{3, L"a"}}},
        {"lone CR stays, untrimmed", "a\rb\nc\r", {{1, L"a\rb"}, {2, L"c\r"}}},
        {"no final line feed", "a=1", {{1, L"a=1"}}},
        {"trimmed", " \t a = b \t", {{1, L"a = b"}}},
        {"indented comment; # after text is text", "   # x\na=b # note", {{2, L"a=b # note"}}},
        {"! and ; start no comment", "!a\n;b", {{1, L"!a"}, {2, L";b"}}},
        {"three continuation lines", "a=one ^\n   two\nthree", {{1, L"a=onetwo"}, {3, L"three"}}},
        {"continuation across blank and comment", "x=a^\n\n# c\nb", {{1, L"x=ab"}}},
        {"last line continues", "x=1^", {{1, L"x=1"}}},
        {"last line continues, then blanks", "x=1^\n\n# c\n", {{1, L"x=1"}}},
        {"a lone mark keeps the continuation open", "^\na=b\nc", {{1, L"a=b"}, {3, L"c"}}},
        {"a comment ending in ^ continues nothing", "# c ^\na\nb", {{2, L"a"}, {3, L"b"}}},
        {"^ inside the text is text", "a^b\nc", {{1, L"a^b"}, {2, L"c"}}},
        {"CR LF continuation", "a=1^\r\n2\r\n", {{1, L"a=12"}}},
        {"line numbers count comments", "#1\n#2\n\n#4\na=b", {{5, L"a=b"}}},
        {"a UTF-8 byte-order mark is dropped and means UTF-8",
         "\xEF\xBB\xBFtovir.main.class=x\n-Dt=Gr\xC3\xBC\xC3\x9F" "e",
         {{1, L"tovir.main.class=x"}, {2, L"-Dt=Gr\u00FC\u00DFe"}}},
        {"the mark only at the start", "a=1\n\xEF\xBB\xBF",
         {{1, L"a=1"}, {2, onWindows ? L"\u00EF\u00BB\u00BF" : L"\uFEFF"}}},
        {"bytes that are not UTF-8 are one character each", "a=\xE9\xFF", {{1, L"a=\u00E9\u00FF"}}},
        {"UTF-8 without a mark as this system reads text", "a=\xC3\xBC",
         {{1, onWindows ? L"a=\u00C3\u00BC" : L"a=\u00FC"}}},
        {"a line of 6000 characters is read whole", "a=" + std::string(6000, 'v') + "\nb",
         {{1, L"a=" + longValue}, {2, L"b"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(entriesOf(c.content), c.expected) << c.what;
}

TEST(ConfigRead, CrLfAndLfGiveTheSameEntries) {
    const std::string lf = "# settings\ntovir.main.class = a.B\n\n-Dx=1 ^\n  2\n  tovir.main.argument=y^\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(entriesOf(crlf), entriesOf(lf));
    EXPECT_EQ(entriesOf(lf).size(), 3u);
}

TEST(ConfigRead, NameAndValueSplitAtTheFirstEquals) {
    struct Case {
        const wchar_t* line;
        const wchar_t* name;
        const wchar_t* value;
    } cases[] = {
        {L"tovir.main.class = com.example.Main ", L"tovir.main.class ", L" com.example.Main "},
        {L"x=a=b", L"x", L"a=b"},
        {L"no equals", L"no equals", L"no equals"},
        {L"=v", L"", L"v"},
        {L"k=", L"k", L""},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PropertiesFile::parsePropertyName(c.line), c.name);
        EXPECT_EQ(PropertiesFile::parsePropertyValue(c.line), c.value);
    }
}

TEST(ConfigRead, CustomMeansTheFirstFiveCharactersAreTovir) {
    struct Case {
        const wchar_t* text;
        bool custom;
    } cases[] = {
        {L"tovir.main.class=x", true}, {L"tovir.debug.file=x", true}, {L"tovir", true},
        {L"tovirX=1", true},           {L"tovi=1", false},            {L"", false},
        {L"TOVIR.main.class=x", false}, {L"Tovir.main.class=x", false}, {L"${env.K}=1", false},
        {L" tovir.main.class=x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PropertiesCustom::isCustom(c.text), c.custom) << c.text;
}

TEST(ConfigReadFailure, ANulByteFailsTheLoadNamingFileAndLine) {
    TempDir dir;
    dir.file(L"app.lap", std::string("# first\r\ntovir.main.class=a.B\0junk\n", 35));
    const FailureDetailShown shown;
    Properties properties;
    properties.setFullPathAndNameOfExe(dir.at(L"app"));
    EXPECT_EQ(reportedText([&] { loadConfiguration(properties); }),
              shownWithDetail(L"The configuration file " + dir.at(L"app.lap") + L" has a NUL byte on line 2."));
    EXPECT_TRUE(properties.getMainClass().empty());
}

TEST(ConfigReadFailure, AFileThatCannotBeOpenedIsNamedInFull) {
    TempDir dir;
    dir.folder(L"folder.lap");
    const FailureDetailShown shown;
    for (const wchar_t* name : {L"missing", L"folder"}) {
        Properties properties;
        properties.setFullPathAndNameOfExe(dir.at(name));
        EXPECT_EQ(reportedText([&] { loadConfiguration(properties); }),
                  shownWithDetail(L"Could not open file " + dir.at(name) + L".lap"));
    }
}

}  // namespace
