#include "platform/Window.h"

namespace platform {

// The placeholder window has no meaning without the Windows shell.
WindowHandle createPlaceholderWindow() {
    return nullptr;
}

void destroyWindow(WindowHandle) {}

Latch newLatch() {
    return nullptr;
}

void openLatch(Latch) {}

void waitForLatch(Latch) {}

void closeLatch(Latch) {}

bool serveWindowsUntil(Latch, ThreadHandle) {
    return false;
}

}  // namespace platform
