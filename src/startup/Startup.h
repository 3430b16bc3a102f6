#pragma once
#include <string>
#include <vector>

class Properties;

// The start-up driver: vector[0] is the executable path, the rest are the arguments.
// Returns 0 after a normal launch; a failure is shown and ends the process with 1.
int runWithArguments(const std::vector<std::wstring>& arguments);

// The stages, in the order the driver runs them; each reports a failure by throwing
// ReportedFailure and never ends the process itself.
Properties* buildProperties(const std::vector<std::wstring>& arguments);
void loadConfiguration(Properties& properties);
void runLauncher(Properties& properties);
