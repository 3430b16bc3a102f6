#pragma once
#include <vector>

#include "jvmselect/JVMCandidate.h"

// Candidates made of the Java installations the platform knows: bundle, home and version
// as a source lists them. Nothing else is checked here; the selection does that. A JVM
// counts once (platform::installationIdentity): one already in the list, or met again,
// adds only its place to the candidate made for it (JVMCandidate::getPlacesFound).

// The classic scan: development kits first, then runtimes, each in its source's order.
void addClassicCandidates(std::vector<JVMCandidate>& candidates);

// The further sources, in their order, each with the folder of its VM type folders in
// whichever layout its home has. A home without a VM is still added, so that the
// selection lists it with its reason.
void addFurtherCandidates(std::vector<JVMCandidate>& candidates);

// The JVMs the user's environment names (platform::environmentJVMInstallations), as the
// further sources add them.
void addEnvironmentCandidates(std::vector<JVMCandidate>& candidates);
