// A room's rent and rate: the rent level of the staffed kinds, which the
// room detail's quality and service buttons step, and a random step of the
// layout's price level.
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"

#include "ilib/Misc.h"

#include <algorithm>

int32_t Room::rent_level() const
{
    if (const auto* r = dynamic_cast<const RoomKind2*>(this))
        return r->service_level;
    if (const auto* r = dynamic_cast<const RoomStaffedKind*>(this))
        return r->service_level;
    return 0;
}

bool Room::set_rent(int32_t level)
{
    if (level < 1 || level > rent_levels)
        return false;
    if (auto* r = dynamic_cast<RoomKind2*>(this)) {
        r->set_service_level(level);
        return true;
    }
    if (auto* r = dynamic_cast<RoomStaffedKind*>(this)) {
        r->set_service_level(level);
        return true;
    }
    return false;
}

void Room::adjust_rate(int32_t n)
{
    Layout* l = layout_list.get(layout);
    if (n < 1 || !l)
        return;
    int32_t price = l->price + misc.random(n);
    // The row is packed: its bounds are read out before they are compared.
    if (const RoomRow* row = room_res.row(l->kind)) {
        const int32_t low = row->min_price;
        const int32_t high = row->max_price;
        if (high > 0)
            price = std::clamp(price, std::min(low, high), high);
    }
    l->set_price(price);
}
