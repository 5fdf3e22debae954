// The customer list and its time steps: the noon pass, the hourly pass and
// the frame pass, each walking the slots from a start shared by every town.
#include "firms/Customer.h"
#include "firms/CustomerList.h"
#include "firms/SavedImage.h"
#include "savegame/SaveLists.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "tables/FirmDefTables.h"
#include "tables/TaskRes.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "units/UnitTables.h"
#include "world/WorldSector.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "ilib/File.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ilib/Misc.h"

// Keeps a town's customers in numbered slots and moves them from idle to booked, lodged and gone.
// daily_update and hourly_step call daily_step and activate on the slots and count the new trips
// against a quota, while frame_step lets realize() give units to customers that exist only as
// records. In fast-forward the firm handles stays and visits by customer number; otherwise guests
// are units on a floor. Only leads act, and their companions follow them.
int32_t CustomerList::daily_start = 1;
int32_t CustomerList::hourly_start = 1;

namespace {

PtrArray::Kind customer_kind()
{
    return PtrArray::kind_of<Customer>();
}

} // namespace

CustomerList::CustomerList() : list_(grow_step, reuse_delay, customer_kind()) {}

int32_t CustomerList::add()
{
    return list_.add_new();
}

int32_t CustomerList::add(const CustomerFields& c)
{
    const int32_t n = list_.add_new();
    if (Customer* made = get(n)) {
        // The copied fields carry the number of their source, so the slot's own number must be
        // written afterwards.
        static_cast<CustomerFields&>(*made) = c;
        made->number = n;
    }
    return n;
}

void CustomerList::remove(int32_t n)
{
    if (get(n))
        list_.remove(n);
}

void CustomerList::clear()
{
    list_.free();
}

int CustomerList::save(File& file) const
{
    // The order is the last minute, the slots with their markers, then the free list; load() reads
    // in the same order.
    return file.write(&last_minute, sizeof last_minute) &&
                   save_lists::save_slots(
                       file, count(), true, [this](int32_t n) { return get(n); },
                       [](const Customer&) { return 1; },
                       [&](const Customer& c) { return c.save(file) != 0; }) &&
                   list_.save_free_list(file)
               ? 1
               : 0;
}

// Reads the whole image into a separate vector and checks it before clear(), so a refusal up to
// that point leaves the current list as it was. Only the final reading of the free list can fail
// after the old customers are gone.
int CustomerList::load(File& file)
{
    constexpr const char* name = "customer list";
    int32_t minute = 0, slots = 0;
    if (!saved_image::read(file, &minute, sizeof minute, name))
        return 0;
    if (!save_lists::read_count(file, slots, 2))
        return saved_image::refuse(name, "count");
    if (!saved_image::check(slots, 0, max_slots, name, "count"))
        return 0;
    std::vector<std::unique_ptr<Customer>> read(static_cast<size_t>(slots));
    for (auto& c : read) {
        int32_t marker = 0;
        if (!save_lists::read_short(file, marker))
            return saved_image::refuse(name, "slot");
        if (!saved_image::check(marker, 0, 1, name, "slot"))
            return 0;
        if (marker) {
            c = std::make_unique<Customer>();
            if (!c->load(file))
                return 0;
        }
    }
    // Party members are customers of this list.
    for (const auto& c : read)
        for (int32_t m = 0; c && m < c->party_size(); ++m) {
            // Numbers count from 1. A member must point at a filled slot of this image, since
            // parties refer to customers by number alone.
            const int32_t k = c->member_number(m);
            if (k < 1 || k > slots || !read[static_cast<size_t>(k - 1)])
                return saved_image::refuse(name, "party member");
        }
    // The free list names empty slots, each once (a number given out twice
    // would put two customers in one slot); it is read again below, once
    // the list holds its slots.
    const int32_t free_at = file.tell();
    int32_t freed = 0;
    if (!save_lists::read_count(file, freed, sizeof(DynarrbFreeEntry)))
        return saved_image::refuse(name, "free list");
    std::vector<DynarrbFreeEntry> entries(static_cast<size_t>(freed));
    if (freed > 0 &&
        !saved_image::read(file, entries.data(),
                           freed * static_cast<int32_t>(sizeof(DynarrbFreeEntry)), name))
        return 0;
    std::vector<bool> queued(static_cast<size_t>(slots));
    for (const DynarrbFreeEntry& e : entries) {
        if (e.index < 1 || e.index > slots || read[static_cast<size_t>(e.index - 1)] ||
            queued[static_cast<size_t>(e.index - 1)])
            return saved_image::refuse(name, "free list");
        queued[static_cast<size_t>(e.index - 1)] = true;
    }
    const int32_t end = file.tell();
    clear();
    last_minute = minute;
    for (auto& from : read) {
        if (!from) {
            // An empty slot is rebuilt as empty; leaving it out would shift later customers to
            // other numbers and break the links by number.
            list_.add_blank(1);
            continue;
        }
        Customer* c = get(add());
        if (!c)
            continue;
        // The assignment copies only the plain fields; the pass, package and party are owned by
        // pointer and have to be moved one by one.
        static_cast<CustomerFields&>(*c) = *from;
        c->pass = std::move(from->pass);
        c->package = std::move(from->package);
        c->party = std::move(from->party);
    }
    // Goes back to the free list for the list's own reader, then returns to the end, so that the
    // caller goes on reading behind this image.
    if (file.seek(free_at, 0) != free_at || !list_.load_free_list(file) || file.seek(end, 0) != end)
        return saved_image::refuse(name, "free list");
    return 1;
}

