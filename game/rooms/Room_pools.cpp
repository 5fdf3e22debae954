// The pools of rooms and layouts: "Rooms and layouts II" builds them; until
// then a room makes, copies and releases no pool and registers no item.
#include "rooms/Layout.h"
#include "rooms/Room.h"

int32_t Room::get_or_create_pool()
{
    return pool;
}

void Room::rebuild_pool_from_layout() {}

void Room::release_pool() {}

void Room::reserve_pool_cells() {}

void Room::mark_pool_cells() {}

void Room::register_pool_item(const Item&) {}

void Room::unregister_pool_item(const Item&) {}

void Layout::release_pool() {}
