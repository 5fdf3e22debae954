// A unit's construction, init and tear-down, its field operations and its
// queries of customer, staff record, room and area.
#include "units/Unit.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDoors.h"
#include "items/ItemPickGroup.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "units/UnitTables.h"
#include "world/WorldSector.h"

#include "en3d/Actor.h"
#include "ilib/Misc.h"

#include <cstring>

Unit::Unit() = default;

// The calls are qualified because a destructor no longer reaches a derived kind's override.
// Unit::deinit does not call the base's deinit, so that follows here.
Unit::~Unit()
{
    Unit::deinit();
    GameObject::deinit();
}

void Unit::init(int32_t type, int32_t sql)
{
    unit_type = type;
    sql_unit = sql;
    const UnitRow* r = type_row();
    // A missing row, or one whose scale is zero or negative, gives the unit its natural size of 1.
    scale = r && r->scale > 0.0f ? r->scale : 1.0f;
    // A second init keeps the queue that is already there, so no queue is leaked and its orders
    // survive.
    if (!order_queue)
        order_queue = new OrderQueue;
    order_queue_slot = 1;
    movement_mode = 0;
    head_turn_rate = 0.01f;
}

// The loops bind references to the array elements so that each pointer is nulled as it is freed,
// which makes a second call harmless. The slot arrays are zeroed with them, so no slot still names
// a freed record.
void Unit::free_owned()
{
    for (uint8_t*& c : clothes_records) {
        delete[] c;
        c = nullptr;
    }
    for (uint8_t*& t : part_textures) {
        delete[] t;
        t = nullptr;
    }
    std::memset(clothes_slots, 0, sizeof clothes_slots);
    std::memset(part_texture_slots, 0, sizeof part_texture_slots);
}

// Undoes the unit's ties to the world, lift, stair, items, doors and lists before its number goes
// out of use. Since deinit can be called ahead of the destructor, which runs it again, freed
// pointers are nulled and released fields set to 0.
void Unit::deinit()
{
    // A unit placed in a sector before it had a world is still linked there.
    WorldSector::remove_unit(this);
    set_world(nullptr);
    drop_model();
    delete order_queue;
    // Other units look into this queue when they share an order, and step_follow and
    // take_item_hand1 test the pointer first; null makes them treat the partner as gone.
    order_queue = nullptr;
    order_queue_slot = 0;
    route.reset();
    if (Lift* l = lift_list.get(lift)) {
        l->remove_rider(unit_number);
        l->remove_leaving(unit_number);
    }
    if (Stair* s = stair_list.get(stair)) {
        s->remove_up_user(unit_number);
        s->remove_down_user(unit_number);
    }
    free_owned();
    for (int32_t h = 0; h < UnitHand::count; ++h)
        if (hands[h].is_busy())
            UnitHand::drop(*this, h);
    // The reservation goes even when its item has vanished.
    if (reserved_item != 0)
        release_reserved_item();
    if (pool_value[0] != 0)
        force_end_pool_interaction();
    set_used_item(0);
    // The door fields go through their setters, not a plain 0, because the setters also take the
    // unit off the doors' user lists.
    set_door_item(0);
    set_next_door_item(0);
    set_target_item(0);
    set_bound_item(0);
    set_target_area(0);
    carried_type[0] = carried_type[1] = 0;
    held_pickable[0] = held_pickable[1] = 0;
    extra_attachment_type = 0;
    // The cast succeeds only while the object is still a whole guest. When this runs from ~Unit
    // the guest part is already destroyed and the cast gives null, so here the group is left only
    // by a deinit made earlier.
    if (auto* g = dynamic_cast<UnitGuest*>(this))
        g->quit_group();
    stop_sound();
    // Removes the first match found from the end and stops, so the numbers shifted by the removal
    // are never used.
    for (int32_t n = OpinionList::count(); n >= 1; --n) {
        if (OpinionList::kind_of(n) == 17 && OpinionList::unit_of(n) == unit_number) {
            OpinionList::remove(n);
            break;
        }
    }
    if (scene_sector)
        set_scene(nullptr);
}

// ---- the row

const UnitRow* Unit::type_row() const
{
    return unit_res.row(unit_type);
}

int32_t Unit::class_id() const
{
    const UnitRow* r = type_row();
    return r ? r->unit_type : 0;
}

int32_t Unit::work_item() const
{
    // work_item_word is not const because set_work_item writes through it; here the word is only
    // read. The base kind has no such word and reads as 0.
    const int32_t* w = const_cast<Unit*>(this)->work_item_word();
    return w ? *w : 0;
}

void Unit::set_work_item(int32_t item)
{
    if (int32_t* w = work_item_word())
        *w = item;
}

// ---- field operations

