/*
 * Gives the engine a Windows-style message loop on top of one SDL window. On the thread that
 * created the window, fill takes SDL events, shows them to the loss watch and the DirectInput
 * layer, and translates them into messages in the shared State queue. peek_message and get_message
 * hand these out, and dispatch_message calls the window procedure. Other threads may post messages
 * but do not pump SDL. The queue's lock is not recursive, so the window procedure is always called
 * without it.
 */
#include "window/Window.h"
#include "window/Video.h"

#include "dinput/DInput.h"
#include "win32/Clock.h"
#include "win32/MsgBox.h"
#include "win32/Sync.h"
#include "window/StopRequest.h"
#include "window/TextConvert.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace plat {

namespace {

// The WindowHandle given to callers points to this object, which create_window allocates and
// destroy_window deletes.
struct Window
{
    SDL_Window* sdl = nullptr;
    WindowProc proc = nullptr;
    // Kept for get_window_style to report; set_window_placement replaces it.
    uint32_t style = ws_caption | ws_sysmenu | ws_minimizebox | ws_clipchildren | ws_visible;
};

// The one window's shared state. The lock covers the queue and the quit flag, which other threads
// may change through post_message and post_quit_message. held and toggled are indexed by
// virtual-key code and follow the translated events.
struct State
{
    std::mutex lock;
    std::deque<Msg> queue;
    bool quit = false;
    int quit_code = 0;
    Window* window = nullptr;
    // The thread that called create_window; fill does nothing on another.
    std::thread::id owner;
    uint8_t held[256] = {};
    uint8_t toggled[256] = {};
    uint32_t buttons = 0; // mk_ bits
    std::chrono::steady_clock::time_point last_pump{};
};

State& state()
{
    static State s;
    return s;
}

bool headless()
{
    const char* h = std::getenv("TAVRIN_HEADLESS");
    return h && *h && std::strcmp(h, "0") != 0;
}

// -1 by display, 0 never, 1 always.
int g_opengl = -1;

// The caller already holds the lock; taking it again here would deadlock.
void push(State& s, uint32_t msg, WParam wparam, LParam lparam)
{
    s.queue.push_back(Msg{s.window, msg, wparam, lparam, get_tick_count()});
}

// Finds the virtual-key code of a key; 0 means there is none and translate_key drops the event.
// Most keys go by their position on the keyboard, letters by the layout first.
uint8_t vk_of(const SDL_Keysym& k)
{
    const SDL_Scancode sc = k.scancode;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        // Letters follow the layout, as the system's keyboard driver does.
        if (k.sym >= 'a' && k.sym <= 'z')
            return static_cast<uint8_t>(k.sym - 'a' + 'A');
        // The layout gives no Latin letter here (a Cyrillic one, say), so the key's position
        // decides.
        return static_cast<uint8_t>('A' + (sc - SDL_SCANCODE_A));
    }
    // SDL numbers the digit row 1 to 9 and then 0, while '0' comes before '1' in ASCII, so the 0
    // key is left to the switch.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<uint8_t>('1' + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<uint8_t>(vk_f1 + (sc - SDL_SCANCODE_F1));
    const bool num = state().toggled[vk_numlock] != 0;
    switch (sc) {
    case SDL_SCANCODE_0:
        return '0';
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return vk_return;
    case SDL_SCANCODE_ESCAPE:
        return vk_escape;
    case SDL_SCANCODE_BACKSPACE:
        return vk_back;
    case SDL_SCANCODE_TAB:
        return vk_tab;
    case SDL_SCANCODE_SPACE:
        return vk_space;
    case SDL_SCANCODE_MINUS:
        return vk_oem_minus;
    case SDL_SCANCODE_EQUALS:
        return vk_oem_plus;
    case SDL_SCANCODE_LEFTBRACKET:
        return vk_oem_4;
    case SDL_SCANCODE_RIGHTBRACKET:
        return vk_oem_6;
    case SDL_SCANCODE_BACKSLASH:
        return vk_oem_5;
    case SDL_SCANCODE_NONUSHASH:
        return vk_oem_5;
    case SDL_SCANCODE_SEMICOLON:
        return vk_oem_1;
    case SDL_SCANCODE_APOSTROPHE:
        return vk_oem_7;
    case SDL_SCANCODE_GRAVE:
        return vk_oem_3;
    case SDL_SCANCODE_COMMA:
        return vk_oem_comma;
    case SDL_SCANCODE_PERIOD:
        return vk_oem_period;
    case SDL_SCANCODE_SLASH:
        return vk_oem_2;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return vk_oem_102;
    case SDL_SCANCODE_CAPSLOCK:
        return vk_capital;
    case SDL_SCANCODE_PRINTSCREEN:
        return vk_snapshot;
    case SDL_SCANCODE_SCROLLLOCK:
        return vk_scroll;
    case SDL_SCANCODE_PAUSE:
        return vk_pause;
    case SDL_SCANCODE_INSERT:
        return vk_insert;
    case SDL_SCANCODE_HOME:
        return vk_home;
    case SDL_SCANCODE_PAGEUP:
        return vk_prior;
    case SDL_SCANCODE_DELETE:
        return vk_delete;
    case SDL_SCANCODE_END:
        return vk_end;
    case SDL_SCANCODE_PAGEDOWN:
        return vk_next;
    case SDL_SCANCODE_RIGHT:
        return vk_right;
    case SDL_SCANCODE_LEFT:
        return vk_left;
    case SDL_SCANCODE_DOWN:
        return vk_down;
    case SDL_SCANCODE_UP:
        return vk_up;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return vk_numlock;
    case SDL_SCANCODE_KP_DIVIDE:
        return vk_divide;
    case SDL_SCANCODE_KP_MULTIPLY:
        return vk_multiply;
    case SDL_SCANCODE_KP_MINUS:
        return vk_subtract;
    case SDL_SCANCODE_KP_PLUS:
        return vk_add;
    // Without Num Lock the pad is the cursor block.
    case SDL_SCANCODE_KP_1:
        return num ? vk_numpad0 + 1 : vk_end;
    case SDL_SCANCODE_KP_2:
        return num ? vk_numpad0 + 2 : vk_down;
    case SDL_SCANCODE_KP_3:
        return num ? vk_numpad0 + 3 : vk_next;
    case SDL_SCANCODE_KP_4:
        return num ? vk_numpad0 + 4 : vk_left;
    case SDL_SCANCODE_KP_5:
        return num ? vk_numpad0 + 5 : 0x0C;
    case SDL_SCANCODE_KP_6:
        return num ? vk_numpad0 + 6 : vk_right;
    case SDL_SCANCODE_KP_7:
        return num ? vk_numpad0 + 7 : vk_home;
    case SDL_SCANCODE_KP_8:
        return num ? vk_numpad0 + 8 : vk_up;
    case SDL_SCANCODE_KP_9:
        return num ? vk_numpad0 + 9 : vk_prior;
    case SDL_SCANCODE_KP_0:
        return num ? vk_numpad0 : vk_insert;
    case SDL_SCANCODE_KP_PERIOD:
        return num ? vk_decimal : vk_delete;
    case SDL_SCANCODE_APPLICATION:
        return vk_apps;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return vk_control;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return vk_shift;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return vk_menu;
    case SDL_SCANCODE_LGUI:
        return vk_lwin;
    case SDL_SCANCODE_RGUI:
        return vk_rwin;
    default:
        return 0;
    }
}

