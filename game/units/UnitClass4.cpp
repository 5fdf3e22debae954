// The server (unit type 4), bound to the room that hired it: it walks about
// the room when idle and carries out five service tasks that the room
// starts on it. The task's target holds the guest served in its high half
// and a second number in its low half; "loaded" means the first need is set.
//
// 1: fetch from the chef (type 6) at interaction 2 of its station, serve
//    and mark the guest served; 2: fetch from a table of the room (kind 4);
// 3: as 1 from the barista (type 20) at interaction 3; 4: lay the glasses
//    at the table of a unit; 5: clear an item. The walk of a fetch loads
// the unit and the walk to serve unloads it, so that each step runs once.
#include "units/UnitStaff.h"

#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDining.h"
#include "rooms/Room.h"
#include "tables/InteractionScriptRes.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

namespace {

constexpr int32_t chef = 6;
constexpr int32_t barista = 20;
constexpr int32_t serving_kind = 26;
constexpr int32_t glasses_kind = 28;
constexpr int32_t clearing_group = 27;
constexpr int32_t table_class = 1;
constexpr int32_t room_kind_4 = 4;

int32_t guest_of(const Unit& u)
{
    return static_cast<int32_t>(static_cast<uint32_t>(u.action.target) >> 16);
}

int32_t second_of(const Unit& u)
{
    return static_cast<int32_t>(static_cast<uint32_t>(u.action.target) & 0xFFFF);
}

bool loaded(const Unit& u)
{
    return u.needs[0] != 0;
}

// The guest's table, through its leader when it travels in another's party.
Item* table_of(const Unit& guest)
{
    return item_array.get(unit_staff::target_item_of(guest, true));
}

// A fetch ends at once without its guest (0) or when the server is loaded
// already (1); false then.
bool may_fetch(Unit& u)
{
    if (!unit_array.get(guest_of(u))) {
        u.activity_finish(0);
        return false;
    }
    if (loaded(u)) {
        u.activity_finish(1);
        return false;
    }
    return true;
}

void fetch(Unit& u, int32_t kind)
{
    if (!may_fetch(u))
        return;
    const Unit* cook = unit_array.get(second_of(u));
    const Item* station = cook && cook->class_id() == (kind == 1 ? chef : barista)
                              ? item_array.get(cook->work_item())
                              : nullptr;
    if (!station) {
        u.activity_finish(0);
        return;
    }
    // What it fetches loads it: once the walk and the use at the station
    // end, the next step finds it loaded and goes on to serve.
    u.walk_to_item(station->number, kind == 1 ? 2 : 3, 0);
    u.set_need(0, 1);
}

void fetch_from_table(Unit& u)
{
    if (!may_fetch(u))
        return;
    const Room* room = room_list.get(u.room_at_position());
    auto* table =
        room && room->type_code == room_kind_4
            ? dynamic_cast<ItemClass1*>(item_array.get(room->choose_item_of_class(table_class, 1)))
            : nullptr;
    const int32_t n = table ? table->random_interaction_of_kind26() : 0;
    if (!n) {
        u.activity_finish(0);
        return;
    }
    table->prepared_item = second_of(u);
    u.walk_to_item(table->number, n, 0);
    u.set_need(0, 1);
}

void serve(Unit& u)
{
    const Unit* guest = unit_array.get(guest_of(u));
    const Item* table = guest ? table_of(*guest) : nullptr;
    const int32_t n = table ? table->place_for_unit(guest->unit_number, serving_kind) : 0;
    if (!n) {
        u.activity_finish(0);
        return;
    }
    // Serving puts the load down: the next step finds the unit unloaded
    // and marks the guest served.
    if (loaded(u)) {
        u.walk_to_item(table->number, n, 0);
        u.set_need(0, 0);
    } else {
        u.activity_finish(1);
    }
}

void mark_served(Unit& u)
{
    Unit* guest = unit_array.get(guest_of(u));
    if (!guest) {
        u.activity_finish(0);
        return;
    }
    guest->served = 1;
    guest->served_by = u.unit_number;
    if (const auto* g = dynamic_cast<const UnitGuest*>(guest); g && g->is_leader())
        for (int32_t n = 0; n < g->companion_count(); ++n)
            if (UnitGuest* m = g->party_member(n))
                m->served = 1;
    u.activity_finish(1);
}

void lay_glasses(Unit& u)
{
    const Unit* guest = unit_array.get(u.action.target);
    Item* table = guest ? item_array.get(guest->target_item) : nullptr;
    if (!table) {
        u.activity_finish(0);
        return;
    }
    if (const auto* t = dynamic_cast<const ItemRestaurantTable*>(table); t && t->glasses_laid()) {
        u.activity_finish(1);
        return;
    }
    const int32_t n = table->place_for_unit(guest->unit_number, glasses_kind);
    if (!n) {
        u.activity_finish(0);
        return;
    }
    u.walk_to_item(table->number, n, 0);
}

void clear_item(Unit& u)
{
    Item* it = item_array.get(u.action.target);
    if (!it) {
        u.activity_finish(0);
        return;
    }
    // A table waits for clearing once its party has left it, so that it
    // is not in use then: it is done when clean, or after one walk to it.
    const auto* table = dynamic_cast<const ItemDiningTable*>(it);
    const bool done = table ? table->is_clean() || u.action.tries > 0 : !it->is_in_use();
    if (done) {
        u.activity_finish(1);
        return;
    }
    const int32_t n = it->pick_interaction(clearing_group);
    if (!n) {
        u.activity_finish(0);
        return;
    }
    u.walk_to_item(it->number, n, 0);
    ++u.action.tries;
}

} // namespace

