#include "launch/JVMLauncher.h"

#include "settings/Properties.h"

// Placeholder until the launch lands: nothing is started.
void JVMLauncher::launch() { (void)m_properties; }
