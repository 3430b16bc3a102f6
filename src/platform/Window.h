#pragma once
#include "platform/Thread.h"

namespace platform {

// A native window, opaque to the core; null when there is none.
using WindowHandle = void*;

// Windows: a zero-sized, disabled tool window named "TovirDummy" of the system's EDIT
// class, owned by this module and by the calling thread; null when it cannot be made.
// Linux: always null.
WindowHandle createPlaceholderWindow();

// Ignores a null handle. Only the thread that made the window may destroy it.
void destroyWindow(WindowHandle window);

// A latch that one thread opens, once, for others that wait on it: how the VM's thread
// and the window's thread agree on the window's end. Windows only; null on Linux, where
// there is no window. A null latch is ignored throughout.
using Latch = void*;
Latch newLatch();
void openLatch(Latch latch);
void waitForLatch(Latch latch);
void closeLatch(Latch latch);

// Serves the messages of the calling thread's windows, so that they answer other
// programs, until the latch is open (true) or the thread has ended (false). Linux:
// returns false at once.
bool serveWindowsUntil(Latch latch, ThreadHandle thread);

}  // namespace platform
