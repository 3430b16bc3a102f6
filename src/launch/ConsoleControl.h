#pragma once
#include <jni.h>

#include <cstdint>
#include <string>

// Console-control events (Ctrl+C, close, shutdown; on Linux their signals) become calls
// of the main class's static initiateExit(int).

// Installs the handler for this VM and main class (its slashed name). The name is
// converted and kept here, once, before any event can come: event threads only read
// it. False when the handler cannot be installed.
bool installConsoleControl(JavaVM* javaVM, const std::wstring& jniMainClass);

// Removes the handler, whether or not it was installed.
void removeConsoleControl();

// The event table: passes Ctrl+C, Ctrl+Break, close and shutdown on to initiateExit;
// logoff is handled by doing nothing. True for the events it handled; for any other,
// and for an event initiateExit did not take, false, so the next handler of the
// process (in the end the default action) is consulted.
bool consoleCtrlHandler(std::uint32_t eventType);

// On the event's own thread: attaches to the VM, calls initiateExit(0) when the main
// class declares it, describes a pending exception, and detaches. True when the call
// was made and threw nothing; false when the thread cannot attach (as once the VM has
// been destroyed), the method is missing or the call threw.
bool callInitiateExit();
