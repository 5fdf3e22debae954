/*
 * Moves and reads the mouse through SDL, keeping the last position in g_x and g_y as the answer
 * while no SDL window has the mouse or keyboard.
 */
#include "window/SystemCursor.h"

#include <SDL.h>

namespace plat {

namespace {

int g_x = 0, g_y = 0;

SDL_Window* cursor_window()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return nullptr;
    SDL_Window* w = SDL_GetMouseFocus();
    return w ? w : SDL_GetKeyboardFocus();
}

} // namespace

void set_cursor_pos(int x, int y)
{
    g_x = x;
    g_y = y;
    if (SDL_Window* w = cursor_window())
        SDL_WarpMouseInWindow(w, x, y);
}

void get_cursor_pos(int& x, int& y)
{
    if (cursor_window())
        SDL_GetMouseState(&g_x, &g_y);
    x = g_x;
    y = g_y;
}

} // namespace plat
