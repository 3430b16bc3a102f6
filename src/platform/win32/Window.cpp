#include <windows.h>

#include "platform/Window.h"

namespace platform {

WindowHandle createPlaceholderWindow() {
    // Its thread serves its messages (serveWindowsUntil): a window that does not answer
    // holds up every program that sends to all windows, as settings changes and DDE do.
    return CreateWindowExW(WS_EX_TOOLWINDOW, L"EDIT", L"TovirDummy", WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 0, 0, 0,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void destroyWindow(WindowHandle window) {
    if (window) DestroyWindow(static_cast<HWND>(window));
}

Latch newLatch() {
    return CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

void openLatch(Latch latch) {
    if (latch) SetEvent(latch);
}

void waitForLatch(Latch latch) {
    if (latch) WaitForSingleObject(latch, INFINITE);
}

void closeLatch(Latch latch) {
    if (latch) CloseHandle(latch);
}

bool serveWindowsUntil(Latch latch, ThreadHandle thread) {
    HANDLE ends[2] = {latch, thread};
    const DWORD count = thread ? 2 : 1;
    if (!latch) return false;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // PeekMessageW also answers the messages that other threads and programs send.
        const DWORD woken = MsgWaitForMultipleObjects(count, ends, FALSE, INFINITE, QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + count) return woken == WAIT_OBJECT_0;
    }
}

}  // namespace platform