// Builds the lparam of a key message: a repeat count of 1, the scan code from bit 16 up, then the
// flags. Bit 7 of the DirectInput code marks an extended key, so 0x9D gives scan code 0x1D with
// kd_extended.
uint32_t key_data(State& s, const SDL_KeyboardEvent& k, bool down)
{
    uint32_t scan = dik_from_sdl_scancode(k.keysym.scancode);
    uint32_t data = 1 | ((scan & 0x7F) << 16);
    if (scan & 0x80)
        data |= kd_extended;
    if (s.held[vk_menu])
        data |= kd_context;
    if (!down)
        data |= kd_previous | kd_transition;
    else if (k.repeat)
        data |= kd_previous;
    return data;
}

// Turns one key event into its key message, followed on a press by the control character or
// clipboard message that belongs to it. Printable characters are not made here; they come from
// SDL's text events.
void translate_key(State& s, const SDL_KeyboardEvent& k)
{
    const uint8_t vk = vk_of(k.keysym);
    if (!vk)
        return;
    const bool down = k.type == SDL_KEYDOWN;
    if (down) {
        // Auto-repeat sends more presses while the key is down; only the first may flip the
        // toggle, or holding Caps Lock would switch it on and off.
        if (!s.held[vk])
            s.toggled[vk] ^= 1;
        s.held[vk] = 1;
    }
    // A press is already recorded in held and a release not yet cleared, so Alt's own messages
    // carry kd_context both ways.
    const LParam data = static_cast<LParam>(key_data(s, k, down));
    // From here a released Alt no longer shows in held, which is why the test below also asks for
    // vk_menu itself.
    if (!down)
        s.held[vk] = 0;
    // Alt combinations (not AltGr, which holds Ctrl too) and F10 are system keys.
    const bool sys = vk == vk_f10 || vk == vk_menu || (s.held[vk_menu] && !s.held[vk_control]);
    if (down)
        push(s, sys ? wm_syskeydown : wm_keydown, vk, data);
    else
        push(s, sys ? wm_syskeyup : wm_keyup, vk, data);
    if (!down)
        return;
    // The control characters the keyboard driver makes of these keys.
    if (vk == vk_back || vk == vk_tab || vk == vk_return || vk == vk_escape)
        push(s, wm_char, vk, data);
    // Paste is tested first, so Ctrl+Shift+Insert pastes although Ctrl+Insert alone copies.
    const bool ctrl = s.held[vk_control] != 0, shift = s.held[vk_shift] != 0;
    if ((ctrl && vk == 'V') || (shift && vk == vk_insert))
        push(s, wm_paste, 0, 0);
    else if ((ctrl && vk == 'C') || (ctrl && vk == vk_insert))
        push(s, wm_copy, 0, 0);
    else if ((ctrl && vk == 'X') || (shift && vk == vk_delete))
        push(s, wm_cut, 0, 0);
}

