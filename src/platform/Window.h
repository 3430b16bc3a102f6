#pragma once

namespace platform {

// A native window, opaque to the core; null when there is none.
using WindowHandle = void*;

// Windows: a zero-sized, disabled tool window named "TovirDummy" of the system's EDIT
// class, owned by this module; null when it cannot be made. Linux: always null.
WindowHandle createPlaceholderWindow();

// Ignores a null handle.
void destroyWindow(WindowHandle window);

}  // namespace platform
