#include "platform/ConsoleOutput.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool writeText(std::FILE* stream, const std::string& utf8) {
    // A reader that is gone (tool | head -0) is a failed write the caller reports with
    // its status, never the death of the process by SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    const bool written = std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
    return std::fflush(stream) == 0 && written;
}

StandardOutputToError::StandardOutputToError() {
    std::fflush(stdout);
    // Close-on-exec: a process that the VM starts must not inherit the report's stream.
    m_saved = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (m_saved >= 0 && ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        ::close(m_saved);
        m_saved = -1;
    }
}

void StandardOutputToError::restore() {
    if (m_saved < 0) return;
    std::fflush(stdout);
    ::dup2(m_saved, STDOUT_FILENO);
    ::close(m_saved);
    m_saved = -1;
}

}  // namespace platform