// The wparam of a mouse message: the buttons that are down, plus Shift and Control as the key
// events left them.
WParam mouse_keys(State& s)
{
    WParam w = s.buttons;
    if (s.held[vk_shift])
        w |= mk_shift;
    if (s.held[vk_control])
        w |= mk_control;
    return w;
}

void translate_button(State& s, const SDL_MouseButtonEvent& b)
{
    // SDL also makes mouse events out of touches; those are left out, here and for motion.
    if (b.which == SDL_TOUCH_MOUSEID)
        return;
    int index;
    uint32_t bit;
    switch (b.button) {
    case SDL_BUTTON_LEFT:
        index = 0, bit = mk_lbutton;
        break;
    case SDL_BUTTON_RIGHT:
        index = 1, bit = mk_rbutton;
        break;
    case SDL_BUTTON_MIDDLE:
        index = 2, bit = mk_mbutton;
        break;
    default:
        return;
    }
    static constexpr uint32_t downs[3] = {wm_lbuttondown, wm_rbuttondown, wm_mbuttondown};
    static constexpr uint32_t ups[3] = {wm_lbuttonup, wm_rbuttonup, wm_mbuttonup};
    static constexpr uint32_t doubles[3] = {wm_lbuttondblclk, wm_rbuttondblclk, wm_mbuttondblclk};
    uint32_t msg;
    if (b.type == SDL_MOUSEBUTTONDOWN) {
        s.buttons |= bit;
        // Every second click of a run is the double click; a third is a press again.
        msg = (b.clicks >= 2 && b.clicks % 2 == 0) ? doubles[index] : downs[index];
    } else {
        s.buttons &= ~bit;
        msg = ups[index];
    }
    // The button state is updated by now, so a press carries its own mk_ bit and a release does
    // not.
    push(s, msg, mouse_keys(s), make_lparam(b.x, b.y));
}

