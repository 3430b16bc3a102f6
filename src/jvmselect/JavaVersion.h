#pragma once
#include <string>
#include <vector>

// A Java version read as java.lang.Runtime.Version reads it, so that the selection and
// the bounds order versions as Java itself does: "17.0.15+6-LTS", "25-ea+3",
// "1.8.0_392-b08". Java 8 and earlier wrote the build as "-b<n>" and the update after "_".
struct JavaVersion {
    std::vector<std::wstring> numbers;  // each without leading zeros; "_" counts as "."
    std::wstring preRelease;            // "ea", "rc1"; empty for a release
    std::wstring build;                 // the build number without leading zeros; empty when unknown

    static JavaVersion parse(const std::wstring& text);

    bool isPreRelease() const { return !preRelease.empty(); }
};

// Negative, zero or positive as a sorts before, with or after b: the numbers one by one
// (a missing one counts as 0, so 17 = 17.0.0), then a pre-release below its release,
// then the builds, only when both are known: a release file names none, so a bound with
// a build cannot refuse the JVM it describes (1.8.0_392-b08 = 1.8.0_392). Text that is no
// version sorts below every version.
int compareJavaVersions(const JavaVersion& a, const JavaVersion& b);
int compareJavaVersions(const std::wstring& a, const std::wstring& b);
