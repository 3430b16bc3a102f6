#pragma once
#include "platform/Window.h"

// The placeholder window that exists while the VM is prepared. Windows only: on Linux
// there is never one. Kept by the launcher rather than on launch's stack, so that a
// failed launch leaves it in place until the process ends.
class PlaceholderWindow {
public:
    PlaceholderWindow() = default;
    virtual ~PlaceholderWindow();
    PlaceholderWindow(const PlaceholderWindow&) = delete;
    PlaceholderWindow& operator=(const PlaceholderWindow&) = delete;

    // A window that cannot be made is not reported: there is then nothing to destroy.
    void create();
    // Destroys the window, if there is one, just before main is called.
    void destroy();

private:
    platform::WindowHandle m_window = nullptr;
};
