#include "launch/PlaceholderWindow.h"

PlaceholderWindow::~PlaceholderWindow() {
    destroy();
}

void PlaceholderWindow::create() {
    destroy();
    m_window = platform::createPlaceholderWindow();
}

void PlaceholderWindow::destroy() {
    platform::destroyWindow(m_window);
    m_window = nullptr;
}
