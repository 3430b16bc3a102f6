#pragma once
#include <optional>
#include <string>
#include <vector>

#include "jvmselect/JVMCandidate.h"
#include "jvmselect/JVMSearch.h"
#include "jvmselect/SelectionTrace.h"

class Properties;

// Chooses the JVM: a configured jvm library, a configured Java home, or the best
// registered JVM by version bounds and JRE/SDK and client/server preferences.
class JVMSelector {
public:
    explicit JVMSelector(Properties& properties, SelectionTrace* trace = nullptr)
        : m_properties(properties), m_trace(trace) {}

    // Returns the chosen candidate, which lives until the process ends; a failure is
    // thrown as a ReportedFailure. With a trace, every JVM met is recorded in it.
    const JVMCandidate* locateMostAppropriateJvm();

    // The steps, in the order the selection runs them; public so that each can be
    // checked on its own.
    std::optional<JVMCandidate> getJvmFromCustomJvmPath();
    std::optional<JVMCandidate> getJvmFromCustomJavaHomePath();
    std::optional<JVMCandidate> getJvmFromJavaHomeAndJvmType(const std::wstring& javaHome, const std::wstring& type);
    void locateJvms(std::vector<JVMCandidate>& candidates);
    void separateClientAndServerJvms(std::vector<JVMCandidate>& candidates);
    void determineVersions(std::vector<JVMCandidate>& candidates);
    void removeUnacceptableJvms(std::vector<JVMCandidate>& candidates);

    // Among acceptable candidates, the one that the preference chooses: with
    // systemDefault the best of those whose home the environment names, in its order
    // (platform::environmentJVMInstallations: JAVA_HOME, JDK_HOME, java on PATH, the
    // system's default); else, and with highest, the first of the greatest rank.
    const JVMCandidate& preferredCandidate(const std::vector<JVMCandidate>& candidates, JVMPreference preference);

private:
    bool isBundleRankFirst() const;
    Rejection rejectionOf(const JVMCandidate& candidate) const;

    Properties& m_properties;
    SelectionTrace* m_trace;  // filled when given
};
