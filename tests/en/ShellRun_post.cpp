// The close request of the shell-run tests, in a unit of its own: the window
// layer's headers and the module loader's do not mix.
#include "en/GameSys.h"
#include "window/Window.h"

void post_close_request()
{
    plat::post_message(game_sys.window, plat::wm_close, 0, 0);
}
