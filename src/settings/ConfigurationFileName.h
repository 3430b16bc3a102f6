#pragma once
#include <string>

// The configuration file of the executable at the path: the path with a final ".exe"
// (any case) replaced by ".lap", or with ".lap" appended.
std::wstring configurationFileName(const std::wstring& executablePath);

// The application's name, for its per-user folders (cache, options): the executable's
// name without its folder and executable suffix.
std::wstring applicationName(const std::wstring& executablePath);