int UnitClass4::process()
{
    if (!unit_staff::idle(*this))
        return 0;
    const Room* room = room_list.get(block.home_room);
    D3DVECTOR at{};
    if (!room || !room->random_free_position(at, 0))
        return 0;
    if (order_queue && order_queue->current.type == ORDER_NONE)
        unit_staff::walk(*this, at.x, at.y, position.z, 0, 0, 0);
    return 1;
}

int UnitClass4::hand_state(InteractionRef& record, int32_t hand)
{
    const int r = Unit::hand_state(record, hand);
    unit_staff::add_seat(*this, record, guest_of(*this), true);
    return r;
}

int UnitClass4::finish_action(int8_t result)
{
    set_need(0, 0);
    set_need(1, 0);
    set_carried_type(0, 0);
    set_carried_type(1, 0);
    return Unit::finish_action(result);
}

void UnitClass4::activity_step()
{
    if ((action.kind == 0 && suspended_count == 0) || !order_queue ||
        order_queue->current.type != ORDER_NONE)
        return;
    const int32_t k = action.kind, s = action.step;
    if (k == 1 || k == 3) {
        if (s == 1)
            fetch(*this, k);
        else if (s == 2)
            serve(*this);
        else
            mark_served(*this);
    } else if (k == 2) {
        if (s == 1)
            fetch_from_table(*this);
        else if (s == 2)
            serve(*this);
        else if (s == 3)
            mark_served(*this);
        else
            activity_finish(1);
    } else if (k == 4) {
        if (s == 1)
            lay_glasses(*this);
        else
            activity_finish(1);
    } else if (k == 5) {
        if (s == 1)
            clear_item(*this);
        else
            activity_finish(1);
    }
}

int UnitClass4::activity_finish(int32_t result)
{
    const int32_t k = action.kind, s = action.step;
    // The task's last step: 3 for kinds 1 and 3, 4 for kind 2, 2 for 4 and 5.
    const int32_t last = k == 2 ? 4 : (k == 1 || k == 3) ? 3 : 2;
    if (k < 1 || k > task_count)
        return 0;
    if (s >= last)
        return finish_action(static_cast<int8_t>(result));
    if (k == 4 || k == 5) {
        unit_staff::go_to_step(*this, 2);
        return 1;
    }
    unit_staff::go_to_step(*this, result ? s + 1 : last);
    poll_ms = 0;
    return 1;
}
