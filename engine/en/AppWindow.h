// The window base class of the application object: the window's handles
// and the flags the main loops, the sound effects and the window procedure
// read, and the window's life. Its virtual operations keep their slot order.
// Shut-down always passes through the destroy message: the first call
// destroys the window, the destroy message runs shutdown again inside it.
#pragma once

#include "win32/Win32Types.h"

#include <cstdint>

class AppWindow
{
public:
    AppWindow();
    virtual ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    void* instance = nullptr;
    plat::WindowHandle window = nullptr; // null while there is no window
    uint8_t active = 0;                  // last activation state reported
    uint8_t inactive = 0;                // set while in the background
    uint8_t created = 0;                 // set once the window exists, cleared by shutdown
    uint8_t quit = 0;       // set when the application shuts down or a main loop must end
    uint8_t repaint = 0;    // set on a paint message and on activation
    uint8_t in_destroy = 0; // set while the destroy message is handled

    virtual void shutdown();
    virtual plat::LResult window_proc(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                                      plat::LParam lparam);
    virtual int create_window();
    virtual void destroy_window();
    virtual void deactivate();
    virtual void activate();

    // Keeps the instance, creates the window and runs on_created; 0 on failure.
    int init(void* instance_handle);
    int on_created() { return 1; }
    void on_close() {}
    void set_title(const char* title);
};
