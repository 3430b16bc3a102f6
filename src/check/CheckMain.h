#pragma once
#include <string>
#include <vector>

// The status when the check itself could not finish: the report could not be written,
// or it met an exception (such as running out of memory). The same as a usage error's:
// either way there is no verdict about the launch.
constexpr int checkFailedStatus = 2;

// The status once the output is written: the one given, or checkFailedStatus when any
// write to standard output failed, which standard error then says.
int statusAfterWriting(int status);

// tovir-check: reads the arguments after the program name, runs the check and prints
// the report, or the help or version text; returns the exit status (0 the launch would
// go ahead, 1 it would fail, 2 wrong usage or the check failed). No exception leaves
// it: each ends as a message on standard error and status 2.
int runCheckCommand(const std::vector<std::wstring>& arguments);
