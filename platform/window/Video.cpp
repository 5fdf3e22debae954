/*
 * Tries SDL's video drivers in turn until one starts, ending with those that need no display. SDL
 * counts the starts of a subsystem, so each successful start_video needs its own
 * SDL_QuitSubSystem.
 */
#include "window/Video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

bool set(const char* name)
{
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v;
}

bool headless()
{
    const char* h = std::getenv("TAVRIN_HEADLESS");
    return h && *h && std::strcmp(h, "0") != 0;
}

bool start_with(const char* driver)
{
    // SDL reads the hint while it starts the subsystem, so it has to be set first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool start_offscreen()
{
    // From here on boxes print and the window stays hidden.
    setenv("TAVRIN_HEADLESS", "1", 1);
    return start_with("offscreen") || start_with("dummy");
}

} // namespace

bool start_video()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) || set("SDL_VIDEODRIVER"))
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (set("DISPLAY") && start_with("x11"))
        return true;
    if (set("WAYLAND_DISPLAY") && start_with("wayland"))
        return true;
    if (set("DISPLAY") || set("WAYLAND_DISPLAY"))
        std::fprintf(stderr, "tavrin: the display %s does not answer; running headless\n",
                     set("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY"));
    else if (!headless())
        std::fprintf(stderr, "tavrin: no display; running headless\n");
    return start_offscreen();
}

} // namespace plat
