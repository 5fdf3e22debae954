/*
 * Answers the engine by passing each call on to the view input, the floor list or the world view,
 * with 0 or false when there is nothing to report.
 */
#include "world/GameWorldServices.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

GameWorldServices game_world_services;

void GameWorldServices::view_input_update()
{
    view_input.update();
}

int32_t GameWorldServices::viewed_floor()
{
    const int32_t n = world_view.focus_floor;
    return n > 0 && floor_list.get(n) ? n : 0;
}

void GameWorldServices::view_update(int32_t mode)
{
    world_view.update(mode != 0);
}

bool GameWorldServices::view_camera_position(float out[3])
{
    const CamMan* m = world_view.camera(world_view.current_view());
    if (!world_view.ready || !m)
        return false;
    // Written on success only: after false the caller's array still holds its old values.
    out[0] = m->current.focus.x;
    out[1] = m->current.focus.y;
    out[2] = m->current.focus.z;
    return true;
}

int32_t GameWorldServices::current_view()
{
    return world_view.ready ? world_view.current_view() : 0;
}
