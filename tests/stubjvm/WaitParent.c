/* Runs the command line after its own name as a child on the same standard handles and
   ends with the child's exit code as Wine's server recorded it.

   Wine's server sends SIGKILL to a process that has not left Unix about half a second
   after its last thread ended, so on a loaded machine a launch that ended well can show
   SIGKILL as its Unix status; the recorded exit code is the launch's own. This process
   ends through TerminateProcess on itself, where Wine calls _exit before its server learns
   of the end, so no such SIGKILL can overtake it. A job ends the child with this process
   when a test stops it early. */
#include <windows.h>

/* Ends this process at once with the given code: see above. */
static __declspec(noreturn) void end(DWORD code) {
    TerminateProcess(GetCurrentProcess(), code);
    ExitProcess(code);  /* only where ending itself was refused */
}

/* The command line without its first word, by the rule for a program's name. */
static wchar_t* afterOwnName(wchar_t* line) {
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

int main(void) {
    wchar_t* command = afterOwnName(GetCommandLineW());
    if (!*command) end(2);
    HANDLE job = CreateJobObjectW(NULL, NULL);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {0};
    /* Only the child is tied to this process: what it starts lives on as it would. */
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
    if (!job || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) end(3);
    STARTUPINFOW start = {0};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child;
    if (!CreateProcessW(NULL, command, NULL, NULL, TRUE, CREATE_SUSPENDED, NULL, NULL, &start, &child)) end(4);
    if (!AssignProcessToJobObject(job, child.hProcess)) {
        TerminateProcess(child.hProcess, 5);
        end(5);
    }
    ResumeThread(child.hThread);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 6;
    GetExitCodeProcess(child.hProcess, &code);
    end(code);
}
