#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ConfigTestSupport.h"
#include "TempDir.h"
#include "jvmselect/JVMCandidate.h"
#include "platform/platform.h"
#include "launch/ClassPath.h"
#include "launch/DebugRecords.h"
#include "launch/LaunchPlan.h"
#include "settings/DebugFile.h"
#include "settings/Properties.h"

namespace {

#ifdef _WIN32
const std::string lineEnd = "\r\n";
// The debug file's text as this system writes it: UTF-8 on Linux, Latin-1 on Windows.
std::string debugRecordText(const std::string&, const std::string& latin1) { return latin1; }
#else
const std::string lineEnd = "\n";
std::string debugRecordText(const std::string& utf8, const std::string&) { return utf8; }
#endif

std::string contentOf(const std::wstring& path) {
    std::string content;
    std::FILE* file = std::fopen(platform::toNarrow(path).c_str(), "rb");
    if (!file) return "(missing)";
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, count);
    std::fclose(file);
    return content;
}

TEST(DebugFile, RecordBytesAreOneLineInEitherEncoding) {
    struct Case {
        std::wstring record;
        std::string latin1, utf8;
    } cases[] = {
        {L"", "\n", "\n"},
        {L"plain", "plain\n", "plain\n"},
        {L"caf\u00E9 \u00FF", "caf\xE9 \xFF\n", "caf\xC3\xA9 \xC3\xBF\n"},
        {L"C:\\\u041F\u0440\u0438\\x", "C:\\???\\x\n", "C:\\\xD0\x9F\xD1\x80\xD0\xB8\\x\n"},
        {L"a\u0100b", "a?b\n", "a\xC4\x80" "b\n"},
        {L"a\U0001F600b", "a?b\n", "a\xF0\x9F\x98\x80" "b\n"},
        {L"tab\tstays", "tab\tstays\n", "tab\tstays\n"},
        {std::wstring(L"line\nfeed\rnul\0end\x1b\x7f", 19), "line?feed?nul?end??\n", "line?feed?nul?end??\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(debugRecordBytes(c.record, TextEncoding::bytes), c.latin1) << c.latin1;
        EXPECT_EQ(debugRecordBytes(c.record, TextEncoding::utf8), c.utf8) << c.utf8;
    }
}

TEST(DebugFile, EachRecordIsAppendedWithItsOwnLineEnd) {
    TempDir dir;
    const std::wstring path = dir.at(L"debug.txt");
    appendToDebugFile(path, L"first \u0416 cut here?");
    appendToDebugFile(path, L"second \u00E9");
    EXPECT_EQ(contentOf(path), debugRecordText("first \xD0\x96 cut here?", "first ? cut here?") + lineEnd +
                                   debugRecordText("second \xC3\xA9", "second \xE9") + lineEnd);
}

TEST(DebugFile, AnUnopenableFileIsIgnored) {
    TempDir dir;
    appendToDebugFile(dir.at(L"no/such/folder/debug.txt"), L"lost");
    appendToDebugFile(dir.folder(L"a-folder"), L"lost");
    EXPECT_EQ(contentOf(dir.at(L"no/such/folder/debug.txt")), "(missing)");
}

TEST(DebugFile, SettingsDumpFollowsTheRecordFormat) {
    Properties p;
    p.setFullPathAndNameOfExe(nativePath(L"/x/bin/l.exe"));
    p.setCallerDir(L"cd");
    EXPECT_EQ(p.toString(), L"m_fullPathAndNameOfExe=" + nativePath(L"/x/bin/l.exe") + L",m_selfHomePath=" +
                                nativePath(L"/x") +
                                L",m_customJavaHomePath=,m_customBinJvmDir=,m_mainClass=,m_customJvmPath=,"
                                L"m_minJavaVersion=,m_maxJavaVersion=,m_trapConsoleCtrl=,m_jarsInClasspath=,"
                                L"m_libraryPath=,m_debugFile=,m_callerDir=cd");

    p.setCustomBinJvmDir(L"server");
    p.setMainClass(L"com.example.Main");
    p.setMinJavaVersion(L"1.6");
    p.setMaxJavaVersion(L"9");
    p.setTrapConsoleCtrl(L"yes");
    p.setDebugFile(L"d.txt");
    p.addLibraryPathDir(L"lib");
    p.addJavaSystemProperty(L"-Xss2m");
    p.addJavaSystemProperty(L"-Da=b");
    p.setCommandLineArgumentCount(2);
    p.setCommandLineArgument(L"one", 0);
    p.setCommandLineArgument(L"two", 1);
    p.setCommandLineArgument(L"cfg", 3);
    p.setCustomJavaBundle(L"jre");       // not part of the dump
    p.setSplashFile(L"splash.png");      // not part of the dump
    const std::wstring sep(1, platform::listSeparator);
    const LaunchPlan plan = planLaunch(p, nullptr);
    EXPECT_EQ(p.toString({plan.jarsInClasspath, plan.libraryPath, plan.debugFile}),
              L"m_fullPathAndNameOfExe=" + nativePath(L"/x/bin/l.exe") + L",m_selfHomePath=" +
                                nativePath(L"/x") +
                                L",m_customJavaHomePath=,m_customBinJvmDir=require_server,"
                                L"m_mainClass=com.example.Main,m_customJvmPath=,m_minJavaVersion=1.6,"
                                L"m_maxJavaVersion=9,m_trapConsoleCtrl=yes,m_jarsInClasspath=,m_libraryPath=" +
                                sep + L"lib,m_debugFile=d.txt,m_callerDir=cd,m_javaSystemProperties[0]=-Xss2m,"
                                L"m_javaSystemProperties[1]=-Da=b,m_commandLineArguments[0]=one,"
                                L"m_commandLineArguments[1]=two,m_commandLineArguments[2]=,"
                                L"m_commandLineArguments[3]=cfg");
}

// Unset, they leave the record as it was (above); set, each stands beside what it belongs to.
TEST(DebugFile, SettingsDumpShowsTheMainJarAndTheDownloadPageWhenSet) {
    Properties p;
    p.setFullPathAndNameOfExe(nativePath(L"/x/bin/l.exe"));
    p.setCallerDir(L"cd");
    p.setMainJar(L"lib/app.jar", 3);
    p.setJvmDownloadUrl(L"http://example.com/java");  // shown as written, though never offered
    EXPECT_EQ(p.toString(), L"m_fullPathAndNameOfExe=" + nativePath(L"/x/bin/l.exe") + L",m_selfHomePath=" +
                                nativePath(L"/x") +
                                L",m_customJavaHomePath=,m_customBinJvmDir=,m_mainClass=,m_mainJar=lib/app.jar,"
                                L"m_customJvmPath=,m_minJavaVersion=,m_maxJavaVersion=,"
                                L"m_jvmDownloadUrl=http://example.com/java,m_trapConsoleCtrl=,m_jarsInClasspath=,"
                                L"m_libraryPath=,m_debugFile=,m_callerDir=cd");
}

TEST(DebugFile, TwoRecordsPerLaunchAndNoneWithoutADebugFile) {
    TempDir dir;
    const std::wstring path = dir.at(L"debug.txt");
    JVMCandidate jvm;
    jvm.setJvmPath(L"j");
    Properties p;
    p.setChosenJvm(&jvm);
    writeDebugRecords(planLaunch(p, &jvm));
    EXPECT_EQ(contentOf(path), "(missing)");

    p.setDebugFile(path);
    writeDebugRecords(planLaunch(p, &jvm));
    writeDebugRecords(planLaunch(p, &jvm));
    const std::string chosen =
        "The chosen JVM: m_jvmPath=j,m_javaBundle=,m_binJvmDir=,m_comparableVersion=,m_javaHomePath=,m_version=,"
        "m_jrePath=,m_acceptable=true" + lineEnd;
    const std::string settings = "The properties chosen: " + platform::toNarrow(p.toString()) + lineEnd;
    EXPECT_EQ(contentOf(path), chosen + settings + chosen + settings);
}

}  // namespace
