/*
 * Turns 1-based item positions into items, and cells into area or room numbers. Where rectangles
 * overlap, the first in list order wins; 0 means no area or room lies there.
 */
#include "rooms/Room.h"

#include "items/ItemArray.h"

#include <cstddef>

Item* Room::get_item(int32_t n) const
{
    if (n < 1 || n > item_count()) {
        return nullptr;
    }
    return item_array.get(items[static_cast<std::size_t>(n - 1)]);
}

int32_t Room::area_at(int32_t x, int32_t y) const
{
    for (const RoomArea& a : areas) {
        if (a.holds(x, y)) {
            return a.number;
        }
    }
    return 0;
}

int32_t room_at_cell(int32_t floor, int32_t x, int32_t y)
{
    for (int32_t n = 1; n <= room_array.count(); ++n) {
        const Room* r = room_array.get_as<Room>(n);
        if (r && r->floor == floor && r->holds(x, y)) {
            return n;
        }
    }
    return 0;
}
