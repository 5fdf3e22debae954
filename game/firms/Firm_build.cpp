// A firm's life cycle: init binds it to its row and makes its parts and
// floors, the structure build places lifts, stairs and lobby doors, deinit
// frees everything again.
#include "firms/Firm.h"

#include "firms/AdCampaign.h"
#include "firms/FirmTables.h"
#include "firms/Package.h"
#include "firms/Service.h"
#include "firms/Staff.h"
#include "firms/TimedRecord.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorWork.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "flow/MessageInbox.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "tables/FirmDefTables.h"
#include "units/UnitArray.h"

#include "en/GameClock.h"
#include "ilib/Angle8.h"
#include "ilib/Dynarr.h"
#include "ilib/PtrArray.h"

#include <cstring>

namespace {

// Reads an entry of a list of four-byte numbers by copying its bytes, which needs no alignment of
// the storage. Entries count from 1, and n must be one the list holds.
int32_t at(const Dynarr& list, int32_t n)
{
    int32_t v = 0;
    std::memcpy(&v, list.element(n), sizeof v);
    return v;
}

} // namespace

void Firm::make_lists()
{
    // Only missing lists are made, so existing ones keep their entries. The element size of 4 has
    // to match the int32_t that at() copies out.
    for (auto* list :
         {&waiting, &floors, &outdoor_floors, &layouts, &units, &lifts, &staff_records})
        if (!*list)
            *list = std::make_unique<Dynarr>(4, list_grow_step);
    if (!services)
        services = std::make_unique<Dynarr>(sizeof(Service), list_grow_step);
}

void Firm::init(int32_t row)
{
    // A second call changes nothing until deinit has cleared the flag.
    if (initialised)
        return;
    firm_row = row;
    const FirmTypeRow* t = type_record();
    entry_price = t ? static_cast<int32_t>(t->setup_value) : 0;
    founding_day = game_clock.day;
    lobby_door = 0;
    set_staff_uniform(1, 1);
    staff_roster = std::make_unique<StaffRoster>();
    staff_roster->init(number);
    if (!campaigns) {
        campaigns = std::make_unique<AdCampaignList>();
        campaigns->init();
    }
    if (!packages)
        packages = std::make_unique<PtrArray>(list_grow_step, 0, PtrArray::kind_of<Package>());
    // The lists must exist before make_floors and add_service put entries into them.
    make_lists();
    make_floors();
    for (int32_t n = 1; n <= service_res.count; ++n)
        add_service(n);
    inbox = std::make_unique<MessageInbox>();
    inbox->init(number);
    add_pass(TimedRecord::kind_unlimited);
    add_pass(TimedRecord::kind_days);
    add_pass(TimedRecord::kind_uses);
    // Set last, and deinit relies on it: a firm without the flag is not taken apart.
    initialised = 1;
}

void Firm::make_floors()
{
    const FirmDefRow* r = row_record();
    const FirmParts* p = row_parts();
    if (!r || !p)
        return;
    for (uint32_t i = 0; p->floors && i < r->floor_count; ++i) {
        Floor* f = floor_list.get(floor_list.add_new(static_cast<int32_t>(p->floors[i])));
        if (!f)
            continue;
        add_floor(f->number);
        // Levels count from 1, so the part at index 0 becomes level 1.
        f->set_level(static_cast<int32_t>(i) + 1);
        f->firm = number;
        f->create_path_grid();
    }
    for (uint32_t i = 0; p->outdoors && i < r->outdoor_count; ++i) {
        Floor* f = floor_list.get(floor_list.add_new(static_cast<int32_t>(p->outdoors[i].floor)));
        if (!f)
            continue;
        add_outdoor_floor(f->number);
        // Outdoor areas share level 0. Their path grid is not made here but in build_structure,
        // after they have been placed.
        f->set_level(0);
        f->firm = number;
        if (auto* o = dynamic_cast<OutdoorFloor*>(f)) {
            o->offset_x = p->outdoors[i].x;
            o->offset_y = p->outdoors[i].y;
        }
    }
}

