#pragma once
// The fuzz targets run the core over a stand-in platform: no file, directory,
// environment or process is touched. A failure arrives as a ReportedFailure, as it
// does at the launcher's entry point.
#include <string>

#include "common/Failure.h"

// Restores the process-wide failure state that an input may have configured.
void resetStandInState();

// Each byte as the character of the same value, except that 0xFF and the two bytes after
// it make one 16-bit character (low byte first): seeds stay readable and inputs still
// reach characters above U+00FF.
std::wstring wideFromBytes(const unsigned char* data, size_t size);
