#pragma once
// Warnings of the launch as a whole, not of a line: what the environment holds that a
// user expects to count and that the launch passes over.
#include <vector>

#include "check/CheckReport.h"
#include "platform/Disk.h"

// JDK_JAVA_OPTIONS set (only the java command reads it), and a JAVA_HOME or JDK_HOME that
// names no Java home, so that no JVM comes of it.
std::vector<EntryWarning> environmentWarnings(const platform::Disk& disk);
