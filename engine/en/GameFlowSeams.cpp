/*
 * Eight of the entry points only leave a line through seam_trace, while game_run also hands
 * control to game_sys.run() and comes back once that loop has ended.
 */
#include "en/GameFlowSeams.h"

#include "en/GameSys.h"
#include "en/SeamTrace.h"

namespace game_flow_seams {

void game_init()
{
    seam_trace("game.init");
}
void game_run()
{
    seam_trace("game.run");
    game_sys.run();
}
void game_deinit()
{
    seam_trace("game.deinit");
}
void game_step()
{
    seam_trace("game.step");
}
void game_tick()
{
    seam_trace("game.tick");
}
bool tutorial_input()
{
    return false;
}
void shortcuts() {}
void clear_help_text() {}
void end_check()
{
    seam_trace("game.end_check");
}
bool profile_load(const char*)
{
    seam_trace("profile.load");
    // Reports that nothing was loaded, whatever name is passed.
    return false;
}
void profile_init_empty()
{
    seam_trace("profile.init_empty");
}
void profile_free()
{
    seam_trace("profile.free");
}

} // namespace game_flow_seams
