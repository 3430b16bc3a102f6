#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Full path of the running executable, whatever its length; empty when it cannot be
// known. Linux: /proc/self/exe, or where /proc is missing the name the program was
// started by (see rememberInvocation) when that resolves to an absolute, existing
// executable file, never a path relative to the current folder.
std::wstring executablePath();

std::wstring currentDirectory();
bool changeDirectory(const std::wstring& path);

// Whether this launcher is a console program, whose failures are a line on standard
// error (where whoever reads them also reads what the VM printed) and never a dialog.
// Linux: always. Windows: when the subsystem field of its own image's PE header is the
// console's, as in tovirc.exe or any copy of tovir.exe with that field changed.
bool isConsoleLauncher();

// The same of the launcher executable at the path, read from its file, for a check of
// it. Windows: false when the file is no PE file.
bool isConsoleLauncher(const std::wstring& executable);

// Windows GUI launcher: a message box with an exclamation icon. Console launcher (Linux,
// and on Windows see isConsoleLauncher): failureLine on standard error; a closed standard
// error does not end the process with SIGPIPE.
void showFailureDialog(const std::wstring& caption, const std::wstring& text);

// The failure dialog with a page that helps (offer: the sentence that names it). Windows
// GUI launcher: the dialog asks whether to open it (Yes/No), and the shell opens it only
// on Yes. Console launcher: the failure line with the offer after it, nothing opened.
void showFailureOffer(const std::wstring& caption, const std::wstring& text, const std::wstring& offer,
                      const std::wstring& page);

[[noreturn]] void exitProcess(int status);

std::uint32_t processId();

// A short-lived helper run of this same executable, never another program: it gets no
// arguments, this process's environment and current folder, standard streams that lead
// nowhere, and the request on a channel of its own; the variable names its channels to
// it, and is the only way into a helper's mode (no argument selects it). Returns the
// helper's answer once the helper has ended; nothing when it could not be started or
// ended without answering. A helper still running after timeoutMilliseconds is ended
// and gives nothing: it is always bounded in time.
std::optional<std::string> askHelper(const char* variable, const std::string& request,
                                     unsigned timeoutMilliseconds);

// In a helper run: the whole request of its parent, with the variable removed from the
// environment and the channels kept from any process the helper starts. Nothing when the
// variable does not name a helper's channels: a normal run.
std::optional<std::string> helperRequest(const char* variable);

// The helper's answer to the request, once; the channel is closed after it.
bool answerHelper(const std::string& answer);

#ifdef _WIN32
// Arguments of a command line without the program name, as CommandLineToArgvW splits
// them; an empty or blank text gives none.
std::vector<std::wstring> splitCommandLine(const std::wstring& commandLine);
#else
// argv[1..], decoded from UTF-8.
std::vector<std::wstring> decodeArguments(int argc, char** argv);

// Keeps argv[0] for executablePath, before anything else runs.
void rememberInvocation(const char* argv0);
#endif

}  // namespace platform
