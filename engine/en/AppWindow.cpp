#include "en/AppWindow.h"

#include "ilib/ErrorHandler.h"

AppWindow::AppWindow()
{
    // Error boxes are owned by this window once it exists.
    error_handler.set_window_source(&window);
}

// The window operations arrive with the window layer; until then the base
// class keeps its flags only.

void AppWindow::shutdown()
{
    created = 0;
    quit = 1;
}

plat::LResult AppWindow::window_proc(plat::WindowHandle, uint32_t, plat::WParam, plat::LParam)
{
    return 0;
}

int AppWindow::create_window()
{
    return 0;
}

void AppWindow::destroy_window() {}

void AppWindow::deactivate()
{
    inactive = 1;
}

void AppWindow::activate()
{
    inactive = 0;
    repaint = 1;
}
