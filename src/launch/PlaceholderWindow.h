#pragma once
#include <thread>

#include "platform/Window.h"

// The placeholder window that exists while the VM is prepared, from before the JVM
// library is loaded until just before main. Made with the window, the library's
// dependencies are in the address space when its largest free block is measured
// (tovir.memory.check.limits). Windows only: on Linux there is never one.
//
// The thread that makes it keeps it answering: while the VM's thread prepares the VM,
// it serves the window's messages (serveUntilMainIsNext); just before main the VM's
// thread asks for its end (mainIsNext), which returns once the window is gone. A failed
// launch leaves it in place until the process ends (the failure dialog serves it then).
class PlaceholderWindow {
public:
    PlaceholderWindow() = default;
    virtual ~PlaceholderWindow();
    PlaceholderWindow(const PlaceholderWindow&) = delete;
    PlaceholderWindow& operator=(const PlaceholderWindow&) = delete;

    // A window that cannot be made is not reported: there is then nothing to destroy.
    void create();
    // On the thread that made it, while the VM's thread runs: serves the window until
    // mainIsNext or the VM's thread ends, and destroys it after mainIsNext.
    void serveUntilMainIsNext(platform::ThreadHandle vmThread);
    // On the VM's thread (or the window's own, where no new thread could be made).
    void mainIsNext();

private:
    void destroy();

    platform::WindowHandle m_window = nullptr;
    std::thread::id m_owner;
    platform::Latch m_mainIsNext = nullptr;
    platform::Latch m_gone = nullptr;
};
