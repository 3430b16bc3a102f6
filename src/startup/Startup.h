#pragma once
#include <string>
#include <vector>

class Properties;

// The start-up driver: vector[0] is the executable path, the rest are the arguments.
int runWithArguments(const std::vector<std::wstring>& arguments);
Properties* buildProperties(const std::vector<std::wstring>& arguments);
void runLauncher(Properties& properties);
