/*
 * Turns pointer, button and key requests into SDL events on the program's queue, addressed to the
 * game's window. Positions come in the current display mode's coordinates and are scaled to the
 * window's client size on the way out. The pointer call stores its position and a button event is
 * placed there, so the pointer has to be moved before a button is pressed. Without a game window
 * the sending calls queue nothing and return false.
 */
#include "PlayInput.h"

#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "window/Window.h"

#include <SDL.h>

#include <cctype>

namespace play {

namespace {

int32_t last_x = 0, last_y = 0;

SDL_Window* game_window()
{
    return plat::sdl_window_of(game_sys.window);
}

// Screen position to the window's client position.
void to_client(SDL_Window* w, int32_t x, int32_t y, int& cx, int& cy)
{
    int cw = 0, ch = 0;
    SDL_GetWindowSize(w, &cw, &ch);
    const DisplayMode& mode = display_modes.current();
    // The product is taken in 64 bits so that it cannot overflow. With a 1024 wide mode and a 2048
    // wide window, x = 512 becomes 1024; a mode without a size passes the position through
    // unscaled.
    cx = mode.width > 0 ? static_cast<int>(int64_t(x) * cw / mode.width) : x;
    cy = mode.height > 0 ? static_cast<int>(int64_t(y) * ch / mode.height) : y;
}

bool push(SDL_Event& e)
{
    return SDL_PushEvent(&e) == 1;
}

} // namespace

bool pointer_to(int32_t x, int32_t y)
{
    SDL_Window* w = game_window();
    if (!w)
        return false;
    int cx = 0, cy = 0;
    to_client(w, x, y, cx, cy);
    int ox = 0, oy = 0;
    // Read before the warp, since the event's relative movement is the new position minus this
    // one: from (100, 100) to (130, 90) it is (30, -10).
    SDL_GetMouseState(&ox, &oy);
    // The warp moves the system's pointer; its own motion event carries no
    // movement, so the movement a mouse reports follows it.
    SDL_WarpMouseInWindow(w, cx, cy);
    if (cx != ox || cy != oy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(w);
        e.motion.x = cx;
        e.motion.y = cy;
        e.motion.xrel = cx - ox;
        e.motion.yrel = cy - oy;
        push(e);
    }
    last_x = x;
    last_y = y;
    return true;
}

void pointer_at(int32_t& x, int32_t& y)
{
    x = last_x;
    y = last_y;
}

bool button(int b, bool down, int clicks)
{
    SDL_Window* w = game_window();
    if (!w)
        return false;
    static constexpr Uint8 buttons[3] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (b < 0 || b > 2)
        return false;
    int cx = 0, cy = 0;
    to_client(w, last_x, last_y, cx, cy);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(w);
    e.button.button = buttons[b];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.x = cx;
    e.button.y = cy;
    return push(e);
}

bool key(int sdl_scancode, bool shift, const std::string& typed)
{
    SDL_Window* w = game_window();
    if (!w)
        return false;
    const auto sc = static_cast<SDL_Scancode>(sdl_scancode);
    const Uint16 mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    auto key_event = [&](bool down, SDL_Scancode s, SDL_Keycode k) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(w);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = s;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        return push(e);
    };
    // Each push stands before "&& ok", so a failed one does not stop the rest and the key's
    // release is still sent after its press.
    bool ok = true;
    if (shift)
        ok = key_event(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT) && ok;
    ok = key_event(true, sc, SDL_GetKeyFromScancode(sc)) && ok;
    if (!typed.empty()) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        t.text.windowID = SDL_GetWindowID(w);
        SDL_strlcpy(t.text.text, typed.c_str(), sizeof t.text.text);
        ok = push(t) && ok;
    }
    ok = key_event(false, sc, SDL_GetKeyFromScancode(sc)) && ok;
    if (shift)
        ok = key_event(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT) && ok;
    return ok;
}

bool type_char(char c)
{
    const auto u = static_cast<unsigned char>(c);
    SDL_Scancode sc = SDL_SCANCODE_UNKNOWN;
    bool shift = false;
    if (std::isalpha(u)) {
        // 'C' gives 'c' - 'a' = 2, two past SDL_SCANCODE_A, with shift.
        sc = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (std::tolower(u) - 'a'));
        shift = std::isupper(u) != 0;
    } else if (c >= '1' && c <= '9') {
        // SDL's digit scan codes run from 1 to 9 with 0 after them, so 0 needs its own case.
        sc = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
    } else if (c == '0') {
        sc = SDL_SCANCODE_0;
    } else if (c == ' ') {
        sc = SDL_SCANCODE_SPACE;
    } else {
        return false;
    }
    return key(sc, shift, std::string(1, c));
}

} // namespace play
