/*
 * Moves text between SDL's clipboard, which is UTF-8, and the game's cp1252 strings; while SDL's
 * video subsystem is not running, each call here returns false.
 */
#include "window/Clipboard.h"

#include "window/TextConvert.h"

#include <SDL.h>

namespace plat {

bool clipboard_has_text()
{
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText();
}

bool clipboard_get_text(std::string& out)
{
    out.clear();
    if (!clipboard_has_text())
        return false;
    char* utf8 = SDL_GetClipboardText();
    if (!utf8)
        return false;
    out = utf8_to_cp1252(utf8);
    // SDL allocated this string, so SDL_free must release it.
    SDL_free(utf8);
    return !out.empty();
}

bool clipboard_set_text(const char* text)
{
    if (!text || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    return SDL_SetClipboardText(cp1252_to_utf8(text).c_str()) == 0;
}

} // namespace plat
