// The three idle routines of a seated guest: one draw each, a pause of
// 4000 ms for most of its values.
#include "activities/SeatedIdle.h"

#include "activities/ActivityFrame.h"
#include "activities/ActivityTypes.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDining.h"
#include "items/ItemSet.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t dining_table_class = 14;
constexpr uint32_t pause_ms = 4000;
constexpr int32_t table_place_ms = 5000;
// The dining step after which the guest no longer waits for its food.
constexpr int32_t dining_food_step = 26;

// The table of the seat held in hand 2: the set's first member of class
// 14, else its last member; none without a seat in a set.
Item* seated_table(const UnitGuest& g)
{
    const Item* seat = g.hand2_busy() ? item_array.get(g.hands[2].item) : nullptr;
    const ItemSet* set = seat ? item_set_array.get(seat->item_set) : nullptr;
    if (!set)
        return nullptr;
    Item* last = nullptr;
    for (int32_t n : set->items) {
        Item* it = item_array.get(n);
        if (!it)
            continue;
        if (it->class_id() == dining_table_class)
            return it;
        last = it;
    }
    return last;
}

bool idle_due(const UnitGuest& g)
{
    return activity_deadline_reached(g.idle_until_ms);
}

void pause(UnitGuest& g)
{
    g.idle_until_ms = game_sys.total_game_time + pause_ms;
}

// Talk with the member across the table, when there is one and the guest
// holds its seat; else the draw is spent.
void talk(UnitGuest& g, const Item* table)
{
    const int32_t partner = table ? table->facing_partner(g.unit_number) : 0;
    if (partner == 0 || !g.hand2_busy())
        return;
    g.play_script_with_by_name(misc.random(2) == 0 ? "TestReSitLisTalk2" : "TestReSitLisTalk",
                               partner, 0);
}

// The guest that leads the dining: itself as leader or single guest, its
// leader as companion.
const UnitGuest* leading_unit(const UnitGuest& g)
{
    if (g.is_companion())
        return g.leader();
    return &g;
}

} // namespace

void activity_dining_table_idle(UnitGuest& g)
{
    if (!idle_due(g))
        return;
    Item* table = seated_table(g);
    const UnitGuest* lead = leading_unit(g);
    Room* room = room_list.get(g.room_at_position());
    auto* dining = dynamic_cast<RoomKind3*>(room);
    const bool serving = dining && dining->is_serving(g.unit_number);
    const int32_t b =
        lead && !lead->action_step_above(ACT_DINE, dining_food_step) && room && !serving ? 1 : 0;
    const int32_t r = misc.random((b + 4) * 5);
    if (r < 2) {
        talk(g, table);
        return;
    }
    const int32_t s = r - 2 - b;
    if (s < 0) {
        auto* coffee = dynamic_cast<ItemCoffeeTable*>(table);
        const int32_t place = coffee ? coffee->place_of_unit_kind8(g.unit_number) : 0;
        if (place != 0)
            g.go_use_item(table->number, place, table_place_ms);
    } else if (s == 0) {
        g.play_script_by_name("MobilePhone", 0);
    } else if (s == 1) {
        g.play_script_by_name("UsePda", 0);
    } else {
        pause(g);
    }
}

void activity_restaurant_table_idle(UnitGuest& g)
{
    if (!idle_due(g))
        return;
    Item* table = seated_table(g);
    auto* restaurant = dynamic_cast<ItemRestaurantTable*>(table);
    const int32_t laid = restaurant && restaurant->glasses_laid() ? 1 : 0;
    const int32_t r = misc.random((laid + 2) * 5);
    if (r < 2) {
        talk(g, table);
    } else if (laid && r == 2) {
        const int32_t partner = table->facing_partner(g.unit_number);
        const int32_t place = restaurant->place_of_unit_kind7(g.unit_number);
        if (partner != 0 && place != 0)
            g.order_use_item(table->number, place, partner, 0);
    } else {
        pause(g);
    }
}

void activity_bar_table_idle(UnitGuest& g)
{
    if (!idle_due(g))
        return;
    const int32_t r = misc.random(20);
    if (r < 2)
        talk(g, seated_table(g));
    else if (r == 2)
        g.play_script_by_name("MobilePhone", 0);
    else if (r == 3)
        g.play_script_by_name("UsePda", 0);
    else
        pause(g);
}
