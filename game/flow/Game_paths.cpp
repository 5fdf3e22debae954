// The path finders of the game: every floor's per-frame budget and the
// route smoother's shared object.
#include "flow/Game.h"

#include "enpath/DetourPlanner.h"
#include "enpath/GridPath.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"

void Game::new_path_frames()
{
    for (int32_t n = floor_list.count(); n >= 1; --n)
        if (Floor* f = floor_list.get(n); f && f->path_grid)
            f->path_grid->new_frame();
}

void free_route_smoother()
{
    DetourPlanner::free();
}
