// Entry point of the game program.
#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "ilib/Mem.h"

#include <cstdio>

int main()
{
    // The window, the main loop and the game are not built yet: start what
    // exists and say so.
    display_modes.select(startup_mode.index);
    game_sys.set_screen(GameSys::screen_front_end);
    std::printf("Tavrin: the engine foundation is up (%d memory blocks live); "
                "the game window is not built yet.\n",
                mem.block_count());
    return 0;
}
