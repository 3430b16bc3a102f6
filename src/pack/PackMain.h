#pragma once
#include <string>
#include <vector>

// tovir-pack: reads the arguments after the program name, makes the application folders
// and checks them; returns the exit status (0 made and checked, 1 not made or the check
// says the launch would fail, 2 wrong usage). No exception leaves it.
int runPackCommand(const std::vector<std::wstring>& arguments);
