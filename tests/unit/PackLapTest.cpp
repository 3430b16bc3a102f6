#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/ApplicationLap.h"
#include "pack/PackJars.h"

namespace {

TEST(PackLap, MainJarOrMainClassAndTheOptionsGiven) {
    LapContent jar;
    jar.madeFrom = L"app.jar";
    jar.mainJar = L"lib\\app.jar";
    jar.minJava = L"17";
    jar.maxHeap = L"512m";
    jar.splash = L"lib\\splash.png";
    jar.startupArchive = true;
    EXPECT_EQ(applicationLap(jar, L"App", true),
              "# App.lap: made by tovir-pack " TOVIR_VERSION " from app.jar. docs/configuration.md describes every key;\r\n"
              "# tovir-check shows what the launcher does with them.\r\n"
              "tovir.error.show.detail=true\r\n"
              "tovir.main.jar=lib\\app.jar\r\n"
              "tovir.min.java.version=17\r\n"
              "-Xmx512m\r\n"
              "tovir.splash=lib\\splash.png\r\n"
              "tovir.startup.archive=on\r\n");

    LapContent classes;
    classes.madeFrom = L"target";
    classes.mainClass = L"com.example.Main";
    classes.maxJava = L"21.999";
    classes.maxHeapPercent = L"25";
    classes.downloadUrl = L"https://example.com/java";
    EXPECT_EQ(applicationLap(classes, L"App", false),
              "# App.lap: made by tovir-pack " TOVIR_VERSION " from target. docs/configuration.md describes every key;\n"
              "# tovir-check shows what the launcher does with them.\n"
              "tovir.error.show.detail=true\n"
              "tovir.main.class=com.example.Main\n"
              "tovir.classpath.jars.dir=lib\n"
              "tovir.max.java.version=21.999\n"
              "tovir.jvm.download.url=https://example.com/java\n"
              "tovir.memory.max.total.percent=25\n");
}

TEST(PackLap, TheWindowsFileSaysUtf8WhereATextIsNotAscii) {
    LapContent lap;
    lap.madeFrom = L"caf\u00e9.jar";
    lap.mainJar = L"lib\\caf\u00e9.jar";
    EXPECT_EQ(applicationLap(lap, L"App", true).substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(applicationLap(lap, L"App", false).substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(applicationLap(lap, L"App", false).find("lib\\caf\xC3\xA9.jar"), std::string::npos);
}

TEST(PackLap, DesktopEntryQuotesAndEscapes) {
    DesktopContent plain{L"My App", L"", L"/opt/app/bin/app", L"/opt/app/app.png", false};
    EXPECT_EQ(desktopEntry(plain),
              "[Desktop Entry]\nType=Application\nName=My App\nExec=/opt/app/bin/app\nIcon=/opt/app/app.png\nTerminal=false\n");
    DesktopContent odd{L"A\\B", L"tool", L"/opt/my app/bin/100%$x", L"", true};
    EXPECT_EQ(desktopEntry(odd),
              "[Desktop Entry]\nType=Application\nName=A\\\\B\nComment=tool\nExec=\"/opt/my app/bin/100%%\\\\$x\"\nTerminal=true\n");
}

TEST(PackLap, ClassPathEntriesCopiedOrWhyNot) {
    struct Case {
        std::string classPath;
        std::vector<std::wstring> paths, whyNot;
    } cases[] = {
        {"", {}, {}},
        {"a.jar  lib/b.jar", {L"a.jar", L"lib/b.jar"}, {L"", L""}},
        {"my%20lib.jar", {L"my lib.jar"}, {L""}},
        {"../x.jar", {L"../x.jar"}, {L"it leaves the jar's folder"}},
        {"lib/../../x.jar", {L"lib/../../x.jar"}, {L"it leaves the jar's folder"}},
        {"/opt/x.jar", {L"/opt/x.jar"}, {L"it is not a path relative to the jar"}},
        {"file:/opt/x.jar", {L"file:/opt/x.jar"}, {L"it is not a path relative to the jar"}},
        {"classes/", {L"classes/"}, {L"it names a folder"}},
        {"a%2.jar", {L"a%2.jar"}, {L"it holds a % that starts no escape"}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> paths, whyNot;
        for (const ClassPathEntry& entry : classPathEntries(c.classPath)) {
            paths.push_back(entry.path);
            whyNot.push_back(entry.whyNot);
        }
        EXPECT_EQ(paths, c.paths) << c.classPath;
        EXPECT_EQ(whyNot, c.whyNot) << c.classPath;
    }
}

}  // namespace
