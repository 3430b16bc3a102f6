#pragma once
// Text for a person at a console, or for a program reading a redirected stream.
#include <cstdio>
#include <string>

namespace platform {

// Writes UTF-8 text to stdout or stderr. A Windows console gets it as UTF-16 through
// WriteConsoleW, so every character shows whatever the console's code page; anything
// else (a file, a pipe, any Linux terminal) gets the UTF-8 bytes through the stream,
// with the stream's own line-end translation. False when not all of it was written.
bool writeText(std::FILE* stream, const std::string& utf8);

}  // namespace platform
