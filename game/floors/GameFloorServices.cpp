/*
 * Looks up the world view's focus floor, or a floor by number, afresh on each call and keeps no
 * state; without a floor the refreshes do nothing and the owner is 0.
 */
#include "floors/GameFloorServices.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"

#include "world/WorldView.h"

GameFloorServices game_floor_services;

namespace {

Floor* focus_floor()
{
    return floor_list.get(world_view.focus_floor);
}

} // namespace

bool GameFloorServices::has_current_floor()
{
    return focus_floor() != nullptr;
}

void GameFloorServices::floor_rebuild_light()
{
    if (Floor* f = focus_floor())
        f->refresh_reflection(1);
}

void GameFloorServices::floor_mark_refresh()
{
    if (Floor* f = focus_floor())
        f->sector_lights_dirty = 1;
}

int32_t GameFloorServices::floor_owner(int32_t floor)
{
    const Floor* f = floor_list.get(floor);
    return f ? f->firm : 0;
}