// Folds a walk index back into the list: in 5 slots, 7 becomes slot 2. The start is shared by
// towns with lists of different lengths, so it can lie beyond this one's end.
int32_t CustomerList::slot_of(int32_t i) const
{
    const int32_t n = count();
    return i <= n ? i : (n > 0 ? i % n : 0);
}

void CustomerList::daily_update(int32_t n)
{
    // Taken once, so companions added during the walk do not lengthen it.
    const int32_t slots = count();
    const int32_t s = daily_start;
    bool open = true;
    int32_t sum = 0;
    int32_t next = s;
    for (int32_t i = s; i < s + slots; ++i) {
        const int32_t j = slot_of(i);
        Customer* c = get(j);
        if (!c)
            continue;
        // After the quota is reached the walk goes on with flag 0: no new trips begin, but booked
        // customers still arrive and lodged ones still get their step.
        sum += c->daily_step(open ? 1 : 0);
        if (sum >= n && open) {
            // The next pass begins behind the customer who filled the quota. From start 4 with n =
            // 2, trips in slots 4 and 6 make it 7. An unfilled quota leaves the start unchanged.
            next = j + 1;
            open = false;
        }
    }
    daily_start = next;
}

void CustomerList::hourly_step(int32_t n)
{
    const auto m = static_cast<uint32_t>(static_cast<int32_t>(game_clock.minute));
    const auto last = static_cast<uint32_t>(last_minute);
    // Outside fast-forward, a pass waits until 60 minutes after the last one. A clock that is
    // behind the last pass, as after midnight, does not hold it back.
    if (!game_sys.fast_forward && m >= last && m < last + 60)
        return;
    const float hour = game_clock.minute / 60.0f;
    if (hour < 7.0f || hour > 23.0f)
        return;
    // Rounded up and at least 1: for n = 40 the quota is 3.
    const int32_t quota =
        std::max(static_cast<int32_t>(std::ceil(static_cast<float>(n) / 17.0f)), 1);
    const int32_t slots = count();
    const int32_t s = hourly_start;
    int32_t sum = 0;
    for (int32_t i = s; i < s + slots; ++i) {
        const int32_t j = slot_of(i);
        Customer* c = get(j);
        if (!c)
            continue;
        // Asks for day visits only; a customer who chooses a stay returns 0 and does not count.
        sum += c->activate(1, 1);
        if (sum >= quota) {
            hourly_start = j + 1;
            break;
        }
    }
    // Also set when the quota was not filled, so a pass with few takers is not repeated at once.
    // The returns above leave it unchanged.
    last_minute = static_cast<int32_t>(game_clock.minute);
}

void CustomerList::frame_step()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Customer* c = get(n))
            c->realize();
}

namespace {

bool abstract_mode()
{
    return game_sys.fast_forward;
}

// The first task of a visit purpose's guest (1..15); 0 for none.
int32_t purpose_first_task(int32_t purpose)
{
    static constexpr int8_t tasks[Customer::purposes] = {44, 12, 41, 13, 56, 57, 58, 59,
                                                         70, 74, 77, 62, 60, 14, 65};
    return purpose >= 1 && purpose <= Customer::purposes ? tasks[purpose - 1] : 0;
}

// The world point where a firm's arriving guests appear: its first
// entrance, turned and moved with the firm; the firm's position without one.
D3DVECTOR entrance_point(const Firm& f)
{
    const FirmDefRow* row = f.row_record();
    const FirmParts* parts = f.row_parts();
    if (row && parts && parts->entrances && row->entrance_count > 0) {
        const FirmEntrance& e = parts->entrances[0];
        return f.offset_to_world(e.x, e.y, e.z);
    }
    return f.position;
}

} // namespace