// Places the floors first, since lifts take their world positions from them. Lifts, stairs and the
// lobby door follow once replace_items has run on every floor.
void Firm::build_structure()
{
    for (int32_t n = floor_count(); n >= 1; --n)
        if (Floor* f = get_floor(n))
            f->on_firm_placed();
    for (int32_t n = outdoor_floor_count(); n >= 1; --n) {
        if (Floor* f = get_outdoor_floor(n)) {
            f->on_firm_placed();
            f->create_path_grid();
        }
    }
    for (int32_t n = floor_count(); n >= 1; --n)
        if (Floor* f = get_floor(n))
            f->replace_items();
    const FirmDefRow* r = row_record();
    for (uint32_t i = 0; r && i < r->lift_count; ++i)
        make_lift(static_cast<int32_t>(i));
    link_stairs();
    place_lobby_door();
}

void Firm::make_lift(int32_t index)
{
    const FirmParts* p = row_parts();
    if (!p || !p->lifts)
        return;
    const FirmLift& e = p->lifts[index];
    Angle8 a;
    a.from_radians(e.angle);
    Angle8 d;
    d.from_radians(direction);
    // The lift's angle is given relative to the building, so the firm's own direction is added:
    // body and doors turn with the firm.
    const float angle = a.add(d).to_radians();
    const int32_t n = lift_list.add_new(floor_count());
    Lift* lift = lift_list.get(n);
    if (!lift)
        return;
    // Enters the lift in the firm's own list, from which deinit later removes it.
    add_lift(n);
    lift->firm = number;
    lift->set_floors(e.first_floor, e.last_floor);
    if (Floor* start = get_floor(e.first_floor)) {
        float wx = 0.0f, wy = 0.0f;
        // The corners are inclusive cells, so the far edge lies one further: cells 4 to 6 span 4
        // to 7, with the middle at (4 + 6 + 1) / 2 = 5.5.
        start->grid_point_to_world(static_cast<float>(e.shaft[0] + e.shaft[2] + 1) / 2.0f,
                                   static_cast<float>(e.shaft[1] + e.shaft[3] + 1) / 2.0f, wx, wy);
        if (Item* body = item_array.get(item_array.add_item(static_cast<int32_t>(e.body_item)))) {
            body->set_direction(angle);
            body->set_position(wx, wy, start->position.z);
            body->set_rect_fields(e.shaft[0], e.shaft[1], e.shaft[2], e.shaft[3]);
            body->firm = number;
            lift->car_item = body->number;
        }
    }
    // Both end floors get a door. A level without a floor is skipped and the others are still
    // fitted.
    for (int32_t level = e.first_floor; level <= e.last_floor; ++level) {
        Floor* f = get_floor(level);
        floor_work::TempItem work(static_cast<int32_t>(e.door_item));
        Item* door = work.get();
        if (!f || !door)
            continue;
        door->set_rect_fields(e.body[0], e.body[1], e.body[2], e.body[3]);
        door->set_direction(angle);
        float wx = 0.0f, wy = 0.0f;
        f->grid_point_to_world(static_cast<float>(e.body[0] + e.body[2] + 1) / 2.0f,
                               static_cast<float>(e.body[1] + e.body[3] + 1) / 2.0f, wx, wy);
        door->position = {wx, wy, f->position.z};
        floor_work::item_world_sector(*door, f->world_sector);
        // The item set up above is only a pattern that lasts for one turn of the loop; the lift
        // keeps the number place_item returns.
        lift->set_door_item(level, f->place_item(*door, true));
    }
}

