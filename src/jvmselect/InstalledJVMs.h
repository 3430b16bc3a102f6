#pragma once
#include <vector>

#include "jvmselect/JVMCandidate.h"

// Candidates made of the Java installations the platform knows: bundle, home and version
// as a source lists them. Nothing else is checked here; the selection does that.

// The classic scan: development kits first, then runtimes, each in its source's order.
void addClassicCandidates(std::vector<JVMCandidate>& candidates);

// The further sources, in their order, each with the folder of its VM type folders in
// whichever layout its home has; a home without a VM adds nothing. A home counts once:
// one already in the list, or listed by an earlier source, adds nothing.
void addFurtherCandidates(std::vector<JVMCandidate>& candidates);