void translate_window_event(State& s, const SDL_WindowEvent& w)
{
    switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        push(s, wm_activateapp, 1, 0);
        push(s, wm_activate, wa_active, 0);
        push(s, wm_setfocus, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Key releases go to the window that has the focus now.
        std::memset(s.held, 0, sizeof s.held);
        // The release of a button may also go elsewhere; a bit left set would show in every later
        // mouse message. The toggles stay, since losing the focus does not switch them.
        s.buttons = 0;
        push(s, wm_activate, wa_inactive, 0);
        push(s, wm_activateapp, 0, 0);
        push(s, wm_killfocus, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        push(s, wm_close, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        push(s, wm_paint, 0, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        push(s, wm_size, size_minimized, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED: {
        // A restore event brings no size of its own, so both cases ask the window for it.
        int cw = 0, ch = 0;
        if (s.window && s.window->sdl)
            SDL_GetWindowSize(s.window->sdl, &cw, &ch);
        push(s, wm_size, size_restored, make_lparam(cw, ch));
        break;
    }
    default:
        break;
    }
}

// The input method's messages join the queue; the pump holds the lock.
void push_ime(uint32_t msg, WParam wparam, LParam lparam)
{
    push(state(), msg, wparam, lparam);
}

// Text that ends a composition is reported through the input method's messages. Plain typing gives
// one wm_char for each 16-bit unit, so a character above U+FFFF arrives as two messages.
void translate_text(State& s, const SDL_TextInputEvent& e)
{
    if (ime_on_text(e.text, push_ime))
        return;
    for (char16_t u : utf8_to_utf16(e.text))
        push(s, wm_char, u, 1);
}

// Adds the messages of one SDL event to the queue, which may be none, one or several: gaining the
// focus alone makes three.
void translate(State& s, const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translate_key(s, e.key);
        break;
    case SDL_TEXTINPUT:
        translate_text(s, e.text);
        break;
    case SDL_TEXTEDITING:
        ime_on_editing(e.edit.text, e.edit.start, push_ime);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            push(s, wm_mousemove, mouse_keys(s), make_lparam(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        translate_button(s, e.button);
        break;
    case SDL_WINDOWEVENT:
        translate_window_event(s, e.window);
        break;
    case SDL_QUIT:
        push(s, wm_close, 0, 0);
        break;
    default:
        break;
    }
}

bool on_owner(const State& s)
{
    return s.owner == std::this_thread::get_id();
}

// Translates SDL events until one gives a message. Caller holds the lock.
void fill(State& s)
{
    // Waiting messages are handed out before new events are taken, which keeps them in order.
    if (!s.window || !s.queue.empty() || !on_owner(s))
        return;
    // The main loop peeks and then waits, asking twice within a few
    // microseconds: one pump of the system's events serves both. Events
    // already in SDL's queue are taken either way.
    constexpr auto pump_interval = std::chrono::microseconds(500);
    const auto now = std::chrono::steady_clock::now();
    if (now - s.last_pump >= pump_interval) {
        // SDL_PeepEvents does not collect the system's events by itself, so without this call
        // nothing new would reach SDL's queue.
        SDL_PumpEvents();
        s.last_pump = now;
    }
    SDL_Event e;
    // Stops at the first event that makes a message and leaves the rest in SDL's queue. Events
    // that make none are used up on the way, so that they cannot hide a later one.
    while (s.queue.empty() &&
           SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        note_window_event(e);
        dinput_feed(e);
        translate(s, e);
    }
    // A stop signal or a window destroyed from outside ends the game as the
    // player's close does.
    if (s.queue.empty() && take_stop_request())
        push(s, wm_close, 0, 0);
}

// Tells a waiting thread whether peek_message would return something; a pending quit counts as
// well. It takes the lock, so it must not be called with the lock held.
bool input_pending()
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    fill(s);
    return !s.queue.empty() || s.quit;
}

// Presses only flip a toggle, so a lock key that was on before the window existed would stay
// inverted without this starting value.
void read_toggles(State& s)
{
    const SDL_Keymod mod = SDL_GetModState();
    s.toggled[vk_capital] = (mod & KMOD_CAPS) ? 1 : 0;
    s.toggled[vk_numlock] = (mod & KMOD_NUM) ? 1 : 0;
    s.toggled[vk_scroll] = (mod & KMOD_SCROLL) ? 1 : 0;
}

} // namespace

// Creates the one window and makes the calling thread its owner. Gives null when a window exists
// already, or when video or the window cannot be started. The procedure gets wm_create last, when
// the state is complete and the lock is free, so it may post messages and query its window.
WindowHandle create_window(const char* title, int width, int height, WindowProc proc)
{
    State& s = state();
    if (s.window)
        return nullptr;
    if (!start_video())
        return nullptr;
    Uint32 flags = headless() ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Unless set_window_opengl has decided, OpenGL is asked for only when there is a display.
    const bool opengl = g_opengl < 0 ? !headless() : g_opengl > 0;
    SDL_Window* sdl =
        SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, flags | (opengl ? SDL_WINDOW_OPENGL : 0));
    if (!sdl && opengl) // no GL library: the device falls back to drawing nothing
        sdl = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (!sdl) {
        // Gives back the start that start_video counted; destroy_window does the same for a window
        // that was made.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    watch_window_loss(sdl);
    dinput_set_window(sdl);
    if (headless())
        dinput_set_headless_window(sdl);
    auto* w = new Window{sdl, proc};
    {
        // Everything an earlier window left behind is cleared in one step: its messages, a quit
        // not yet fetched, and keys or buttons that still count as down.
        std::lock_guard<std::mutex> g(s.lock);
        s.window = w;
        s.owner = std::this_thread::get_id();
        s.queue.clear();
        s.quit = false;
        std::memset(s.held, 0, sizeof s.held);
        std::memset(s.toggled, 0, sizeof s.toggled);
        s.buttons = 0;
        ime_reset();
        read_toggles(s);
    }
    // SDL sends text events only while text input is on, and the characters of plain typing come
    // from them.
    SDL_StartTextInput();
    set_input_wait_source(InputWaitSource{input_pending, -1});
    set_box_owner_window(w, sdl);
    if (proc)
        proc(w, wm_create, 0, 0);
    return w;
}

// Takes effect at the next create_window; a window that exists keeps its kind.
void set_window_opengl(bool on)
{
    g_opengl = on ? 1 : 0;
}

// The handle is compared with the current window before it is used, so one that outlived its
// window gives null and is not followed. The other functions that take a handle check it the same
// way.
SDL_Window* sdl_window_of(WindowHandle hwnd)
{
    Window* w = static_cast<Window*>(hwnd);
    if (!w || w != state().window)
        return nullptr;
    return w->sdl;
}

// Takes the window down in the reverse sense of create_window. A handle that is not the current
// window is ignored, so a second call does nothing.
void destroy_window(WindowHandle hwnd)
{
    State& s = state();
    Window* w = static_cast<Window*>(hwnd);
    if (!w || w != s.window)
        return;
    // The procedure hears of the end while the handle still works, so it can still query the
    // window.
    if (w->proc)
        w->proc(w, wm_destroy, 0, 0);
    set_input_wait_source(InputWaitSource{});
    set_box_owner_window(nullptr, nullptr);
    {
        std::lock_guard<std::mutex> g(s.lock);
        s.window = nullptr;
        // Only the queue is emptied. A post_quit_message made during wm_destroy sets a flag
        // outside it, so wm_quit still reaches the message loop.
        s.queue.clear();
    }
    SDL_StopTextInput();
    dinput_set_headless_window(nullptr);
    dinput_set_window(nullptr);
    destroy_watched_window(w->sdl);
    watch_window_loss(nullptr);
    delete w;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool set_window_text(WindowHandle hwnd, const char* title)
{
    Window* w = static_cast<Window*>(hwnd);
    if (!w || w != state().window || !title)
        return false;
    // The title comes in code page 1252, while SDL expects UTF-8.
    SDL_SetWindowTitle(w->sdl, cp1252_to_utf8(title).c_str());
    return true;
}

bool get_client_rect(WindowHandle hwnd, Rect& out)
{
    // Set before the handle is checked, so a failed call leaves an empty rectangle and not old
    // values.
    out = Rect{0, 0, 0, 0};
    Window* w = static_cast<Window*>(hwnd);
    if (!w || w != state().window)
        return false;
    // The origin is 0,0, so the right and bottom edges equal the width and height.
    SDL_GetWindowSize(w->sdl, &out.right, &out.bottom);
    return true;
}

bool get_window_rect(WindowHandle hwnd, Rect& out)
{
    out = Rect{0, 0, 0, 0};
    Window* w = static_cast<Window*>(hwnd);
    if (!w || w != state().window)
        return false;
    int x = 0, y = 0, cw = 0, ch = 0;
    SDL_GetWindowPosition(w->sdl, &x, &y);
    SDL_GetWindowSize(w->sdl, &cw, &ch);
    // A window at 100,50 with a size of 800 by 600 gives the edges 100, 50, 900 and 650.
    out = Rect{x, y, x + cw, y + ch};
    return true;
}

uint32_t get_window_style(WindowHandle hwnd)
{
    Window* w = static_cast<Window*>(hwnd);
    if (!w || w != state().window)
        return 0;
    return w->style;
}

// The result holds the thickness of each border in the field of that side; it is not a rectangle
// on the screen. It is all zero for a style without the whole of ws_caption and for a handle that
// is not the window.
Rect window_frame(WindowHandle hwnd, uint32_t style, uint32_t)
{
    Rect frame{0, 0, 0, 0};
    Window* w = static_cast<Window*>(hwnd);
    if ((style & ws_caption) != ws_caption || !w || w != state().window)
        return frame;
    // The window manager reports the frame only of a bordered window; one
    // that has none yet (or a driver without frames) counts as frameless.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(w->sdl, &top, &left, &bottom, &right) == 0)
        frame = Rect{left, top, right, bottom};
    return frame;
}

// Places the window so that its outer edge, frame included, matches outer. SDL sizes and positions
// the client area, so the borders are taken off first. With borders of 6 and a top of 25, an outer
// rectangle from 100,100 to 912,731 gives a client area of 800 by 600 at 106,125.
void set_window_placement(WindowHandle hwnd, uint32_t style, uint32_t ex_style, const Rect& outer)
{
    Window* w = static_cast<Window*>(hwnd);
    if (!w || w != state().window)
        return;
    const Rect frame = window_frame(hwnd, style, ex_style);
    w->style = style;
    SDL_SetWindowBordered(w->sdl, (style & ws_caption) == ws_caption ? SDL_TRUE : SDL_FALSE);
    const int cw = outer.right - outer.left - frame.left - frame.right;
    const int ch = outer.bottom - outer.top - frame.top - frame.bottom;
    // A rectangle smaller than its own frame leaves no client area; the size then stays as it was
    // and only the position changes.
    if (cw > 0 && ch > 0)
        SDL_SetWindowSize(w->sdl, cw, ch);
    SDL_SetWindowPosition(w->sdl, outer.left + frame.left, outer.top + frame.top);
    if ((style & ws_visible) && !headless())
        SDL_ShowWindow(w->sdl);
}

void set_capture(WindowHandle hwnd)
{
    if (hwnd && hwnd == state().window)
        SDL_CaptureMouse(SDL_TRUE); // not every video driver can; nothing depends on it
}

void release_capture()
{
    if (state().window)
        SDL_CaptureMouse(SDL_FALSE);
}

// Gives the mouse back to the desktop: relative mode, grab and capture end and the cursor shows
// again. It works through SDL alone and does nothing when video was not started.
void release_pointer()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    // The window layer's own state is not touched: its lock may be held
    // by the code that stopped.
    SDL_SetRelativeMouseMode(SDL_FALSE);
    if (SDL_Window* grabbed = SDL_GetGrabbedWindow())
        SDL_SetWindowGrab(grabbed, SDL_FALSE);
    SDL_CaptureMouse(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
}

// Gives the next message without waiting, and false when there is none. With remove false the
// message stays, and the next call returns it again.
bool peek_message(Msg& out, bool remove)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    fill(s);
    if (!s.queue.empty()) {
        out = s.queue.front();
        if (remove)
            s.queue.pop_front();
        return true;
    }
    // Reached only with an empty queue, so everything posted before the quit is delivered first.
    // Fetching wm_quit clears the flag, so each request is reported once.
    if (s.quit) {
        out = Msg{nullptr, wm_quit, static_cast<WParam>(s.quit_code), 0, get_tick_count()};
        if (remove)
            s.quit = false;
        return true;
    }
    return false;
}

// Waits until a message arrives. The result is false for wm_quit, which ends a loop that runs
// while it is true.
bool get_message(Msg& out)
{
    while (!peek_message(out, true)) {
        // With a null event SDL leaves what arrived in its queue for fill to take, so input ends
        // the wait early. A message posted by another thread does not wake it; the 10 ms limit how
        // long that one waits.
        if (state().window && on_owner(state()))
            SDL_WaitEventTimeout(nullptr, 10);
        else
            sleep_ex(10, false);
    }
    return out.message != wm_quit;
}

// Calls the procedure on the calling thread. A message without a window, or for one that is gone
// by now, is dropped with result 0.
LResult dispatch_message(const Msg& msg)
{
    Window* w = static_cast<Window*>(msg.hwnd);
    if (!w || w != state().window || !w->proc)
        return 0;
    return w->proc(w, msg.message, msg.wparam, msg.lparam);
}

// May be called from any thread. A null handle is accepted, and dispatch_message later ignores
// such a message; a handle other than the current window is refused.
bool post_message(WindowHandle hwnd, uint32_t msg, WParam wparam, LParam lparam)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (hwnd && hwnd != s.window)
        return false;
    s.queue.push_back(Msg{hwnd, msg, wparam, lparam, get_tick_count()});
    return true;
}

// Sets a flag instead of queuing a message, so wm_quit comes after all waiting messages. A second
// call before it is fetched replaces the code.
void post_quit_message(int code)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.quit = true;
    s.quit_code = code;
}

// Runs the procedure at once, ahead of anything in the queue, and returns its result.
LResult send_message(WindowHandle hwnd, uint32_t msg, WParam wparam, LParam lparam)
{
    return dispatch_message(Msg{hwnd, msg, wparam, lparam, get_tick_count()});
}

// Turns the finished text of a composition into wm_char messages. This happens only when the
// window procedure passes wm_ime_composition on to here; one that handles the text itself gets no
// characters twice.
LResult def_window_proc(WindowHandle hwnd, uint32_t msg, WParam, LParam lparam)
{
    if (msg == wm_ime_composition && (static_cast<uint32_t>(lparam) & gcs_resultstr)) {
        State& s = state();
        // The pump changes the composition while it holds this lock, so the text is read under it
        // too.
        std::lock_guard<std::mutex> g(s.lock);
        for (char16_t u : ime_composition().result)
            s.queue.push_back(Msg{hwnd, wm_char, u, 1, get_tick_count()});
    }
    return 0;
}

// The top bit tells that the key is down and the lowest that it is toggled: Caps Lock held and
// switched on gives 0x8001, negative as an int16_t. The state is that of the events translated so
// far, and a code outside 0 to 255 gives 0.
int16_t get_key_state(int vk)
{
    if (vk < 0 || vk > 255)
        return 0;
    const State& s = state();
    uint16_t v = (s.held[vk] ? 0x8000 : 0) | (s.toggled[vk] ? 1 : 0);
    return static_cast<int16_t>(v);
}

// Shift, Ctrl and Alt are looked up in SDL's own keyboard state, where the left or the right key
// will do. Other keys use get_key_state with the toggle bit masked off, so the result is either 0
// or 0x8000.
int16_t get_async_key_state(int vk)
{
    SDL_Scancode a, b;
    switch (vk) {
    case vk_shift:
        a = SDL_SCANCODE_LSHIFT, b = SDL_SCANCODE_RSHIFT;
        break;
    case vk_control:
        a = SDL_SCANCODE_LCTRL, b = SDL_SCANCODE_RCTRL;
        break;
    case vk_menu:
        a = SDL_SCANCODE_LALT, b = SDL_SCANCODE_RALT;
        break;
    default:
        return static_cast<int16_t>(get_key_state(vk) & 0x8000);
    }
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    return (keys && (keys[a] || keys[b])) ? static_cast<int16_t>(0x8000) : 0;
}

// Gives the one window whether or not it has the keyboard at the moment, and null when there is
// none.
WindowHandle get_focus()
{
    return state().window;
}

} // namespace plat
