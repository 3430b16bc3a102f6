#pragma once
#include <string>

// The configuration file of the executable at the path: the path with a final ".exe"
// (any case) replaced by ".lap", or with ".lap" appended.
std::wstring configurationFileName(const std::wstring& executablePath);
