#pragma once
#include <string>
#include <vector>

// tovir-check: reads the arguments after the program name, runs the check and prints
// the report; returns the exit status (0 the launch would go ahead, 1 it would fail,
// 2 wrong usage).
int runCheckCommand(const std::vector<std::wstring>& arguments);
