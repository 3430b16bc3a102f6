/* A parent that names two pipes of its own to a program in TOVIR_VM_PROBE, as the
   launcher does for its probe, without being that launcher: the program inherits both
   pipes, but the request pipe first carries what this parent chose, not the probe's
   secret. Usage: pipeparent PROGRAM SUFFIX FIRST: the variable is "REQUEST,ANSWER" and
   SUFFIX, the request pipe holds FIRST. Prints how many bytes the program left on the
   request pipe and returns the program's status. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, NULL, TRUE};
    HANDLE requestRead, requestWrite, answerRead, answerWrite;
    if (!CreatePipe(&requestRead, &requestWrite, &inherited, 0) || !CreatePipe(&answerRead, &answerWrite, &inherited, 0))
        return 3;
    SetHandleInformation(requestWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(answerRead, HANDLE_FLAG_INHERIT, 0);
    DWORD written = 0;
    if (*argv[3] && !WriteFile(requestWrite, argv[3], (DWORD)strlen(argv[3]), &written, NULL)) return 4;
    char value[256];
    snprintf(value, sizeof value, "%llu,%llu%s", (unsigned long long)(ULONG_PTR)requestRead,
             (unsigned long long)(ULONG_PTR)answerWrite, argv[2]);
    SetEnvironmentVariableA("TOVIR_VM_PROBE", value);
    char commandLine[1024];
    snprintf(commandLine, sizeof commandLine, "\"%s\"", argv[1]);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program;
    if (!CreateProcessA(argv[1], commandLine, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &program)) return 5;
    WaitForSingleObject(program.hProcess, INFINITE);
    DWORD status = 0, left = 0;
    GetExitCodeProcess(program.hProcess, &status);
    PeekNamedPipe(requestRead, NULL, 0, NULL, &left, NULL);
    printf("left %lu\n", (unsigned long)left);
    return (int)status;
}
