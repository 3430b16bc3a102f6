#pragma once
// Text for a person at a console, or for a program reading a redirected stream.
#include <cstdio>
#include <string>

namespace platform {

// Writes UTF-8 text to stdout or stderr. A Windows console gets it as UTF-16 through
// WriteConsoleW, so every character shows whatever the console's code page; anything
// else (a file, a pipe, any Linux terminal) gets the UTF-8 bytes through the stream,
// with the stream's own line-end translation. False when not all of it was written; a
// closed pipe is such a failure, never the end of the process.
bool writeText(std::FILE* stream, const std::string& utf8);

// While it lives, what this process writes to standard output goes to standard error, so
// that a VM in the process, printing its messages and logs there, leaves a report on
// standard output whole. Linux: the descriptor itself. Windows: this program's C run-time
// and the system's standard handle, which a run-time that starts meanwhile takes up.
class StandardOutputToError {
public:
    StandardOutputToError();
    ~StandardOutputToError() { restore(); }
    StandardOutputToError(const StandardOutputToError&) = delete;
    StandardOutputToError& operator=(const StandardOutputToError&) = delete;

    // Standard output is its own again; once is enough.
    void restore();

private:
    int m_saved = -1;               // a duplicate of the original descriptor, owned
    void* m_savedHandle = nullptr;  // Windows: the original standard handle, not owned
};

}  // namespace platform
