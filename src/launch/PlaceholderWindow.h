#pragma once
#include "platform/Window.h"

// The placeholder window that exists while the VM is prepared. Windows only: on Linux
// there is never one.
class PlaceholderWindow {
public:
    // Creates the window when wanted. One that cannot be made is not reported: there is
    // then simply nothing to destroy.
    explicit PlaceholderWindow(bool wanted);
    virtual ~PlaceholderWindow();
    PlaceholderWindow(const PlaceholderWindow&) = delete;
    PlaceholderWindow& operator=(const PlaceholderWindow&) = delete;

    // Destroys the window now, just before main is called.
    void destroy();

private:
    platform::WindowHandle m_window = nullptr;
};
