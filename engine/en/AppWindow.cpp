/*
 * Runs the life of one application window. init keeps the instance handle and calls the virtual
 * create_window; from then on the window procedure records activation, painting and destruction in
 * flags. Closing takes two passes: shutdown destroys the window, and the destroy message calls
 * shutdown again with in_destroy set, which does the closing work.
 */
#include "en/AppWindow.h"

#include "ilib/ErrorHandler.h"
#include "window/Window.h"

AppWindow::AppWindow()
{
    // Error boxes are owned by this window once it exists.
    error_handler.set_window_source(&window);
}

AppWindow::~AppWindow()
{
    // Only this class's own steps run here: the derived parts are gone.
    AppWindow::shutdown();
}

int AppWindow::init(void* instance_handle)
{
    instance = instance_handle;
    in_destroy = 0;
    if (!create_window())
        return 0;
    if (!on_created())
        return 0;
    created = 1;
    return 1;
}

void AppWindow::shutdown()
{
    if (!in_destroy) {
        destroy_window();
        return;
    }
    // Clearing created makes on_close run once; a further pass finds nothing to close.
    if (created) {
        on_close();
        created = 0;
    }
}

void AppWindow::destroy_window()
{
    if (window) {
        plat::destroy_window(window);
        // Pumps until the quit message that the destroy message posted.
        plat::Msg msg{};
        while (window && plat::get_message(msg))
            plat::dispatch_message(msg);
        window = nullptr;
    }
    created = 0;
}

plat::LResult AppWindow::window_proc(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                                     plat::LParam lparam)
{
    switch (msg) {
    case plat::wm_create:
        window = hwnd;
        break;
    case plat::wm_destroy:
        // Cleared before shutdown runs, so code called from there no longer sees a window to
        // destroy.
        window = nullptr;
        in_destroy = 1;
        shutdown();
        in_destroy = 0;
        plat::post_quit_message(0);
        break;
    case plat::wm_paint:
        repaint = 1;
        break;
    case plat::wm_activateapp:
        active = wparam ? 1 : 0;
        if (active) {
            activate();
            repaint = 1;
        } else {
            deactivate();
        }
        break;
    default:
        break;
    }
    return plat::def_window_proc(hwnd, msg, wparam, lparam);
}

int AppWindow::create_window()
{
    // The base creates nothing, so init returns 0 unless a derived class overrides this.
    return 0;
}

void AppWindow::deactivate()
{
    inactive = 1;
}

void AppWindow::activate()
{
    inactive = 0;
}

void AppWindow::set_title(const char* title)
{
    if (window)
        plat::set_window_text(window, title);
}
