// The JDK homes of Maven's toolchains file: the forms real files take, and files that
// must give nothing rather than a wrong home or a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MavenToolchains.h"

namespace {

using Homes = std::vector<std::wstring>;

const std::string head =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<toolchains xmlns=\"http://maven.apache.org/TOOLCHAINS/1.1.0\"\n"
    "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";

std::string toolchain(const std::string& type, const std::string& home) {
    return "  <toolchain>\n    <type>" + type + "</type>\n    <provides>\n      <version>17</version>\n"
           "      <vendor>temurin</vendor>\n    </provides>\n    <configuration>\n      <jdkHome>" + home +
           "</jdkHome>\n    </configuration>\n  </toolchain>\n";
}

}  // namespace

TEST(MavenToolchains, TheHomesOfTheJdkToolchainsInTheFilesOrder) {
    struct Case {
        const char* name;
        std::string content;
        Homes homes;
    } cases[] = {
        {"two JDKs", head + toolchain("jdk", "/opt/jdk-17") + toolchain("jdk", "/opt/jdk-21") + "</toolchains>\n",
         {L"/opt/jdk-17", L"/opt/jdk-21"}},
        {"another type is passed over",
         head + toolchain("netbeans", "/opt/nb") + toolchain("jdk", "/opt/jdk-21") + "</toolchains>",
         {L"/opt/jdk-21"}},
        {"blanks around dropped, as Maven trims",
         head + toolchain("\n  jdk ", "\n        /opt/jdk 17\t\n      ") + "</toolchains>", {L"/opt/jdk 17"}},
        {"references and CDATA",
         head + toolchain("jdk", "/opt/R&amp;D/jdk&#45;17&#x2D;x") + toolchain("jdk", "<![CDATA[/opt/a&b<c>]]>") +
             "</toolchains>",
         {L"/opt/R&D/jdk-17-x", L"/opt/a&b<c>"}},
        {"comments, a BOM, no declaration, an empty element",
         "\xEF\xBB\xBF<!-- mine -->\n<toolchains><toolchain><type>jdk</type><configuration/></toolchain>"
         "<toolchain><!-- x --><type>jdk</type><configuration><jdkHome>/j<!-- y -->dk</jdkHome>"
         "</configuration></toolchain></toolchains>",
         {L"/jdk"}},
        {"a jdkHome outside configuration or outside a toolchain counts for nothing",
         head + "<toolchain><type>jdk</type><jdkHome>/no</jdkHome></toolchain><jdkHome>/no</jdkHome>"
                "<other><toolchain><type>jdk</type><configuration><jdkHome>/no</jdkHome></configuration>"
                "</toolchain></other></toolchains>",
         {}},
        {"the type after the configuration, a toolchain of another type between",
         head + "<toolchain><configuration><jdkHome>/jdk-17</jdkHome></configuration><type>jdk</type></toolchain>" +
             "<toolchain><configuration><jdkHome>/nb</jdkHome></configuration><type>netbeans</type></toolchain>" +
             toolchain("jdk", " ") + toolchain("jdk", "/jdk-21") + "</toolchains>",
         {L"/jdk-17", L"/jdk-21"}},
        {"UTF-8, and a byte that is none", head + toolchain("jdk", "/opt/J\xC3\xBCrgen/\xFC") + "</toolchains>",
         {L"/opt/J\u00FCrgen/\u00FC"}},
        {"an attribute value holding > and />",
         "<toolchains a='x>y' b=\"/>\"><toolchain><type>jdk</type><configuration><jdkHome>/jdk</jdkHome>"
         "</configuration></toolchain></toolchains>",
         {L"/jdk"}},
        {"another root element", "<settings>" + toolchain("jdk", "/jdk") + "</settings>", {}},
        {"empty", "", {}},
        // Malformed: nothing at all, not the homes before the fault.
        {"cut short", head + toolchain("jdk", "/opt/jdk-17") + "  <toolchain><type>jdk", {}},
        {"tags crossed", head + toolchain("jdk", "/a") + "<toolchain><type>jdk</toolchain></type></toolchains>", {}},
        {"an unknown entity", head + toolchain("jdk", "/opt/&home;") + "</toolchains>", {}},
        {"a bare ampersand", head + toolchain("jdk", "/opt/a&b") + "</toolchains>", {}},
        {"a forbidden character reference", head + toolchain("jdk", "/opt/&#0;") + "</toolchains>", {}},
        {"a reference out of range", head + toolchain("jdk", "/opt/&#x110000;") + "</toolchains>", {}},
        {"an unterminated comment", head + toolchain("jdk", "/a") + "<!-- </toolchains>", {}},
        {"text after the root", head + toolchain("jdk", "/a") + "</toolchains>trailing", {}},
        {"two roots", head + toolchain("jdk", "/a") + "</toolchains><toolchains/>", {}},
        {"an unquoted end of tag", "<toolchains a=\"x></toolchains>", {}},
        {"an end tag with an attribute", head + toolchain("jdk", "/a") + "</toolchains a=\"b\">", {}},
        {"a NUL", head + toolchain("jdk", "/a") + std::string(1, '\0') + "</toolchains>", {}},
        // Entities of a document type are never defined, so never expanded ("billion laughs").
        {"a document type",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE toolchains [<!ENTITY a \"/opt/jdk\"><!ENTITY b \"&a;&a;&a;\">]>\n" +
             head.substr(head.find("<toolchains")) + toolchain("jdk", "&b;") + "</toolchains>",
         {}},
    };
    for (const Case& c : cases) EXPECT_EQ(toolchainJdkHomes(c.content), c.homes) << c.name;
}

TEST(MavenToolchains, AFileLongerThanTheLimitGivesNoHomes) {
    const std::string valid = head + toolchain("jdk", "/opt/jdk-17");
    const std::string end = "</toolchains>";
    std::string padding(toolchainsFileLimit - valid.size() - end.size(), ' ');
    EXPECT_EQ(toolchainJdkHomes(valid + padding + end), Homes{L"/opt/jdk-17"});
    EXPECT_EQ(toolchainJdkHomes(valid + padding + " " + end), Homes{});
}

TEST(MavenToolchains, EnvironmentReferencesAreExpandedAsMavenDoes) {
    const auto lookup = [](const std::wstring& name) {
        return name == L"JAVA17_HOME" ? std::wstring(L"/opt/jdk-17") : name == L"HOME" ? L"/home/me" : L"";
    };
    struct Case {
        const wchar_t* value;
        const wchar_t* expanded;
    } cases[] = {
        {L"${env.JAVA17_HOME}", L"/opt/jdk-17"},
        {L"${env.HOME}/.jdks/${env.JAVA17_HOME}", L"/home/me/.jdks//opt/jdk-17"},
        {L"${env.UNSET}/jdk", L"${env.UNSET}/jdk"},  // Maven leaves an unknown reference as written
        {L"${user.home}/jdk", L"${user.home}/jdk"},  // only environment references are Maven's here
        {L"${env.}", L"${env.}"},
        {L"/opt/${env.HOME", L"/opt/${env.HOME"},
        {L"/opt/jdk", L"/opt/jdk"},
    };
    for (const Case& c : cases) EXPECT_EQ(withEnvironmentReferences(c.value, lookup), c.expanded) << c.value;
}
