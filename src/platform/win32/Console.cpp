#include <windows.h>

#include <atomic>

#include "platform/Console.h"

namespace platform {

namespace {

// Set before the routine is registered; the system's event threads only read it.
std::atomic<ConsoleCtrlHandler> installedHandler{nullptr};

// The system runs this on a thread it makes for each event.
BOOL WINAPI consoleCtrlRoutine(DWORD eventType) {
    ConsoleCtrlHandler handler = installedHandler.load();
    return handler && handler(eventType) ? TRUE : FALSE;
}

}  // namespace

bool addConsoleCtrlHandler(ConsoleCtrlHandler handler) {
    installedHandler.store(handler);
    return SetConsoleCtrlHandler(consoleCtrlRoutine, TRUE) != 0;
}

void removeConsoleCtrlHandler() {
    SetConsoleCtrlHandler(consoleCtrlRoutine, FALSE);
}

}  // namespace platform
