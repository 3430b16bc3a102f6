#pragma once

class JVMCandidate;
class Properties;

// Chooses the JVM: a configured jvm library, a configured Java home, or the best
// registered JVM.
class JVMSelector {
public:
    explicit JVMSelector(Properties& properties) : m_properties(properties) {}

    // The chosen candidate lives until the process ends.
    const JVMCandidate* locateMostAppropriateJvm();

private:
    Properties& m_properties;
};
