#pragma once
#include <cstdint>

namespace platform {

// Console-control event types, numbered as Windows numbers them. On Linux SIGINT
// arrives as Ctrl+C, SIGHUP as close and SIGTERM as shutdown.
constexpr std::uint32_t ctrlCEvent = 0;
constexpr std::uint32_t ctrlBreakEvent = 1;
constexpr std::uint32_t ctrlCloseEvent = 2;
constexpr std::uint32_t ctrlLogoffEvent = 5;
constexpr std::uint32_t ctrlShutdownEvent = 6;

// Returns true when the event was handled, so no later handler (nor the default one,
// which ends the process) sees it. Linux: for an event not handled, the signal's
// earlier disposition is restored and the signal raised again.
using ConsoleCtrlHandler = bool (*)(std::uint32_t eventType);

// Runs the handler for each console-control event, on a thread of its own per event.
// There is one handler per process. Windows: SetConsoleCtrlHandler. Linux: the three signals are caught; the signal
// handler only posts, and the event's thread is an ordinary one that may attach to
// the VM. False when the handler cannot be installed.
bool addConsoleCtrlHandler(ConsoleCtrlHandler handler);

// Removes the handler, harmless when it was never added. Linux: the signals get back
// the dispositions they had before, and no event thread is started afterwards.
void removeConsoleCtrlHandler();

}  // namespace platform
