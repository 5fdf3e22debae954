// Activity 40: one of nine room pastimes, equally likely among those whose
// item the room has. Each option runs from its own block of steps (11, 21,
// ... 91); option 8 goes back and forth between two positions of a game.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"
#include "units/UnitGuest.h"
#include "units/UnitHand.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t last_step = 1000;
constexpr int32_t game_type = 35;

struct Option
{
    int32_t type;       // an item type, or 0
    int32_t item_class; // an item class, or 0
};

// Options 1 to 9.
constexpr Option options[9] = {{220, 0}, {0, 62},  {205, 0},       {58, 0}, {55, 0},
                               {0, 53},  {118, 0}, {game_type, 0}, {351, 0}};

bool available(const Room& room, const Option& o)
{
    return o.type ? room.find_item_for_unit(o.type, 1) != 0
                  : room.choose_item_of_class(o.item_class, 1) != 0;
}

void choose(UnitGuest& g)
{
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    int32_t list[9];
    int32_t count = 0;
    for (int32_t k = 9; k >= 1; --k)
        if (available(*room, options[k - 1]))
            list[count++] = k;
    activity_report(g, count ? list[misc.random(count)] : 0);
}

void use_for_value(UnitGuest& g, const Option& o)
{
    g.used_spot = 0;
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    const auto d = activity_use_ms(g.action.value);
    if (o.type)
        g.use_item_for_unit_in_room(room->number, o.type, d);
    else
        g.use_item_of_kind_in_room(room->number, o.item_class, d);
}

// Options 4 and 5: the set's item of the type, from a seat of its set.
void sit_and_use(UnitGuest& g, int32_t type)
{
    g.set_used_item(0);
    Room* room = pastime_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    if (g.hand2_busy()) {
        Item* held = item_array.get(UnitHand::item_of(g, 2));
        if (const int32_t t = held ? held->set_first_free_of_type(type, 3) : 0) {
            g.go_use_item(t, 1, activity_use_ms(misc.random_range(5, 10)));
            activity_report(g, 1);
            return;
        }
    }
    Item* item = item_array.get(room->find_item_for_unit(type, 1));
    const int32_t seat = item ? item->set_first_free_class11() : 0;
    if (!seat) {
        activity_report(g, 0);
        return;
    }
    // Seated, the step runs again and uses the set's item.
    g.use_room_item(seat, room->number, 0);
}

// The game of option 8: the used item, else the action's target, which
// keeps it too since every finished order clears the used item.
Item* chosen_game(const UnitGuest& g)
{
    for (int32_t n : {g.used_item, g.action.target})
        if (Item* it = item_array.get(n); it && it->type_id() == game_type)
            return it;
    return nullptr;
}

void play_game(UnitGuest& g)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 81: {
        Room* room = pastime_room(g);
        const int32_t item = room ? room->find_item_for_unit(game_type, 1) : 0;
        if (!item) {
            activity_report(g, 0);
            return;
        }
        g.set_used_item(item);
        a.target = item;
        activity_report(g, 1);
        return;
    }
    case 82:
    case 83: {
        if (a.step == 82 && a.start_ms == 0)
            a.start_ms = unit_time_stamp(game_sys.total_game_time);
        Item* it = chosen_game(g);
        if (!it) {
            activity_report(g, 0);
            return;
        }
        g.go_use_item(it->number, a.step == 82 ? 1 : 2, 0);
        activity_report(g, 1);
        return;
    }
    default:
        activity_report(g, activity_minutes_passed(a.start_ms, a.value) ? 1 : -1);
    }
}

} // namespace

void activity_room_pastime_choice_process(UnitGuest& g)
{
    const int32_t step = g.action.step;
    if (step == 1) {
        choose(g);
        return;
    }
    if (step >= 81 && step <= 84) {
        play_game(g);
        return;
    }
    const int32_t option = step / 10;
    if (step % 10 != 1 || option < 1 || option > 9) {
        activity_report(g, 1);
        return;
    }
    if (option == 4 || option == 5)
        sit_and_use(g, options[option - 1].type);
    else
        use_for_value(g, options[option - 1]);
}

int32_t activity_room_pastime_choice_finish(UnitGuest& g, int32_t result)
{
    if (pastime_outside_own_room(g))
        return g.finish_action(0);
    const int32_t step = g.action.step;
    if (step == 1)
        return pastime_next(g, result >= 1 && result <= 9 ? result * 10 + 1 : last_step);
    if (step >= 81 && step <= 83)
        return pastime_next(g, result == 0 ? 84 : step + 1);
    if (step == 84)
        return pastime_next(g, result == -1 ? 82 : last_step);
    if (step == last_step)
        return g.finish_action(static_cast<int8_t>(result));
    return pastime_next(g, last_step);
}
