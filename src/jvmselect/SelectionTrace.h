#pragma once
#include <string>
#include <vector>

#include "jvmselect/JVMCandidate.h"

// Why the selection left a JVM out: a value that readers decide by, rendered as text
// only for a person (rejectionText).
enum class RejectionKind {
    none,            // acceptable
    noVmLibrary,     // detail: the folder that holds no client or server VM library
    belowMinimum,    // detail: the minimum version
    aboveMaximum,    // detail: the maximum version
    preRelease,      // detail: the pre-release part of its version, such as "ea"
    wrongBundle,     // detail: the required bundle, "jre" or "sdk"
    wrongVmType,     // detail: the required VM type, "client" or "server"
    foreignLibrary,  // detail: what the library's header says (platform::jvmLibraryMismatch)
};

struct Rejection {
    RejectionKind kind = RejectionKind::none;
    std::wstring detail;

    bool acceptable() const { return kind == RejectionKind::none; }
    friend bool operator==(const Rejection& a, const Rejection& b) { return a.kind == b.kind && a.detail == b.detail; }
};

// One sentence for a person, such as "below the minimum version 11"; empty when acceptable.
std::wstring rejectionText(const Rejection& rejection);

// What a selection looked at and why it left each JVM out, for a person who asks why
// (tovir-check). The selection fills it only when given one; it decides nothing by it.
struct ConsideredJVM {
    JVMCandidate candidate;
    Rejection rejection;  // kind none for an acceptable one

    bool acceptable() const { return rejection.acceptable(); }
};

struct SelectionTrace {
    std::vector<ConsideredJVM> considered;  // in the order the selection met them
    bool furtherSourcesScanned = false;     // the classic scan left nothing acceptable
    // Why the chosen JVM came before those of a greater rank ("the JVM that JAVA_HOME
    // names", with tovir.jvm.prefer=default); empty when it was chosen by rank.
    std::wstring preferredAs;

    void reject(const JVMCandidate& candidate, const Rejection& why) { considered.push_back({candidate, why}); }
    void accept(const JVMCandidate& candidate) { considered.push_back({candidate, Rejection{}}); }
};
