#pragma once
#include <string>
#include <vector>

#include "jvmselect/JVMCandidate.h"

// What a selection looked at and why it left each JVM out, for a person who asks why
// (tovir-check). The selection fills it only when given one; it decides nothing by it.
struct ConsideredJVM {
    JVMCandidate candidate;
    std::wstring rejection;  // why it was left out; empty for an acceptable one
};

struct SelectionTrace {
    std::vector<ConsideredJVM> considered;  // in the order the selection met them
    bool furtherSourcesScanned = false;     // the classic scan left nothing acceptable

    void reject(const JVMCandidate& candidate, const std::wstring& reason) { considered.push_back({candidate, reason}); }
    void accept(const JVMCandidate& candidate) { considered.push_back({candidate, std::wstring()}); }
};
