#include "platform/Window.h"

namespace platform {

// The placeholder window has no meaning without the Windows shell.
WindowHandle createPlaceholderWindow() {
    return nullptr;
}

void destroyWindow(WindowHandle) {}

}  // namespace platform
