#include <gtest/gtest.h>

#include <string>

#include "ConfigTestSupport.h"
#include "config/PropertyValueVariables.h"
#include "jvmselect/JVMCandidate.h"
#include "settings/Properties.h"

namespace {

#ifdef _WIN32
constexpr bool environmentNamesHaveCase = false;
#else
constexpr bool environmentNamesHaveCase = true;
#endif

// A launcher at <root>/App/bin/run.exe started from <root>/Work, with the chosen JVM's
// home <root>/Java/jre6 and TOVIR_VT_LIB set to <root>/libs.
class Variables : public ::testing::Test {
protected:
    void SetUp() override {
        properties.setFullPathAndNameOfExe(nativePath(L"/App/bin/run.exe"));
        properties.setCallerDir(nativePath(L"/Work"));
        jvm.setJavaHomePath(nativePath(L"/Java/jre6"));
        properties.setChosenJvm(&jvm);
        setEnvironment("TOVIR_VT_LIB", "/libs");
        setEnvironment("TOVIR_VT_REF", "${SELF_HOME}");
        setEnvironment("TOVIR_VT_NOT_SET", nullptr);
    }
    void TearDown() override {
        setEnvironment("TOVIR_VT_LIB", nullptr);
        setEnvironment("TOVIR_VT_REF", nullptr);
    }

    std::wstring resolved(const std::wstring& text) {
        std::wstring copy = text;
        PropertyValueVariables variables(properties);
        variables.setFoundJavaHome(properties.getChosenJvm()->getJavaHomePath());  // as the load does
        variables.resolveVariables(copy);
        return copy;
    }

    Properties properties;
    JVMCandidate jvm;
};

TEST_F(Variables, ResolveReplacesEachReferenceOnceFromLeftToRight) {
    const std::wstring home = nativePath(L"/App");
    struct Case {
        std::wstring text, expected;
    } cases[] = {
        {L"${SELF_HOME}/lib", home + L"/lib"},
        {L"${FOUND_EXE_FOLDER}/lib", nativePath(L"/App/bin") + L"/lib"},
        {L"${CALLER_DIR};${env.TOVIR_VT_LIB}", nativePath(L"/Work") + L";/libs"},
        {L"${ENV.TOVIR_VT_LIB}", L""},
        {L"${env.tovir_vt_lib}", environmentNamesHaveCase ? L"" : L"/libs"},
        {L"${env.TOVIR_VT_NOT_SET}", L""},
        {L"${NO_SUCH_NAME}", L""},
        {L"${}", L""},
        {L"x${}y", L"xy"},
        {L"-Djh=${FOUND_JAVA_HOME}", L"-Djh=" + nativePath(L"/Java/jre6")},
        {L"${SELF_HOME }", home},
        {L"${SELF_HOME\t\n}", home},
        {L"${ SELF_HOME}", L""},
        {L"${ FOUND_JAVA_HOME}", L""},
        {L"${SELF_HOME", L"${SELF_HOME"},
        {L"${CALLER_DIR}${SELF_HOME", nativePath(L"/Work") + L"${SELF_HOME"},
        {L"Outer$Inner", L"Outer$Inner"},
        {L"a {b}", L"a {b}"},
        {L"$5", L"$5"},
        {L"$${SELF_HOME}", L"$" + home},
        {L"${a${SELF_HOME}}", L"}"},
        {L"${env.TOVIR_VT_REF}", L"${SELF_HOME}"},
        {L"${env.TOVIR_VT_REF}${SELF_HOME}", L"${SELF_HOME}" + home},
        {L"}${SELF_HOME}{", L"}" + home + L"{"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolved(c.text), c.expected) << "text: " << c.text.size();
}

TEST_F(Variables, FoundJavaHomeIsEmptyForACandidateWithoutHome) {
    JVMCandidate fromJvmPath;
    properties.setChosenJvm(&fromJvmPath);
    EXPECT_EQ(resolved(L"-Djh=${FOUND_JAVA_HOME}"), L"-Djh=");
}

TEST(VariablesTests, ContainsVariablesAndLateVariables) {
    struct Case {
        const wchar_t* text;
        bool variables, late;
    } cases[] = {
        {L"plain", false, false},
        {L"${SELF_HOME", false, false},
        {L"Outer$Inner a {b} $5", false, false},
        {L"}${", false, false},
        {L"${SELF_HOME}", true, false},
        {L"${}", true, false},
        {L"${a} }", true, false},
        {L"${FOUND_JAVA_HOME}", true, true},
        {L"${ FOUND_JAVA_HOME\t}", true, true},
        {L"x${SELF_HOME}${FOUND_JAVA_HOME}", true, true},
        {L"${found_java_home}", true, false},
        {L"${FOUND_JAVA_HOME", false, false},
        {L"${x}FOUND_JAVA_HOME}", true, false},
        {L"${a${FOUND_JAVA_HOME}}", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PropertyValueVariables::containsVariables(c.text), c.variables) << c.text;
        EXPECT_EQ(PropertyValueVariables::containsLateVariables(c.text), c.late) << c.text;
    }
}

TEST_F(Variables, GetVariableValueTakesTheReferenceWithoutItsClosingBrace) {
    PropertyValueVariables variables(properties);
    EXPECT_EQ(variables.getVariableValue(L"${SELF_HOME"), nativePath(L"/App"));
    EXPECT_EQ(variables.getVariableValue(L"${env.TOVIR_VT_LIB"), L"/libs");
    EXPECT_EQ(variables.getVariableValue(L"${"), L"");
}

}  // namespace