// Returns 1 only for a trip that counts towards the daily quota, so a lodged customer returns 0.
// Companions return early because their lead's step handles them.
int32_t Customer::daily_step(int32_t flag)
{
    if (lead_customer())
        return 0;
    if (Firm* f = firm_list.get(lodging_firm)) {
        // A stay from day 10 with 3 nights gets its step on days 10 to 12 and leaves from day 13
        // on.
        const bool stays_on = first_day + nights > game_clock.day;
        if (stays_on) {
            if (abstract_mode())
                f->customer_stay_step(number);
            else
                room_step();
        } else if (abstract_mode()) {
            f->check_out_customer(number);
        } else if (auto* g = dynamic_cast<UnitGuest*>(unit_array.get(unit))) {
            g->block.leaving = 1;
            // The party checks out at the desk and pays once all of it is
            // idle (the unit's tick starts the check-out): its members take
            // up nothing new meanwhile.
            g->block.wait_for_group = 1;
            for (int32_t m = 0; m < party_size(); ++m)
                if (const Customer* member = this->member(m))
                    if (auto* mg = dynamic_cast<UnitGuest*>(unit_array.get(member->unit)))
                        mg->block.leaving = 1;
            // The record is dropped only when the guest has no action, nothing suspended and
            // nothing queued, so work in progress is not cut off.
            if (g->action.kind == 0 && g->suspended_count == 0 &&
                (!g->order_queue || g->order_queue->count() == 0))
                g->activity_record.reset();
        }
        return 0;
    }
    if (unit_array.get(unit))
        return 0;
    return activate(flag, 0);
}

// Starts a trip, or lets a booked customer arrive on the first day. flag permits a new trip;
// visit_wanted is compared with the visiting value just chosen. The result is what the passes add
// to their quotas, so it can be 1 even when nobody arrives.
int32_t Customer::activate(int32_t flag, int32_t visit_wanted)
{
    if (lead_customer() || firm_list.get(lodging_firm) || unit_array.get(unit))
        return 0;
    // The party must exist before the visit and the destination are chosen.
    if (flag)
        generate();
    bool chosen = false;
    if (booked_firm == 0 && flag) {
        choose_visit();
        if (visiting != visit_wanted)
            return 0;
        const int32_t firm = choose_destination();
        if (firm == 0) {
            // Finding no firm counts as a trip, so the passes do not keep trying customers beyond
            // their quota.
            reset_stay();
            return 1;
        }
        // Visits are booked as walk-ins, and so are 5 of 100 stays.
        if (visiting == 1 || misc.random(100) < 5)
            book_walk_in(firm);
        else
            book(firm);
        chosen = true;
    }
    Firm* f = firm_list.get(booked_firm);
    // The hourly pass takes only trips chosen in this very call; earlier bookings wait for the
    // daily pass. A trip that begins on a later day ends here, already counted.
    if (!f || (visit_wanted && !chosen) || first_day != game_clock.day)
        return chosen ? 1 : 0;
    if (!f->is_open()) {
        cancel_booking();
        reset_stay();
        return 0;
    }
    if (abstract_mode()) {
        // A stay gets its first step right after a successful check-in; a failed check-in still
        // counts as a trip.
        if (visiting == 1)
            f->customer_visit_step(number);
        else if (f->check_in_customer(number))
            f->customer_stay_step(number);
        return 1;
    }
    if (f->waiting_count() > max_waiting) {
        cancel_booking();
        reset_stay();
        return 1;
    }
    f->enqueue_customer(number);
    return 1;
}

// Brings the lead and the party in together or not at all. Returns 1 if the lead has a unit
// already.
int32_t Customer::enter_firm(int32_t firm)
{
    if (unit_array.get(unit))
        return 1;
    Firm* f = firm_list.get(firm);
    if (!f)
        return 0;
    // Three times in four the customer looks for a package, before the guest unit is made.
    if (misc.random(4) != 0)
        buy_package(firm);
    if (spawn_guest(firm, booked_layout) == 0)
        return 0;
    // For visit purposes 5 to 8 the lead comes in without the party.
    if (party_size() == 0 || (visiting == 1 && visit_purpose >= 5 && visit_purpose <= 8))
        return 1;
    for (int32_t m = 0; m < party_size(); ++m) {
        Customer* c = member(m);
        if (c && c->spawn_guest(firm, booked_layout) != 0)
            continue;
        // One member without a unit undoes the whole entry. The unit numbers are set to 0 as well,
        // so that no customer keeps the number of a deleted unit.
        f->delete_unit(unit);
        unit = 0;
        for (int32_t k = 0; k < party_size(); ++k)
            if (Customer* other = member(k); other && unit_array.get(other->unit)) {
                f->delete_unit(other->unit);
                other->unit = 0;
            }
        return 0;
    }
    return 1;
}

