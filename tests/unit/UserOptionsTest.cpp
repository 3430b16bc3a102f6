#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launch/LaunchPlan.h"
#include "settings/Properties.h"
#include "startup/UserOptionsFile.h"

namespace {

std::vector<std::wstring> heapSizesOf(const std::vector<std::wstring>& options) {
    std::vector<std::wstring> sizes;
    std::copy_if(options.begin(), options.end(), std::back_inserter(sizes), [](const std::wstring& option) {
        return option.rfind(L"-Xmx", 0) == 0 || option.rfind(L"-Xms", 0) == 0;
    });
    return sizes;
}

// The user's last -Xmx replaces the .lap's and the computed one, also when the maximum
// is computed again against the address space; a size the user leaves alone stays.
TEST(UserOptions, TheUsersLastHeapSizeIsTheOnlyOneOfItsKind) {
    Properties p;
    p.addJavaSystemProperty(L"-Da=1");
    p.addJavaSystemProperty(L"-Xmx64m");
    p.addJavaSystemProperty(L"-Xms16m");
    p.setMemoryMaxLowerLimit(L"65536");
    p.setMemoryCheckLimits(L"true");
    p.addUserJvmOption(L"-Xmx300m");
    p.addUserJvmOption(L"-Db=2");
    p.addUserJvmOption(L"-Xmx200m");
    const LaunchPlan plan = planLaunch(p, nullptr);
    ASSERT_GE(plan.options.size(), 4u);
    EXPECT_EQ(std::vector<std::wstring>(plan.options.begin(), plan.options.begin() + 4),
              (std::vector<std::wstring>{L"-Da=1", L"-Xms16m", L"-Db=2", L"-Xmx200m"}));
    EXPECT_EQ(heapSizesOf(optionsWithAddressSpace(plan, 4000000)), (std::vector<std::wstring>{L"-Xms16m", L"-Xmx200m"}));

    Properties withoutUser;
    withoutUser.addJavaSystemProperty(L"-Xmx64m");
    withoutUser.setMemoryMaxLowerLimit(L"65536");
    EXPECT_EQ(heapSizesOf(planLaunch(withoutUser, nullptr).options),
              (std::vector<std::wstring>{L"-Xmx64m", L"-Xmx65536k"}));
}

// Version bounds may narrow the .lap's range, never widen it.
TEST(UserOptions, WhatTheUsersFileMaySet) {
    struct Case {
        const wchar_t* lapMinimum;
        const wchar_t* lapMaximum;
        const wchar_t* key;
        const wchar_t* value;
        bool allowed;
    };
    const Case cases[] = {
        {L"", L"", L"tovir.memory.max.total.percent", L"50", true},
        {L"", L"", L"tovir.jvm.prefer", L"highest", true},
        {L"", L"", L"tovir.debug.file", L"d.txt", true},
        {L"", L"", L"tovir.startup.archive", L"on", true},
        {L"", L"", L"tovir.main.class", L"x.Y", false},
        {L"", L"", L"tovir.jvm.path", L"/tmp/libjvm.so", false},
        {L"", L"", L"tovir.user.options", L"off", false},
        {L"", L"", L"tovir.min.java.version", L"11", true},
        {L"11", L"", L"tovir.min.java.version", L"17", true},
        {L"11", L"", L"tovir.min.java.version", L"1.8", false},
        {L"11", L"21", L"tovir.max.java.version", L"17", true},
        {L"11", L"21", L"tovir.max.java.version", L"25", false},
        {L"11", L"21", L"tovir.max.java.version", L"1.8", false},
        {L"11", L"", L"tovir.min.java.version", L"", false},
    };
    for (const Case& c : cases) {
        Properties p;
        p.setMinJavaVersion(c.lapMinimum);
        p.setMaxJavaVersion(c.lapMaximum);
        EXPECT_EQ(userMaySet(p, c.key, c.value), c.allowed) << "case " << (&c - cases);
    }
}

}  // namespace
