#include "launch/PlaceholderWindow.h"

PlaceholderWindow::~PlaceholderWindow() {
    // Only an ended launch gets here, on the thread that made the window.
    destroy();
    platform::closeLatch(m_mainIsNext);
    platform::closeLatch(m_gone);
}

void PlaceholderWindow::create() {
    m_window = platform::createPlaceholderWindow();
    if (!m_window) return;
    m_owner = std::this_thread::get_id();
    m_mainIsNext = platform::newLatch();
    m_gone = platform::newLatch();
    // Without its latches the window could not be ended from the VM's thread.
    if (!m_mainIsNext || !m_gone) destroy();
}

void PlaceholderWindow::serveUntilMainIsNext(platform::ThreadHandle vmThread) {
    if (!m_window) return;
    // The VM's thread ended first: the launch failed, and the window stays.
    if (!platform::serveWindowsUntil(m_mainIsNext, vmThread)) return;
    destroy();
    platform::openLatch(m_gone);
}

void PlaceholderWindow::mainIsNext() {
    if (!m_window) return;
    if (std::this_thread::get_id() == m_owner) {
        destroy();
        return;
    }
    platform::openLatch(m_mainIsNext);
    platform::waitForLatch(m_gone);
}

void PlaceholderWindow::destroy() {
    platform::destroyWindow(m_window);
    m_window = nullptr;
}
