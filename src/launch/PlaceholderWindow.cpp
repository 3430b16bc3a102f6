#include "launch/PlaceholderWindow.h"

PlaceholderWindow::PlaceholderWindow(bool wanted) {
    if (wanted) m_window = platform::createPlaceholderWindow();
}

PlaceholderWindow::~PlaceholderWindow() {
    destroy();
}

void PlaceholderWindow::destroy() {
    platform::destroyWindow(m_window);
    m_window = nullptr;
}
