#pragma once
#include <vector>

#include "jvmselect/JVMCandidate.h"
#include "jvmselect/SelectionTrace.h"

class Properties;

// Which sources the selection reads when no JVM is configured (tovir.jvm.search).
enum class JVMSearch {
    fallback,  // the classic scan; the further sources only when it leaves no acceptable JVM
    classic,   // the classic scan alone
    all,       // every source at once
};

// The setting's word, in any case; empty means fallback. Any other word fails with
// "Desired JVM search settings are not correct.".
JVMSearch jvmSearch(const Properties& properties);

// Which acceptable JVM the selection prefers (tovir.jvm.prefer).
enum class JVMPreference {
    systemDefault,  // the one JAVA_HOME names, else the one java on PATH leads to, else the highest
    highest,        // the highest version, then the bundle and VM type preferences
};

// The setting's word, in any case; empty means this OS's default
// (platform::defaultJvmPreference). Any other word fails with "Desired JVM preference
// settings are not correct.".
JVMPreference jvmPreference(const Properties& properties);

// Whether a JVM of a pre-release version (early access, "25-ea") may be chosen
// (tovir.jvm.prerelease): "refuse", the default when empty, or "allow", in any case. Any
// other word fails with "Desired JVM pre-release settings are not correct.".
bool arePreReleasesAllowed(const Properties& properties);

// Removes the candidates whose VM library this process cannot load, by what its header
// says: built for another processor or width.
void removeForeignJvms(std::vector<JVMCandidate>& candidates, SelectionTrace* trace = nullptr);
