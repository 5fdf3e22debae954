#include "window/StopRequest.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace plat {

namespace {

volatile sig_atomic_t g_stop_signals = 0;
int g_stop_signals_taken = 0;

std::atomic<bool> g_lost{false};
std::atomic<bool> g_loss_reported{false};

void on_stop_signal(int)
{
    g_stop_signals = g_stop_signals + 1;
}

#if defined(SDL_VIDEO_DRIVER_X11)
unsigned long g_x_window = 0;
Display* g_display = nullptr;
XErrorHandler g_previous_handler = nullptr;

// Requests on a window that is gone fail; the first such failure (or the
// server's destroy notice) marks it lost, and what the device and SDL still
// send it until the shut-down is ignored. Other errors go on as before.
int on_x_error(Display* display, XErrorEvent* e)
{
    const bool ours = g_x_window != 0 && e->resourceid == g_x_window;
    if (ours || g_lost) {
        g_lost = true;
        return 0;
    }
    return g_previous_handler ? g_previous_handler(display, e) : 0;
}

// The server is gone (it ended, or the connection broke). Xlib's own
// handler calls exit(), whose teardown of the window waits on the dead
// connection for ever: the process ends here instead, touching nothing of
// the display.
int on_x_io_error(Display*)
{
    static const char text[] = "tavrin: the connection to the X display is lost\n";
    (void)!::write(2, text, sizeof text - 1);
    ::_exit(display_lost_exit_code);
}

// The GL layer may put its own handler in place meanwhile; ours goes back
// in front of it.
void guard_x_errors()
{
    XErrorHandler previous = XSetErrorHandler(on_x_error);
    if (previous != on_x_error)
        g_previous_handler = previous;
}
#endif

} // namespace

void arm_stop_signals()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    // SDL would put its own in place of ours.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool take_stop_request()
{
    const int signals = g_stop_signals;
    if (signals != g_stop_signals_taken) {
        g_stop_signals_taken = signals;
        return true;
    }
    if (g_lost && !g_loss_reported.exchange(true))
        return true;
    return false;
}

void watch_window_loss(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    // A lost window stays lost: the shut-down's requests on it are ignored.
    if (!window)
        return;
    g_lost = false;
    g_loss_reported = false;
    g_x_window = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    g_x_window = info.info.x11.window;
    g_display = info.info.x11.display;
    guard_x_errors();
    XSetIOErrorHandler(on_x_io_error);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

void note_window_event(const SDL_Event& e)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && g_x_window != 0 && x.xdestroywindow.window == g_x_window) {
        g_lost = true;
        guard_x_errors();
    }
#else
    (void)e;
#endif
}

void destroy_watched_window(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (g_x_window != 0 && g_display) {
        guard_x_errors();
        SDL_DestroyWindow(window);
        // The server's answer comes now, while our handler is in place: SDL
        // puts the one that ends the program back before it closes.
        XSync(g_display, False);
        g_x_window = 0;
        return;
    }
#endif
    SDL_DestroyWindow(window);
}

bool window_lost()
{
    return g_lost;
}

} // namespace plat
