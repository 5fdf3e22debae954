// The ambience sound of the view's surroundings.
#include "flow/Game.h"

namespace {

// The ambience sound playing now; -1 none.
int16_t ambience_handle = -1;

} // namespace

void Game::reset_ambience()
{
    ambience_handle = -1;
}

void Game::update_ambience()
{
    // The ambience rows choose by the guests around the view; without them
    // nothing plays.
    (void)ambience_handle;
}
