#include "platform/ConsoleOutput.h"

#include <windows.h>
#include <io.h>

#include <algorithm>

#include "platform/Text.h"

namespace platform {

namespace {

// Older consoles refuse one large write; a chunk never splits a surrogate pair.
constexpr DWORD consoleChunk = 8192;

bool writeConsole(HANDLE console, const std::wstring& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        DWORD count = static_cast<DWORD>(std::min<std::size_t>(consoleChunk, text.size() - at));
        if (count > 1 && at + count < text.size() && IS_HIGH_SURROGATE(text[at + count - 1])) --count;
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data() + at, count, &written, nullptr) || written == 0) return false;
        at += written;
    }
    return true;
}

}  // namespace

bool writeText(std::FILE* stream, const std::string& utf8) {
    // Not ours to close: the run-time owns the standard handles.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
        const bool written = std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
        return std::fflush(stream) == 0 && written;
    }
    // Whatever the stream still holds goes first.
    std::fflush(stream);
    return writeConsole(handle, fromUtf8(utf8));
}

StandardOutputToError::StandardOutputToError() {
    std::fflush(stdout);
    m_savedHandle = GetStdHandle(STD_OUTPUT_HANDLE);
    m_saved = _dup(_fileno(stdout));
    if (m_saved < 0) return;
    if (_dup2(_fileno(stderr), _fileno(stdout)) != 0) {
        _close(m_saved);
        m_saved = -1;
        return;
    }
    // A VM's own C run-time (ucrtbase, msvcr100) takes its standard streams from here.
    SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
}

void StandardOutputToError::restore() {
    if (m_saved < 0) return;
    std::fflush(stdout);
    _dup2(m_saved, _fileno(stdout));
    _close(m_saved);
    m_saved = -1;
    SetStdHandle(STD_OUTPUT_HANDLE, static_cast<HANDLE>(m_savedHandle));
}

}  // namespace platform