namespace {

ItemDoor* door_of(int32_t item)
{
    // A missing item and an item that is not a door both come out as null, so callers need a
    // single test.
    return dynamic_cast<ItemDoor*>(item_array.get(item));
}

// The unit leaves the door of the word and joins the new one's users once.
void move_door_user(int32_t& word, int32_t item, int32_t unit)
{
    // Setting the same door again must not add the unit to its users twice. Going from door 12 to
    // door 15 removes it from 12 and adds it to 15; an item that is not a door changes no list but
    // is still stored.
    if (item == word)
        return;
    if (ItemDoor* old = door_of(word))
        old->remove_user(unit);
    if (ItemDoor* next = door_of(item))
        next->add_user(unit);
    word = item;
}

} // namespace

void Unit::set_door_item(int32_t item)
{
    move_door_user(door_item, item, unit_number);
}

void Unit::set_next_door_item(int32_t item)
{
    move_door_user(next_door_item, item, unit_number);
}

void Unit::set_used_item(int32_t item)
{
    // The items' use hooks are empty: only the number changes.
    if (item != used_item)
        used_item = item;
}

void Unit::set_carried_type(int32_t hand, int32_t item_type)
{
    // Hands count from 0 here, while the hand slots that take items in the order steps are 1 and
    // 2.
    if (hand != 0 && hand != 1)
        return;
    carried_type[hand] = item_type;
    update_carry_pose();
}

namespace {

PickableEntry* pickable_of(int32_t item, int32_t pickable)
{
    Item* it = item_array.get(item);
    // Pickable numbers start at 1; 0 in a held field means that nothing is held.
    return it && pickable > 0 ? it->itempick_get(pickable) : nullptr;
}

PickableEntry* group_entry_of(int32_t item, int32_t group, int32_t entry)
{
    Item* it = item_array.get(item);
    return it && group > 0 ? PickableItemGroup::get_slot(*it, group, entry) : nullptr;
}

} // namespace

// A hand holds either a single pickable or a group entry, as each hold function zeroes the other's
// fields. Both are looked up, so the caller need not know which it is.
void Unit::clear_held(int32_t hand)
{
    if (hand != 0 && hand != 1)
        return;
    if (PickableEntry* e = pickable_of(held_item[hand], held_pickable[hand]))
        Item::itempick_entry_clear_holder(*e, false);
    if (PickableEntry* e =
            group_entry_of(held_item[hand], held_group[hand], held_group_entry[hand]))
        Item::itempick_entry_clear_holder(*e, false);
    held_item[hand] = held_pickable[hand] = held_group[hand] = held_group_entry[hand] = 0;
}

// Flag 1 takes the named pickable, any other value empties the hand. If the hand holds pickable 3
// of item 12 and is told to take 4, entry 4 gets this unit as holder, entry 3 loses it, and the
// fields become 12 and 4. Taking what is already held leaves the entries alone.
void Unit::hold_pickable(int32_t hand, int32_t flag, int32_t item, int32_t pickable)
{
    if (hand != 0 && hand != 1)
        return;
    const bool same = held_item[hand] == item && held_pickable[hand] == pickable;
    if (flag == 1 && !same) {
        if (PickableEntry* e = pickable_of(item, pickable))
            Item::itempick_entry_set_holder(*e, unit_number);
    }
    if (!(flag == 1 && same)) {
        // Reached on a release and on a change of object. What is cleared is what the hand really
        // holds, even when the call names something else; same tells the entry whether the two
        // agreed.
        if (PickableEntry* e = pickable_of(held_item[hand], held_pickable[hand]))
            Item::itempick_entry_clear_holder(*e, same);
        if (PickableEntry* e =
                group_entry_of(held_item[hand], held_group[hand], held_group_entry[hand]))
            Item::itempick_entry_clear_holder(*e, same);
    }
    held_item[hand] = static_cast<uint16_t>(flag == 1 ? item : 0);
    held_pickable[hand] = static_cast<uint16_t>(flag == 1 ? pickable : 0);
    held_group[hand] = held_group_entry[hand] = 0;
}

// Works as hold_pickable does, with the group and entry numbers together naming the object, and
// zeroes the single pickable's number at the end.
void Unit::hold_group_pickable(int32_t hand, int32_t flag, int32_t item, int32_t group,
                               int32_t entry)
{
    if (hand != 0 && hand != 1)
        return;
    const bool same =
        held_item[hand] == item && held_group[hand] == group && held_group_entry[hand] == entry;
    if (flag == 1 && !same) {
        if (PickableEntry* e = group_entry_of(item, group, entry))
            Item::itempick_entry_set_holder(*e, unit_number);
    }
    if (!(flag == 1 && same)) {
        if (PickableEntry* e = pickable_of(held_item[hand], held_pickable[hand]))
            Item::itempick_entry_clear_holder(*e, same);
        if (PickableEntry* e =
                group_entry_of(held_item[hand], held_group[hand], held_group_entry[hand]))
            Item::itempick_entry_clear_holder(*e, same);
    }
    held_item[hand] = static_cast<uint16_t>(flag == 1 ? item : 0);
    held_group[hand] = static_cast<uint16_t>(flag == 1 ? group : 0);
    held_group_entry[hand] = static_cast<uint16_t>(flag == 1 ? entry : 0);
    held_pickable[hand] = 0;
}

