#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/EntryWarnings.h"
#include "launch/VmRefusals.h"
#include "platform/Files.h"

namespace {

TEST(CheckRefusedOptions, JavaCommandOptionsGetTheLinesThatDoTheirJob) {
    const std::wstring sep(1, platform::listSeparator);
    struct Case {
        std::wstring line;
        std::wstring option;
        std::vector<std::wstring> instead;
    } cases[] = {
        {L"-cp lib/app.jar", L"-cp", {L"-Djava.class.path=lib/app.jar"}},
        {L"-cp=lib/app.jar", L"-cp", {L"-Djava.class.path=lib/app.jar"}},
        {L"-cp\tclasses", L"-cp", {L"-Djava.class.path=classes"}},
        {L"-cp", L"-cp", {L"-Djava.class.path=<class path>"}},
        {L"-classpath \"lib/my app.jar\"", L"-classpath", {L"-Djava.class.path=lib/my app.jar"}},
        {L"-classpath 'a.jar'", L"-classpath", {L"-Djava.class.path=a.jar"}},
        {L"--class-path=classes", L"--class-path", {L"-Djava.class.path=classes"}},
        {L"--class-path   classes  ", L"--class-path", {L"-Djava.class.path=classes"}},
        // The java command expands a folder's "*" into its jars; the VM does not.
        {L"-cp lib/*", L"-cp", {L"tovir.classpath.jars.dir=lib"}},
        {L"-cp lib\\*", L"-cp", {L"tovir.classpath.jars.dir=lib"}},
        {L"-cp *", L"-cp", {L"tovir.classpath.jars.dir=."}},
        {L"-cp classes" + sep + L"lib/*" + sep + L"extra.jar" + sep + L"plugins/*",
         L"-cp",
         {L"-Djava.class.path=classes" + sep + L"extra.jar", L"tovir.classpath.jars.dir=lib",
          L"tovir.classpath.jars.dir=plugins"}},
        // An empty element is the current folder to the VM too: it stays.
        {L"-cp " + sep + L"classes" + sep + L"lib/*", L"-cp",
         {L"-Djava.class.path=" + sep + L"classes", L"tovir.classpath.jars.dir=lib"}},
        {L"-jar app.jar", L"-jar", {L"tovir.main.jar=app.jar"}},
        {L"-jar=lib/app.jar", L"-jar", {L"tovir.main.jar=lib/app.jar"}},
        {L"-jar", L"-jar", {L"tovir.main.jar=<the jar>"}},
        {L"-splash:images/logo.png", L"-splash", {L"tovir.splash=images/logo.png"}},
        {L"-splash:\"my logo.png\"", L"-splash", {L"tovir.splash=my logo.png"}},
        {L"-splash", L"-splash", {L"tovir.splash=<image file>"}},
    };
    for (const Case& c : cases) {
        const auto refused = findRefusedOption(c.line);
        ASSERT_TRUE(refused.has_value()) << c.line.size();
        EXPECT_EQ(refused->option, c.option);
        EXPECT_EQ(refused->instead, c.instead);
    }
}

TEST(CheckRefusedOptions, OptionsTheVmTakesAndLookalikesAreNotRefused) {
    const std::wstring lines[] = {
        L"",
        L"-Djava.class.path=lib/app.jar",
        L"-Dsplash=x",
        L"-Xss2m",
        L"-XX:+UseG1GC",
        L"-cpu",
        L"-classpathx",
        L"--class-paths=x",
        L"-jarfile",
        L"-splashscreen",
        L"cp lib",
        L"tovir.splash=logo.png",
        L"-CP lib",
    };
    for (const std::wstring& line : lines) EXPECT_FALSE(findRefusedOption(line).has_value()) << line.size();
}

TEST(CheckRefusedOptions, WarningNamesTheOptionAndCarriesTheLines) {
    const EntryWarning warning = refusedOptionWarning(*findRefusedOption(L"-splash:logo.png"));
    EXPECT_EQ(warning.kind, WarningKind::refusedOption);
    EXPECT_EQ(warning.message, L"the VM refuses -splash, which only the java command knows, and would not start");
    EXPECT_EQ(warning.instead, std::vector<std::wstring>{L"tovir.splash=logo.png"});
}

}  // namespace
