// The washer-up (unit type 7): bound to a station item, it spends most of
// its time at the station's place for it, now and then visits the
// station's first interaction or an item of type 234 in its room area, and
// stands still at night until 06:00.
#include "units/UnitStaff.h"

#include "floors/Floor.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t morning_minute = 360;
constexpr int32_t type_234 = 234;

} // namespace

int UnitClass7::process()
{
    const uint32_t now = game_sys.total_game_time;
    if (!unit_staff::idle(*this) || static_cast<int32_t>(game_clock.minute) < morning_minute ||
        now - block.last_choice_time <= choice_interval)
        return 0;
    block.last_choice_time = now;
    const int32_t r = misc.random(10);
    const Item* station = item_array.get(block.station_item);
    if (r == 0) {
        if (!station)
            return 0;
        walk_to_item(station->number, 1, 0);
        return 1;
    }
    if (r == 1) {
        const Room* room = room_list.get(room_at_position());
        const int32_t area = room ? area_at_position(room->number) : 0;
        const int32_t item = area ? room->find_item_for_activity(area, type_234) : 0;
        if (!item)
            return 0;
        walk_to_item(item, 1, 0);
        return 1;
    }
    if (station && order_queue && order_queue->current.type == ORDER_NONE)
        unit_staff::return_to_post(*this, station->number);
    return 0;
}