void Unit::set_hidden(bool on)
{
    const uint8_t v = on ? 1 : 0;
    // The actor is touched only on a change. Without an actor the wish is still recorded in
    // hidden.
    if (v == hidden)
        return;
    hidden = v;
    if (actor)
        actor->shown = static_cast<uint8_t>(!v);
}

void Unit::add_money(int32_t amount, int32_t firm_number, int32_t a, int32_t b)
{
    if (amount <= 0)
        return;
    money += amount;
    if (Firm* f = firm_list.get(firm_number))
        f->receive_payment(amount, b, a);
}

int32_t Unit::random_2_or_3() const
{
    return misc.random(2) + 2;
}

float Unit::walk_speed() const
{
    // The row's float at 369, which the tables fill with the collision radius.
    const UnitRow* r = type_row();
    return r ? r->collision_radius : 0.0f;
}

void Unit::set_need(int32_t index, int32_t value)
{
    if (index == 0 || index == 1)
        needs[index] = value;
}

// ---- queries

Customer* Unit::get_customer() const
{
    return town_customer(town, customer);
}

Staff* Unit::get_staff_record() const
{
    return staff_list.get(staff_record);
}

// The customer record decides first, then the staff record; a unit with neither counts as 'M'.
char Unit::gender() const
{
    if (const Customer* c = get_customer())
        return c->sex;
    if (const Staff* s = get_staff_record())
        return static_cast<char>(s->gender);
    return 'M';
}

int32_t Unit::outfit_kind() const
{
    const Customer* c = get_customer();
    if (!c)
        return 0;
    // These two purposes are tested before the home firm, so they give 2 even when that firm does
    // not exist.
    if (c->visit_purpose == 9 || c->visit_purpose == 10)
        return 2;
    return firm_list.get(home_firm) ? casual_outfit_id() : 0;
}

bool Unit::at_xy(float x, float y) const
{
    const float dx = position.x - x;
    const float dy = position.y - y;
    // Compares squared distances, so the limit is 0.01 units and no root is needed. Offsets of
    // 0.005 and 0.005 give 0.00005 and match; 0.02 and 0 give 0.0004 and do not. Height is
    // ignored.
    return dx * dx + dy * dy < 0.0001f;
}

Floor* Unit::floor_of() const
{
    return floor_list.get(floor);
}

int32_t Unit::room_at_position() const
{
    const Floor* f = floor_of();
    const FloorGridCell* c = f ? f->get_grid_cell(cell_x, cell_y) : nullptr;
    // The cell's own mark spares the search through the rooms when the cell belongs to none.
    if (!c || c->get(FloorGridCell::in_room) == 0)
        return 0;
    // Runs from the last room down, so if two rooms hold the cell the later one wins. The result
    // is the room's own number, not its index n on the floor.
    for (int32_t n = f->room_count(); n >= 1; --n) {
        const Room* r = f->get_room(n);
        if (r && r->holds_cell(cell_x, cell_y))
            return r->number;
    }
    return 0;
}

int32_t Unit::area_at_position(int32_t room) const
{
    const Floor* f = floor_of();
    const FloorGridCell* c = f ? f->get_grid_cell(cell_x, cell_y) : nullptr;
    const Room* r = room_list.get(room);
    if (!c || !r || c->get(FloorGridCell::area_cover) == 0)
        return 0;
    for (int32_t n = r->area_count(); n >= 1; --n)
        if (const RoomArea* a = r->get_area(n); a && a->holds(cell_x, cell_y))
            return a->number;
    return 0;
}

bool Unit::is_in_room(int32_t room) const
{
    const Room* r = room_list.get(room);
    // The test against 0 keeps a unit on no floor from matching a room that has none either.
    return r && r->floor == floor && floor != 0 && r->holds_cell(cell_x, cell_y);
}

bool Unit::near_cell(int32_t x, int32_t y) const
{
    // The radius is 0 for now, so the loops visit just the unit's own cell and the answer is true
    // only for that very cell. A larger radius would test each cell of the square around the unit
    // against a circle of that radius.
    const int32_t r = footprint_radius();
    for (int32_t j = cell_y - r; j <= cell_y + r; ++j)
        for (int32_t i = cell_x - r; i <= cell_x + r; ++i) {
            const int32_t dx = static_cast<int16_t>(i - x);
            const int32_t dy = static_cast<int16_t>(j - y);
            if (dx * dx + dy * dy <= r * r)
                return true;
        }
    return false;
}

// For a unit with a customer the guest flag alone decides. Others need one of the two named rows,
// and then either the flag or a carried item of the tested type in hand 1.
bool Unit::shows_hand_item() const
{
    if (get_customer())
        return guest_flag != 0;
    const UnitRow* r = type_row();
    if (!r ||
        (std::strcmp(r->head.name, "DEBUG_M") != 0 && std::strcmp(r->head.name, "DEBUG_F") != 0))
        return false;
    if (guest_flag)
        return true;
    const ItemDef* d = item_res.row(carried_type[1]);
    return d && d->type_id == 131;
}