namespace {

// A new guest on a floor of a loaded world sector stands in that world.
void join_world_of(Unit& u, const Floor* f)
{
    if (f && f->world_sector && f->world_sector->world)
        u.set_world(f->world_sector->world);
}

} // namespace

// Creates the unit, places it and gives it its first action. Returns the unit number, or 0 with no
// unit left behind.
int32_t Customer::spawn_guest(int32_t firm, int32_t layout)
{
    Firm* f = firm_list.get(firm);
    int32_t floor = 0, x = 0, y = 0;
    if (!f || !f->is_open() || !f->find_add_unit_cell(floor, x, y, 0))
        return 0;
    const bool visitor = visiting == 1;
    int32_t outdoor = 0;
    // These visits lead to another firm, found before the unit is created so that a failed search
    // needs no clean-up. Purpose 3 does so only without a layout.
    if (visitor &&
        (visit_purpose == 12 || visit_purpose == 13 || (visit_purpose == 3 && layout == 0))) {
        const int32_t code = visit_purpose == 12 ? 55 : visit_purpose == 13 ? 56 : 38;
        int32_t value = 0;
        outdoor = choose_firm(7, firm, value, code);
        if (outdoor == 0)
            return 0;
    }
    const int32_t row = unit_res.find(sex == 'M' ? "GUEST_M" : "GUEST_F");
    const int32_t n = f->create_unit(row);
    Unit* u = unit_array.get(n);
    if (!u)
        return 0;
    const D3DVECTOR at = entrance_point(*f);
    // In the floor's world first, so that the placing finds its sector and
    // scene and asks for its model: else nobody ever sees it.
    join_world_of(*u, floor_list.get(floor));
    // Placed first: its cell on the floor is the one under its point.
    u->set_position(at.x, at.y, at.z);
    u->set_floor_index(floor);
    u->set_activity_state(Unit::state_idle);
    u->firm = firm;
    u->customer = number;
    // Set before the first action starts; the failure path at the end clears it again.
    unit = n;
    u->set_clothes(visitor && (visit_purpose == 9 || visit_purpose == 10) ? 2 : casual_outfit_id(),
                   1);
    bool ok = true;
    if (visitor && visit_purpose != 0) {
        const Layout* l = layout_list.get(layout);
        const int32_t first_room = l ? l->room_number(1) : 0;
        int32_t task = purpose_first_task(visit_purpose), target = first_room;
        // Here the target is the firm found above rather than a room. Purpose 3 also changes its
        // task from 41 to 42.
        if (visit_purpose == 12 || visit_purpose == 13 || (visit_purpose == 3 && outdoor != 0)) {
            task = visit_purpose == 12 ? 62 : visit_purpose == 13 ? 60 : 42;
            target = outdoor;
        } else if (first_room == 0) {
            ok = false;
        }
        if (ok) {
            int32_t value = 0;
            // Tasks 12, 13 and 14, which purposes 2, 4 and 14 start with, get the value 0 instead
            // of a drawn duration.
            if (task != 12 && task != 13 && task != 14)
                if (const TaskRow* t = task_res.row(task))
                    value = misc.random_range(t->min_duration, t->max_duration);
            u->start_action(task, target, value);
            if (auto* g = dynamic_cast<UnitGuest*>(u)) {
                g->update_ratings();
                g->update_satisfaction();
            }
        }
    } else if (!visitor && (layout_list.get(layout) || lead_customer())) {
        if (auto* g = dynamic_cast<UnitGuest*>(u))
            g->choose_carry_item();
        u->start_action(6, firm, 0);
    }
    if (ok)
        return n;
    f->delete_unit(n);
    unit = 0;
    return 0;
}

