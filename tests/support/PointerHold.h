// A game window under X that holds the pointer as full-screen play does
// (grab, pointer hidden), and a second X client that asks
// for the pointer, as another program's window does when it opens. Include
// after gtest: Xlib defines None, Bool and Status as macros.
#pragma once

#include "dinput/DInput.h"
#include "window/Window.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace pointer_hold {

// Gives the window the focus and the pointer; true when SDL holds it.
inline bool hold(plat::WindowHandle hwnd)
{
    SDL_Window* w = plat::sdl_window_of(hwnd);
    if (!w)
        return false;
    SDL_RaiseWindow(w);
    SDL_SetWindowInputFocus(w);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SDL_GetKeyboardFocus() != w && std::chrono::steady_clock::now() < until) {
        SDL_PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    SDL_SetWindowGrab(w, SDL_TRUE);
    plat::dinput_hold_pointer(true);
    SDL_ShowCursor(SDL_DISABLE);
    return SDL_GetGrabbedWindow() == w && plat::dinput_pointer_held();
}

// What another client gets when it asks for the pointer: GrabSuccess (and it
// lets go again at once) or AlreadyGrabbed while someone holds it; -1
// without a display.
inline int others_grab()
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return -1;
    const int r = XGrabPointer(dpy, DefaultRootWindow(dpy), False, ButtonPressMask, GrabModeAsync,
                               GrabModeAsync, None, None, CurrentTime);
    if (r == GrabSuccess)
        XUngrabPointer(dpy, CurrentTime);
    XCloseDisplay(dpy);
    return r;
}

} // namespace pointer_hold
