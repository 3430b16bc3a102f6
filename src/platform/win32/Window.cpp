#include <windows.h>

#include "platform/Window.h"

namespace platform {

WindowHandle createPlaceholderWindow() {
    // No message loop serves it: it only has to exist while the VM is prepared.
    return CreateWindowExW(WS_EX_TOOLWINDOW, L"EDIT", L"TovirDummy", WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 0, 0, 0,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void destroyWindow(WindowHandle window) {
    if (window) DestroyWindow(static_cast<HWND>(window));
}

}  // namespace platform
