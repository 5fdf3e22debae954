// The game window and its message queue. SDL's events are translated into
// the window messages the engine handles (WindowMsg.h) one event at a time,
// only when the queue has run dry, so the key state and the composition
// text always match the message just taken. Main thread only, except that
// post_message may be called from any thread. Every SDL event the pump
// takes is handed to the input devices too (dinput_feed).
#pragma once

#include "window/Ime.h"
#include "window/WindowMsg.h"

#include <cstdint>

struct SDL_Window;

namespace plat {

using WindowProc = LResult (*)(WindowHandle hwnd, uint32_t msg, WParam wparam, LParam lparam);

struct Rect
{
    int32_t left, top, right, bottom;
};

// Opens the one window (hidden in headless runs) and makes window input the
// extra source of msg_wait_multiple. Null when SDL cannot open it.
WindowHandle create_window(const char* title, int width, int height, WindowProc proc);
// Whether create_window makes a window that an OpenGL context can draw
// into (the gl device's). By default it does when not headless.
void set_window_opengl(bool on);
// The SDL window behind a handle, for the gl device; null when none.
SDL_Window* sdl_window_of(WindowHandle hwnd);
// Sends wm_destroy, closes the window and forgets the queue.
void destroy_window(WindowHandle hwnd);
bool set_window_text(WindowHandle hwnd, const char* title);
bool get_client_rect(WindowHandle hwnd, Rect& out);
// The window's place on the desktop: the client area's left and top and its
// right and bottom, exclusive.
bool get_window_rect(WindowHandle hwnd, Rect& out);

// Window style words, with the values of the system the game was made for.
constexpr uint32_t ws_popup = 0x80000000u;
constexpr uint32_t ws_visible = 0x10000000u;
constexpr uint32_t ws_clipchildren = 0x02000000u;
constexpr uint32_t ws_caption = 0x00C00000u;
constexpr uint32_t ws_sysmenu = 0x00080000u;
constexpr uint32_t ws_minimizebox = 0x00020000u;
constexpr uint32_t ws_ex_appwindow = 0x00040000u;

// The style word last given to the window (a captioned one at creation); 0
// without a window.
uint32_t get_window_style(WindowHandle hwnd);
// The frame a style adds around the client area: the thickness of each side.
// A style without a caption has none; with one, the window manager's frame
// of the window, 0 where it reports none.
Rect window_frame(WindowHandle hwnd, uint32_t style, uint32_t ex_style);
// Gives the window a style and an outer rectangle (client area grown by
// window_frame) and shows it: the client area gets the rectangle's size less
// the frame, its top-left corner the rectangle's plus the frame.
void set_window_placement(WindowHandle hwnd, uint32_t style, uint32_t ex_style, const Rect& outer);
void set_capture(WindowHandle hwnd);
void release_capture();
// Gives the pointer back to the desktop: relative mode and every grab off,
// the pointer shown, so that another program's window (the crash report's
// dialog over a stopped game) takes clicks and keys. Nothing without video.
void release_pointer();

// A message if one is waiting; remove takes it off the queue.
bool peek_message(Msg& out, bool remove);
// Waits for a message; false when it is wm_quit.
bool get_message(Msg& out);
LResult dispatch_message(const Msg& msg);
// Hands a message to the window procedure at once, past the queue.
LResult send_message(WindowHandle hwnd, uint32_t msg, WParam wparam, LParam lparam);
bool post_message(WindowHandle hwnd, uint32_t msg, WParam wparam, LParam lparam);
// wm_quit comes once the queue is otherwise empty.
void post_quit_message(int code);
// What the system does with a message nobody took: a composition result
// becomes wm_char messages.
LResult def_window_proc(WindowHandle hwnd, uint32_t msg, WParam wparam, LParam lparam);

// Held (negative) and toggled (bit 0) state of a virtual key, as of the
// last message translated.
int16_t get_key_state(int vk);
// Held (negative) state of a key as it is now, whatever the queue holds.
int16_t get_async_key_state(int vk);

// The window that takes the keys: the one window while it exists.
WindowHandle get_focus();

} // namespace plat
