#pragma once

#include <string>
#include <vector>

class Properties;
struct LaunchPlan;

// The records of a launch (the chosen JVM, then the settings with the class-path and
// library-path texts and the debug file of the plan, then the user's options file where
// there is one), made with the plan when it has a debug file; none otherwise.
std::vector<std::wstring> debugRecordsOf(const Properties& settings, const LaunchPlan& plan);

// Appends the plan's debug records to its debug file.
void writeDebugRecords(const LaunchPlan& plan);