// Walks from the top down and joins two items into one stair record: the upper_item placed on a
// floor for the floor above it, and the lower_item placed for the floor itself. With floors 2 and
// 1, the turn for 2 makes a record for floor 1 with its upper item, and s carries it into the turn
// for 1, which adds the lower item. If there was no upper item, that turn makes the record itself.
void Firm::link_stairs()
{
    Stair* s = nullptr;
    for (int32_t n = floor_count(); n >= 1; --n) {
        Floor* f = get_floor(n);
        if (!f)
            continue;
        if (const int32_t own = f->place_stair_item(*f)) {
            if (!s)
                s = stair_list.get(stair_list.add_new());
            if (s) {
                s->floor = f->number;
                s->lower_item = own;
            }
        }
        // The record of this floor is complete; the floor below needs one of its own.
        s = nullptr;
        Floor* below = n > 1 ? get_floor(n - 1) : nullptr;
        if (!below)
            continue;
        if (const int32_t upper = below->place_stair_item(*f)) {
            s = stair_list.get(stair_list.add_new());
            if (s) {
                s->floor = below->number;
                s->upper_item = upper;
            }
        }
    }
}

void Firm::place_lobby_door()
{
    // Stops at the first floor from the top that yields a door, so a firm has at most one. With
    // none, lobby_door stays 0.
    for (int32_t n = floor_count(); n >= 1 && lobby_door == 0; --n)
        if (Floor* f = get_floor(n))
            lobby_door = f->place_lobby_door_item(*f);
    if (Item* door = item_array.get(lobby_door)) {
        door->firm = number;
        door->refresh_attachments();
    }
}

// Takes the firm apart in dependent order: global objects are removed while the firm's lists still
// hold their numbers, and only then are the lists freed. It does nothing for a firm that was not
// initialised.
void Firm::deinit()
{
    if (!initialised)
        return;
    deactivate_floors();
    close_down();
    // The lifts and stairs of the building go with it: a later firm that
    // takes this number must not find them.
    for (int32_t n = lift_count(); n >= 1; --n)
        lift_list.remove(at(*lifts, n));
    // Stairs are found through their floor's number, so this must come before the floor lists are
    // emptied. The inner loop repeats because a floor may have more than one stair.
    for (auto* list : {&floors, &outdoor_floors})
        for (int32_t n = *list ? (*list)->count() : 0; n >= 1; --n)
            while (Stair* s = stair_list.find_by_floor(at(**list, n)))
                stair_list.remove(s->number);
    for (auto* list : {&floors, &outdoor_floors}) {
        for (int32_t n = *list ? (*list)->count() : 0; n >= 1; --n) {
            // The number is read from the firm's list before its entry goes; the reverse order
            // would lose it.
            floor_list.remove(at(**list, n));
            (*list)->remove(n);
        }
    }
    for (int32_t n = layout_count(); n >= 1; --n) {
        layout_list.remove(layout_number(n));
        layouts->remove(n);
    }
    for (int32_t n = staff_record_count(); n >= 1; --n) {
        staff_list.remove(at(*staff_records, n));
        staff_records->remove(n);
    }
    for (int32_t n = unit_count(); n >= 1; --n) {
        // Kept in a local because the entry leaves the firm's list before the unit itself is
        // removed.
        const int32_t u = unit_number(n);
        units->remove(n);
        unit_array.remove_unit(u);
    }
    if (campaigns)
        campaigns->clear();
    campaigns.reset();
    packages.reset();
    staff_roster.reset();
    if (inbox)
        inbox->destroy();
    inbox.reset();
    for (auto* list :
         {&waiting, &services, &floors, &outdoor_floors, &layouts, &units, &lifts, &staff_records})
        list->reset();
    for (int32_t n = pass_count; n >= 1; --n)
        remove_pass(n);
    pass_count = 0;
    // Each number is zeroed even if its item is already gone, so none can point to a later item
    // that takes the same number.
    for (int32_t* model : {&base_model, &top_model, &entrance}) {
        if (item_array.get(*model))
            item_array.remove_item(*model);
        *model = 0;
    }
    leave_scene();
    room_index.reset();
    // From here on init may bind the object to a row again.
    initialised = 0;
}
