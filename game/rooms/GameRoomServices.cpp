/*
 * Passes requests on to the layout list and to the rooms of the floor in the world view's focus.
 * Ratings are refreshed for the whole layout list; the two light requests share one walk, which
 * takes one function for rooms and one for their areas.
 */
#include "rooms/GameRoomServices.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "world/WorldView.h"

GameRoomServices game_room_services;

namespace {

// Every room of the world view's floor and every area of each.
template <class R, class A> void for_focus_rooms(R on_room, A on_area)
{
    // Without a floor in focus the count is 0 and nothing is called.
    const Floor* f = floor_list.get(world_view.focus_floor);
    for (int32_t n = f ? f->room_count() : 0; n >= 1; --n) {
        Room* r = f->get_room(n);
        if (!r)
            continue;
        on_room(*r);
        for (int32_t k = r->area_count(); k >= 1; --k)
            if (RoomArea* a = r->get_area(k))
                on_area(*a);
    }
}

} // namespace

void GameRoomServices::layouts_refresh_ratings()
{
    layout_list.refresh_all_ratings();
}

void GameRoomServices::rooms_refresh_light()
{
    for_focus_rooms([](Room& r) { r.refresh_reflection(1); },
                    [](RoomArea& a) { a.refresh_reflection(1); });
}

void GameRoomServices::rooms_mark_refresh()
{
    for_focus_rooms([](Room& r) { r.relight = 1; }, [](RoomArea& a) { a.needs_relight = 1; });
}
