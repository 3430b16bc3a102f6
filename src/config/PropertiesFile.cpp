#include "settings/Properties.h"

// Placeholder until the configuration reader lands: nothing is read.
void Properties::load() {}