// Puts a guest straight into a room as already admitted, without the way in from the entrance. The
// room or the fallback must hold an item of class 17 outside the areas; an unknown fallback counts
// as the room itself.
int32_t Customer::spawn_in_room(int32_t room, int32_t fallback)
{
    Room* r = room_list.get(room);
    if (!r)
        return 0;
    const Room* b = room_list.get(fallback);
    if (!b)
        b = r;
    auto has_key = [](const Room& at) {
        const Layout* l = at.layout_of();
        return l && l->count_items_of_class_outside_areas(17) > 0;
    };
    if (!has_key(*b) && (b == r || !has_key(*r)))
        return 0;
    const Layout* l = r->layout_of();
    Firm* f = l ? firm_list.get(l->firm) : nullptr;
    int32_t floor = 0, x = 0, y = 0;
    if (!f || !f->find_cell_in_room(room, floor, x, y))
        return 0;
    const Floor* fl = floor_list.get(floor);
    const int32_t n = f->create_unit(unit_res.find(sex == 'M' ? "GUEST_M" : "GUEST_F"));
    auto* g = dynamic_cast<UnitGuest*>(unit_array.get(n));
    if (!g || !fl) {
        // The unit may exist without being a guest, or its floor may be missing; it is deleted so
        // that it does not stay behind unowned.
        if (n)
            f->delete_unit(n);
        return 0;
    }
    float wx = 0.0f, wy = 0.0f;
    fl->grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
    join_world_of(*g, fl);
    g->set_position(wx, wy, fl->position.z);
    g->set_floor_index(floor);
    g->set_activity_state(Unit::state_idle);
    g->home_firm = g->firm = f->number;
    g->block.room = room;
    g->block.admitted = 1;
    g->customer = number;
    unit = n;
    g->set_clothes(
        visiting == 1 && (visit_purpose == 9 || visit_purpose == 10) ? 2 : casual_outfit_id(), 1);
    // The order of nights goes in before the ratings, and the satisfaction is updated after the
    // ratings and moods.
    g->release_order(nights);
    g->update_ratings();
    g->sum_moods();
    g->update_satisfaction();
    g->choose_carry_item_spot();
    return n;
}

// Gives units to customers that have only a record, as after fast-forward. It runs each frame, so
// the tests for an existing unit keep it from making guests twice. A party that cannot be placed
// as a whole is sent away and reset.
void Customer::realize()
{
    if (lead_customer())
        return;
    Firm* firm = nullptr;
    auto send_party_away = [&](Firm& f) {
        if (unit_array.get(unit))
            f.send_guest_away(unit, 0);
        for (int32_t m = 0; m < party_size(); ++m)
            if (Customer* c = member(m); c && unit_array.get(c->unit))
                f.send_guest_away(c->unit, 0);
    };
    // Day visits of purposes 12 and 3 choose their destination anew, and the lead and the party
    // are spawned there.
    if (visiting == 1 && (visit_purpose == 12 || visit_purpose == 3) &&
        first_day == game_clock.day) {
        firm = firm_list.get(choose_destination());
        if (!firm || unit_array.get(unit))
            return;
        if (!spawn_guest(firm->number, booked_layout)) {
            reset_party();
            return;
        }
        for (int32_t m = 0; m < party_size(); ++m) {
            Customer* c = member(m);
            if (c && c->spawn_guest(firm->number, booked_layout))
                continue;
            send_party_away(*firm);
            reset_party();
            return;
        }
    }
    firm = firm_list.get(lodging_firm);
    // A party lodged with its units (it came before the abstract mode)
    // would be doubled.
    if (!firm || unit_array.get(unit))
        return;
    const Layout* l = layout_list.get(booked_layout);
    Room* room = nullptr;
    // Rooms are tried from the last to the first, in order of fit: one occupied under this
    // customer's number, then an occupied one without a guest unit, and finally the last room of
    // the layout.
    for (int32_t n = l ? l->room_count() : 0; n >= 1 && !room; --n)
        if (Room* r = l->get_room(n); r && r->occupied && r->customer == number)
            room = r;
    for (int32_t n = l ? l->room_count() : 0; n >= 1 && !room; --n)
        if (Room* r = l->get_room(n); r && r->occupied && !unit_array.get(r->guest_unit))
            room = r;
    if (!room && l && l->room_count() > 0) {
        room = l->get_room(l->room_count());
        if (room)
            room->set_occupied(0);
    }
    if (room) {
        if (spawn_in_room(room->number, 0)) {
            // Must follow spawn_in_room, which sets unit to the new guest.
            room->guest_unit = unit;
            room->customer = number;
            bool all = true;
            for (int32_t m = 0; m < party_size() && all; ++m) {
                Customer* c = member(m);
                // The first failure ends the loop, and the guests placed so far are sent away
                // below.
                all = c && c->spawn_in_room(room->number, 0) != 0;
            }
            if (all)
                return;
            send_party_away(*firm);
        } else {
            room->clear_occupancy();
        }
    }
    reset_party();
}

void Customer::room_step()
{
    // Called for a stay outside fast-forward; it does nothing once the lodging firm is gone.
    if (Firm* f = firm_list.get(lodging_firm))
        f->guest_room_step(unit);
}
