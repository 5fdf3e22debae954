// Activity 41: a paid swim in a room with a pool. The guest changes into
// its swimming clothes, swims, pays by the hour from the start of changing
// and changes back.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/GuestCalls.h"
#include "activities/RoomPastimes.h"
#include "activities/RoomStays.h"
#include "firms/Customer.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t swim_clothes = 4;
constexpr int32_t day_minutes = 1440;

void pay_step(UnitGuest& g)
{
    Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 1);
        return;
    }
    const int32_t now = static_cast<int32_t>(game_clock.minute);
    int32_t m = now - g.action.start_minute;
    if (now < g.action.start_minute)
        m += day_minutes;
    const int32_t hours = std::max(1, Misc::round(static_cast<double>(m) / 60.0));
    const int32_t price = RoomKindC::layout_price(static_cast<int16_t>(room->layout));
    Customer* payer = room_visit_payer(g);
    const float level = payer ? payer->price_factor(room->type_code, hours) : 1.0f;
    g.add_money(static_cast<int32_t>(level * static_cast<float>(price)), g.firm, room->number,
                static_cast<int32_t>(RoomKindC::random_charge(*room)));
    if (Layout* l = layout_list.get(room->layout))
        ++l->daily_uses[0];
    activity_report(g, 1);
}

} // namespace

void activity_swim_in_room_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        if (a.target == 0)
            activity_report(g, 0);
        else
            room_visit_reach(g);
        return;
    case 2:
        room_visit_reach(g);
        return;
    case 3:
        if (const Room* room = room_list.get(g.room_at_position())) {
            g.opinion_room_crowded(room->layout);
            guest_opinion_room_space(g, room->layout);
        }
        a.start_minute = static_cast<uint16_t>(game_clock.minute);
        start_sub_activity(g, ACT_CHANGE_CLOTHES, swim_clothes, 0);
        return;
    case 4:
        start_sub_activity(g, ACT_SWIM, 0, a.value);
        return;
    case 5:
        pay_step(g);
        return;
    case 6:
        start_sub_activity(g, ACT_CHANGE_CLOTHES, g.outfit_kind(), 0);
        return;
    default:
        g.set_bound_item(0);
        room_visit_leave(g);
        return;
    }
}

int32_t activity_swim_in_room_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return pastime_next(g, result == 0 ? 40 : 2);
    case 2:
        return pastime_next(g, result != 0 && g.room_at_position() == a.target ? 3 : 40);
    case 3:
    case 4:
    case 5:
        return pastime_next(g, result == 0 ? 6 : a.step + 1);
    case 6:
        return pastime_next(g, 40);
    default:
        return room_visit_end(g, result);
    }
}
