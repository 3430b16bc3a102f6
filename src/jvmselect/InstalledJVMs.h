#pragma once
#include <vector>

#include "jvmselect/JVMCandidate.h"

// Candidates made of the Java installations the platform knows: bundle, home and version
// as a source lists them. Nothing else is checked here; the selection does that.

// The classic scan: development kits first, then runtimes, each in its source's order.
void addClassicCandidates(std::vector<JVMCandidate>& candidates);
