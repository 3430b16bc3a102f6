#include "jvmselect/JVMSelector.h"

#include "jvmselect/JVMCandidate.h"

// Placeholder until selection lands: no JVM is chosen.
const JVMCandidate* JVMSelector::locateMostAppropriateJvm() {
    (void)m_properties;
    return new JVMCandidate();
}
