// The staffed room kinds: their staff lists, the hooks that keep staff in
// step with moves and with the firm's opening hours, the money figures a
// guest is charged, the choice of tables and the tasks handed to staff.
// Candidate lists live on the stack; a choice is one pass from the end of
// the room's item list.
#include "rooms/RoomKinds.h"
#include "rooms/RoomWork.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "items/ItemDining.h"
#include "items/ItemGridBase.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitHand.h"
#include "units/UnitTables.h"

#include <algorithm>
#include <cstring>

namespace {

// Class numbers of units and of items are separate: guest_class is compared with a Unit and
// counter_class with an Item, though both are 1.
constexpr int32_t guest_class = 1;
constexpr int32_t seat_class = 11;
constexpr int32_t bench_class = 8;
constexpr int32_t bench_type = 25;
constexpr int32_t counter_class = 1;
constexpr int32_t counter_seat_class = 2;
constexpr int32_t class_39 = 39;
constexpr int32_t stock_type = 121;
// The firm-opened hook gives up on a free cell after this many searches.
constexpr int32_t opening_searches = 10;

Firm* firm_of(const Room& r)
{
    const Floor* f = r.floor_of();
    return f ? firm_list.get(f->firm) : nullptr;
}

int32_t layout_price_of(const Room& r)
{
    const Layout* l = r.layout_of();
    return l ? l->price : 0;
}

// Ends the employment through the unit's staff record and leaves the room's list as it is; the
// callers drop the number from the list themselves. Without a firm or a live unit nothing happens.
void dismiss_unit(Room& room, int32_t unit)
{
    Firm* firm = firm_of(room);
    const Unit* u = unit_array.get(unit);
    if (firm && u)
        firm->dismiss_staff(u->staff_record);
}

ItemSet* set_of(const Item& it)
{
    return it.item_set ? item_set_array.get(it.item_set) : nullptr;
}

// Visits the live items of the set that the item belongs to; empty slots and items that are gone
// are skipped. An item without a set has no members, so a lone table counts 0 seats.
template <class F> void for_each_member(const Item& it, F f)
{
    const ItemSet* s = set_of(it);
    if (!s)
        return;
    for (int32_t m : s->items)
        if (Item* member = m ? item_array.get(m) : nullptr)
            f(*member);
}

// Seats of the item's set: class 11 one, benches of class 8 and type 25 two.
int32_t seat_count(const Item& it)
{
    // A set with two items of class 11 and one bench of type 25 gives 1 + 1 + 2 = 4.
    int32_t n = 0;
    for_each_member(it, [&n](const Item& m) {
        if (m.class_id() == seat_class)
            n += 1;
        else if (m.class_id() == bench_class && m.type_id() == bench_type)
            n += 2;
    });
    return n;
}

// Wider than seat_count(): a class 8 item of another type adds no seats there, but it blocks the
// table here while it is in use.
bool set_seat_in_use(const Item& it)
{
    bool used = false;
    for_each_member(it, [&used](const Item& m) {
        if ((m.class_id() == seat_class || m.class_id() == bench_class) && m.is_in_use())
            used = true;
    });
    return used;
}

bool has_user(const Item& it)
{
    return room_item_user(it) != 0;
}

// A table that still holds left-over tableware is used, not clear.
bool is_clear(const Item& it)
{
    // An item that is not a dining table has no tableware to hold and counts as clear.
    const auto* t = dynamic_cast<const ItemDiningTable*>(&it);
    return !t || t->is_clean();
}

// The room's items from the last to the first, until the visitor says stop.
template <class F> void scan_back(const Room& r, F f)
{
    for (int32_t n = r.item_count(); n >= 1; --n)
        if (Item* it = r.get_item(n))
            if (!f(*it))
                return;
}

// A fixed list without allocation. What comes after the Nth entry is dropped, so with 20 matching
// items and N = 15 the last 15 of the room's list can be drawn and the first 5 cannot.
template <int N> struct Candidates
{
    int32_t items[N];
    int32_t count = 0;
    bool full() const { return count >= N; }
    void add(int32_t n)
    {
        if (count < N)
            items[count++] = n;
    }
    // An empty list gives 0, which stands for "nothing found" in the callers. Both draws need an
    // index from 0 to count - 1, since nothing checks it afterwards.
    int32_t draw_range() const { return count ? items[misc.random_range(0, count - 1)] : 0; }
    int32_t draw() const { return count ? items[misc.random(count)] : 0; }
};

int32_t seat_total_of(const Room& r, int32_t table_type)
{
    int32_t n = 0;
    scan_back(r, [&](const Item& it) {
        if (it.type_id() == table_type)
            n += seat_count(it);
        return true;
    });
    return n;
}

int32_t count_of_type(const Room& r, int32_t type)
{
    int32_t n = 0;
    scan_back(r, [&](const Item& it) {
        n += it.type_id() == type ? 1 : 0;
        return true;
    });
    return n;
}

// Draws among the last 15 matching items at most; the scan ends as soon as the list is full.
int32_t random_of_class39(const Room& r)
{
    Candidates<15> c;
    scan_back(r, [&](const Item& it) {
        if (it.class_id() == class_39)
            c.add(it.number);
        return !c.full();
    });
    return c.draw_range();
}

// Dining rooms and restaurants: the smallest table that fits, clear ones first.
int32_t choose_sized_table(const Room& r, int32_t table_type, int32_t party)
{
    // The lists below have one entry for each table size from 1 to 4, and s - 1 is the index. A
    // party outside that range gets no table.
    if (party < 1 || party > 4)
        return 0;
    Candidates<15> clear[4];
    Candidates<15> used[4];
    scan_back(r, [&](const Item& it) {
        if (it.type_id() != table_type)
            return true;
        const int32_t s = seat_count(it);
        // Tables without seats, too small, with a user or with a taken seat are out. The range
        // test on s also guards the index s - 1.
        if (s < 1 || s > 4 || s < party || has_user(it) || set_seat_in_use(it))
            return true;
        (is_clear(it) ? clear : used)[s - 1].add(it.number);
        return !(clear[s - 1].full() && used[s - 1].full());
    });
    // Sizes are tried from small to large, but the clear tables go first as a whole. For a party
    // of 2, a clear table with 3 seats wins over a used one with 2, because clear[2] is reached
    // before used[1].
    for (const auto& b : clear)
        if (b.count)
            return b.draw();
    for (const auto& b : used)
        if (b.count)
            return b.draw();
    return 0;
}

// True when the occupied groups are exactly those of the definition's mask. An item without a
// definition counts as not fully occupied.
bool fully_occupied(const Item& it)
{
    const ItemDef* d = it.def();
    return d && it.occupied_groups == d->group_mask;
}

// Items of type 121 that are not fully occupied: with a slot whose item is
// gone (refill), or with some pickable left (stocked).
int32_t choose_stock_item(const Room& r, bool refill)
{
    Candidates<20> c;
    scan_back(r, [&](const Item& it) {
        if (it.type_id() != stock_type || fully_occupied(it))
            return true;
        // With a pickable_count of 6, an item with 2 gone suits both searches. One with 0 gone can
        // only be picked from, and one with 6 gone can only be refilled.
        const int32_t gone = it.itempick_count_free();
        if (refill ? gone > 0 : gone < it.pickable_count)
            c.add(it.number);
        return !c.full();
    });
    return c.draw();
}

// Up to four idle cooks of the class at the room's stations.
void collect_cooks(const Room& r, int32_t station_type, int32_t cook_class, Candidates<4>& c)
{
    // Cooks are found through the stations they use and not through a staff list, so a cook away
    // from a station is not seen here. Action kind 0 means idle.
    scan_back(r, [&](const Item& it) {
        if (it.type_id() != station_type)
            return true;
        const Unit* u = unit_array.get(room_item_user(it));
        if (u && u->class_id() == cook_class && u->action.kind == 0)
            c.add(u->unit_number);
        return !c.full();
    });
}

// Finds the cook who works for this guest. The guest's number is in the upper 16 bits of the
// action's target, as room_task_value() packs it; the lower half is ignored. The unit comes back
// writable, so that the caller can end its task.
Unit* cook_with_task(const Room& r, int32_t station_type, int32_t cook_class, int32_t guest)
{
    Unit* found = nullptr;
    scan_back(r, [&](const Item& it) {
        if (it.type_id() != station_type)
            return true;
        Unit* u = unit_array.get(room_item_user(it));
        if (u && u->class_id() == cook_class && u->action.kind == RoomStaffedKind::task_cook &&
            (static_cast<uint32_t>(u->action.target) >> 16) == static_cast<uint32_t>(guest))
            found = u;
        return found == nullptr;
    });
    return found;
}

// A running order is ended first when the queue allows it, and the action is started in either
// case.
void start_on(Unit& u, int32_t kind, int32_t value)
{
    if (u.order_queue && u.order_queue->can_interrupt(u))
        u.order_queue->end_current(u);
    u.start_action(kind, value, 0);
}

// Nothing is queued: when no cook is idle the draw gives 0, no unit is found, and the request is
// lost until the caller asks again.
bool request_cooks(const Room& r, int32_t station_type, int32_t cook_class, int32_t value)
{
    Candidates<4> c;
    collect_cooks(r, station_type, cook_class, c);
    Unit* u = unit_array.get(c.draw_range());
    if (!u)
        return false;
    start_on(*u, RoomStaffedKind::task_cook, value);
    return true;
}

// The fraction is cut off and not rounded: 33 times 0.8 is 26.4 and gives 26.
int32_t trunc_scaled(int32_t whole, float factor)
{
    return static_cast<int32_t>(static_cast<float>(whole) * factor);
}

} // namespace

// ---- shared

int32_t room_task_value(int32_t guest, int32_t second)
{
    // Guest 3 with second 5 gives 3 * 65536 + 5 = 196613. The guest's number has to fit into 16
    // bits, or the searches that shift the target back would not find it. The unsigned casts keep
    // the shift defined for numbers from 32768 up, whose packed value is negative.
    return static_cast<int32_t>((static_cast<uint32_t>(guest) << 16) |
                                (static_cast<uint32_t>(second) & 0xFFFFu));
}

// Gives the first live unit in the item's staff slots. Numbers of units that are gone are skipped,
// and the loop is held by both staff_count and the size of the array. An item that is not a grid
// item has no user.
int32_t room_item_user(const Item& item)
{
    const auto* g = dynamic_cast<const ItemGridBase*>(&item);
    if (!g)
        return 0;
    for (int32_t i = 0; i < g->staff_count && i < ItemGridBase::max_staff; ++i)
        if (unit_array.get(g->staff[i].unit))
            return g->staff[i].unit;
    return 0;
}

// Ends the current order, if the unit has a queue, and then the action. The task searches look at
// the action, so finishing it is what makes the unit free for a new task.
void end_room_task(Unit& u)
{
    if (u.order_queue)
        u.order_queue->end_current(u);
    u.finish_action(0);
}

// ---- the staff list

Unit* RoomStaffList::unit(int32_t i) const
{
    return i >= 0 && i < count ? unit_array.get(units[i]) : nullptr;
}

// 0 marks an empty slot and is not accepted as a member.
bool RoomStaffList::holds(int32_t u) const
{
    return u != 0 && std::find(units, units + count, u) != units + count;
}

// Hires one unit, puts it on a free cell of the room and enters it in the list. Gives the unit's
// number, or 0 when the list is full or another step fails. The method is const, yet it changes
// the count and the array, which belong to the room.
int32_t RoomStaffList::add(Room& room) const
{
    if (count >= limit)
        return 0;
    const UnitTypeRow* job = unit_res.unit_type ? unit_res.unit_type->row(job_row) : nullptr;
    if (!job)
        return 0;
    // Where both are allowed, one draw of two decides between the male and the female row;
    // female_only skips the draw.
    const bool male = !female_only && misc.random(2) == 1;
    const int32_t row = male ? job->first_male : job->first_female;
    D3DVECTOR at{};
    // The free position, the firm, the floor and the row are tested before hire_staff(), so a full
    // room does not hire a unit it cannot place.
    if (!room.random_free_position(at, 0))
        return 0;
    Firm* firm = firm_of(room);
    Floor* f = room.floor_of();
    if (!firm || !f || row == 0)
        return 0;
    const Staff* record = staff_list.get(firm->hire_staff(row));
    Unit* u = record ? unit_array.get(record->unit) : nullptr;
    if (!u)
        return 0;
    u->set_floor(f->world_sector);
    u->set_position(at.x, at.y, f->position.z);
    u->set_direction(0.0f);
    u->set_floor_index(f->number);
    u->start_idle(0, -1);
    u->set_work_item(room.number);
    // The number goes into the list before the closing hook runs, because hide() walks the list.
    // Under a closed firm the new unit is hidden at once, and hide() passes over those already
    // hidden.
    units[count++] = u->unit_number;
    if (!firm->is_open())
        room.on_firm_closed();
    OpinionList::on_staff_added(room.layout, count);
    return u->unit_number;
}

// Does not ask whether the unit is idle or the last one left; can_remove() answers that for
// callers who care. dismiss_all() relies on this to empty the list.
void RoomStaffList::remove_last(Room& room) const
{
    if (count < 1)
        return;
    dismiss_unit(room, units[count - 1]);
    units[--count] = 0;
}

// The later numbers move down one slot, so the list stays without gaps: removing 9 from 7, 9, 12
// leaves 7, 12, 0. A number that is not in the list is not dismissed.
void RoomStaffList::remove_member(Room& room, int32_t u) const
{
    int32_t* end = units + count;
    int32_t* at = std::find(units, end, u);
    if (u == 0 || at == end)
        return;
    dismiss_unit(room, u);
    std::copy(at + 1, end, at);
    units[--count] = 0;
}

void RoomStaffList::dismiss_all(Room& room) const
{
    while (count > 0)
        remove_last(room);
}

// One unit has to remain, so a list of one or none gives false. It tests the last unit because
// remove_last() takes that one.
bool RoomStaffList::can_remove() const
{
    if (count <= 1)
        return false;
    Unit* u = unit(count - 1);
    return u && u->is_idle_slot();
}

bool RoomStaffList::can_remove_member(int32_t u) const
{
    if (count <= 1 || !holds(u))
        return false;
    Unit* member = unit_array.get(u);
    return member && member->is_idle_slot();
}

// Rebuilds the list after a move. The numbers are copied aside and the count starts again at 0;
// units that are gone or find no free cell are not entered again, and the others close up in their
// old order.
void RoomStaffList::place(Room& room) const
{
    int32_t copy[6] = {};
    const int32_t n = std::min<int32_t>(count, 6);
    std::copy(units, units + n, copy);
    count = 0;
    Floor* f = room.floor_of();
    for (int32_t i = 0; i < n; ++i) {
        Unit* u = unit_array.get(copy[i]);
        if (!u)
            continue;
        // The mark belongs to the hidden unit's old position, so it is taken off before the unit
        // moves and set again afterwards.
        if (u->hidden)
            u->unmark_footprint();
        // A unit that already stands on a cell of the room keeps its position. The rest are moved,
        // or dismissed when the room has no free cell.
        if (!room.holds_cell(u->cell_x, u->cell_y)) {
            D3DVECTOR at{};
            if (!room.random_free_position2(at)) {
                dismiss_unit(room, u->unit_number);
                continue;
            }
            u->set_position(at.x, at.y, u->position.z);
            // Visible units have their footprint moved on the floor here; a hidden one gets its
            // mark back through mark_footprint() below.
            if (!u->hidden && f) {
                int32_t gx = 0, gy = 0;
                f->world_to_grid(at.x, at.y, gx, gy);
                f->move_unit_footprint(u->unit_number, gx, gy);
            }
        }
        if (u->hidden)
            u->mark_footprint();
        u->route.reset();
        u->walking = 0;
        u->start_idle(0, -1);
        units[count++] = u->unit_number;
    }
    // Slots behind the last kept unit are cleared, so that no old number stays in the array.
    for (int32_t i = count; i < limit; ++i)
        units[i] = 0;
}

// Units already hidden are skipped, so a second call does not mark a footprint twice. show() takes
// the same steps back.
void RoomStaffList::hide() const
{
    for (int32_t i = 0; i < count; ++i) {
        Unit* u = unit(i);
        if (!u || u->hidden)
            continue;
        u->set_hidden(true);
        u->leave_floor_cells();
        u->mark_footprint();
    }
}

void RoomStaffList::show(Room& room) const
{
    for (int32_t i = 0; i < count; ++i) {
        Unit* u = unit(i);
        if (!u || !u->hidden)
            continue;
        // The mark is removed before the position changes, and join_floor_cells() comes after it,
        // so that the unit joins the floor at its new cell.
        u->unmark_footprint();
        u->set_hidden(false);
        // A room with no free cell left keeps the unit on its own cell.
        D3DVECTOR at{};
        for (int32_t k = 0; k < opening_searches; ++k)
            if (room.random_free_position(at, 0)) {
                u->set_position(at.x, at.y, u->position.z);
                break;
            }
        u->join_floor_cells();
        u->route.reset();
        u->walking = 0;
        u->start_idle(0, -1);
    }
}

void RoomStaffList::refresh() const
{
    for (int32_t i = 0; i < count; ++i)
        if (Unit* u = unit(i)) {
            u->set_need(0, 0);
            u->set_need(1, 0);
            u->clear_held(0);
            u->clear_held(1);
        }
}

// Compares the upper half of the target, so it fits tasks packed with room_task_value(); the
// second value plays no part. Gives the first match in list order.
Unit* RoomStaffList::task_of_guest(int32_t kind, int32_t guest) const
{
    for (int32_t i = 0; i < count; ++i)
        if (Unit* u = unit(i))
            if (u->action.kind == kind &&
                (static_cast<uint32_t>(u->action.target) >> 16) == static_cast<uint32_t>(guest))
                return u;
    return nullptr;
}

// Compares the whole target, for tasks whose value is a plain number such as an item.
Unit* RoomStaffList::task_with_value(int32_t kind, int32_t value) const
{
    for (int32_t i = 0; i < count; ++i)
        if (Unit* u = unit(i))
            if (u->action.kind == kind && u->action.target == value)
                return u;
    return nullptr;
}

// Draws one of the idle units and starts the task on it. False means that nobody was idle; the
// task is not kept for later.
bool RoomStaffList::start_task(int32_t kind, int32_t value) const
{
    Candidates<6> free;
    for (int32_t i = 0; i < count; ++i)
        if (Unit* u = unit(i); u && u->action.kind == 0)
            free.add(u->unit_number);
    Unit* u = unit_array.get(free.draw_range());
    if (!u)
        return false;
    start_on(*u, kind, value);
    return true;
}

// ---- the bar and the dining room

RoomStaffedKind::RoomStaffedKind(int32_t table_type, bool female_only)
    : table_type_(table_type), female_only_(female_only)
{}

// After release() the list is already empty and this does nothing; otherwise it keeps the units
// from staying employed after the room is gone.
RoomStaffedKind::~RoomStaffedKind()
{
    dismiss_all_staff();
}

// Made new for each call. It works on the room's own count and array, so changes through it land
// in the room.
RoomStaffList RoomStaffedKind::list()
{
    return {staff_count, staff, max_staff, staff_job_row, female_only_};
}

void RoomStaffedKind::reset()
{
    Room::reset();
    set_service_level(5);
}

// The staff goes first, since dismissing reaches the firm through the room's floor and
// release_base() then takes the room apart.
void RoomStaffedKind::release()
{
    dismiss_all_staff();
    release_base();
}

// A new room starts with one unit if add_staff() succeeds; a failure is not reported.
void RoomStaffedKind::on_created()
{
    add_staff();
}

void RoomStaffedKind::after_move()
{
    place_staff();
}

void RoomStaffedKind::on_firm_closed()
{
    list().hide();
    Room::on_firm_closed();
}

void RoomStaffedKind::on_firm_opened()
{
    list().show(*this);
    Room::on_firm_opened();
}

void RoomStaffedKind::refresh_contents()
{
    list().refresh();
    Room::refresh_contents();
}

int32_t RoomStaffedKind::add_staff()
{
    return list().add(*this);
}

void RoomStaffedKind::remove_staff()
{
    list().remove_last(*this);
}

void RoomStaffedKind::remove_staff_member(int32_t unit)
{
    list().remove_member(*this, unit);
}

void RoomStaffedKind::dismiss_all_staff()
{
    list().dismiss_all(*this);
}

bool RoomStaffedKind::can_remove_staff()
{
    return list().can_remove();
}

bool RoomStaffedKind::can_remove_staff_member(int32_t unit)
{
    return list().can_remove_member(unit);
}

void RoomStaffedKind::place_staff()
{
    list().place(*this);
}

// Values outside 1 to 10 are pulled to the nearer end, so 0 becomes 1 and 15 becomes 10. The
// opinions are told the clamped value.
void RoomStaffedKind::set_service_level(int32_t level)
{
    service_level = std::clamp(level, 1, 10);
    OpinionList::on_service_level(layout, type_code, service_level);
}

int32_t RoomStaffedKind::seat_total() const
{
    return seat_total_of(*this, table_type_);
}

int32_t RoomStaffedKind::count_tables() const
{
    return count_of_type(*this, table_type_);
}

int32_t RoomStaffedKind::random_item_of_class39() const
{
    return random_of_class39(*this);
}

// An item that already has a unit on its way gets no second one. If nobody is idle nothing is
// noted, so the item has to be reported again.
void RoomStaffedKind::summon_staff_to_item(int32_t item)
{
    if (!has_item_task(item))
        list().start_task(task_clear_item, item);
}

bool RoomStaffedKind::has_item_task(int32_t item)
{
    return list().task_with_value(task_clear_item, item) != nullptr;
}

void RoomStaffedKind::cancel_item_task(int32_t item)
{
    if (Unit* u = list().task_with_value(task_clear_item, item))
        end_room_task(*u);
}

int RoomStaffedKind::save(File& file)
{
    if (!Room::save(file))
        return 0;
    RoomStaffRecord r{};
    r.staff_count = staff_count;
    std::copy(std::begin(staff), std::end(staff), r.staff);
    r.service_level = service_level;
    return file.write(&r, sizeof r) ? 1 : 0;
}

// The record is checked before a field is taken over, so a bad one leaves the staff and the
// service level as they were, though the base part is loaded by then. The count must fit the
// array, because the list loops rely on it.
int RoomStaffedKind::load(File& file)
{
    if (!Room::load(file))
        return 0;
    RoomStaffRecord r{};
    if (!room_work::read_block(file, &r, sizeof r))
        return 0;
    if (r.staff_count < 0 || r.staff_count > max_staff || r.service_level < 1 ||
        r.service_level > 10)
        return 0;
    staff_count = r.staff_count;
    std::copy(std::begin(r.staff), std::end(r.staff), staff);
    service_level = r.service_level;
    return 1;
}

// ---- the bar

int32_t RoomKind4::service_cost(int32_t markup) const
{
    // Two steps cut off fractions. Level 5 with a markup of 15 gives 30 * 115 / 100 = 34, and 34 *
    // 0.8 = 27.2 gives 27.
    return trunc_scaled(service_level * 6 * (100 + markup) / 100, 0.8f);
}

int32_t RoomKind4::guest_charge(int32_t markup) const
{
    return trunc_scaled(layout_price_of(*this) * 15 * (100 + markup) / 100, 0.8f);
}

// A table with just enough seats is preferred; failing that, one of the larger tables is drawn
// whatever its size. For a party of 2 a table with 2 seats beats those with 3 and 4, and without
// it either of these may come. Left-over tableware is not looked at, unlike in
// choose_sized_table().
int32_t RoomKind4::choose_table(int32_t party) const
{
    Candidates<15> exact;
    Candidates<15> fitting;
    scan_back(*this, [&](const Item& it) {
        if (it.type_id() != table_type || has_user(it) || set_seat_in_use(it))
            return true;
        const int32_t s = seat_count(it);
        if (s < party)
            return true;
        if (s == party) {
            if (exact.full())
                return true;
            exact.add(it.number);
        }
        fitting.add(it.number);
        return !(exact.full() && fitting.full());
    });
    return exact.count ? exact.draw_range() : fitting.draw_range();
}

// Places at the counter are for single guests; a larger party gets 0.
int32_t RoomKind4::choose_counter_item(int32_t party) const
{
    if (party != 1)
        return 0;
    Candidates<15> c;
    scan_back(*this, [&](const Item& it) {
        if (it.class_id() == counter_class && it.set_free_class2_count() > 0)
            c.add(it.number);
        return !c.full();
    });
    return c.draw_range();
}

int32_t RoomKind4::choose_refill_item() const
{
    return choose_stock_item(*this, true);
}

int32_t RoomKind4::choose_stocked_item() const
{
    return choose_stock_item(*this, false);
}

namespace {

// The first class-1 member of the set of the guest's hand-2 item, when that
// item is of class 2 (a counter seat); none otherwise.
ItemClass1* counter_of(const Item& held)
{
    ItemClass1* found = nullptr;
    for_each_member(held, [&found](Item& m) {
        if (!found && m.class_id() == counter_class)
            found = dynamic_cast<ItemClass1*>(&m);
    });
    return found;
}

Item* hand2_item(const Unit& guest)
{
    return item_array.get(UnitHand::item_of(guest, 2));
}

} // namespace

// The guest's hand-2 item decides the way of service. From a counter seat the guest is entered in
// the list of the counter in the same set, and no staff task is started. From another item an idle
// unit of the staff gets the task. A guest without such an item is not served.
void RoomKind4::request_service(int32_t guest, int32_t second)
{
    if (is_serving(guest))
        return;
    const Unit* g = unit_array.get(guest);
    if (!g || g->class_id() != guest_class)
        return;
    const Item* held = hand2_item(*g);
    if (!held)
        return;
    if (held->class_id() == counter_seat_class) {
        if (ItemClass1* c = counter_of(*held); c && !c->has_member(guest))
            c->add_listed_unit(guest);
        return;
    }
    list().start_task(task_serve_bar, room_task_value(guest, second));
}

// Follows the same split as request_service(): the counter's list for a guest on a counter seat,
// the tasks of the staff for the others.
bool RoomKind4::is_serving(int32_t guest)
{
    const Unit* g = unit_array.get(guest);
    const Item* held = g ? hand2_item(*g) : nullptr;
    if (!held)
        return false;
    if (held->class_id() == counter_seat_class) {
        const ItemClass1* c = counter_of(*held);
        return c && c->has_member(guest);
    }
    return list().task_of_guest(task_serve_bar, guest) != nullptr;
}

// Ends a staff task only. A guest on a counter seat has none, and the entry in the counter's list
// is left alone here.
void RoomKind4::cancel_service_for(int32_t guest)
{
    const Unit* g = unit_array.get(guest);
    const Item* held = g ? hand2_item(*g) : nullptr;
    if (!held || held->class_id() == counter_seat_class || !is_serving(guest))
        return;
    if (Unit* u = list().task_of_guest(task_serve_bar, guest))
        end_room_task(*u);
}

// ---- the dining room

int32_t RoomKind3::service_cost(int32_t markup) const
{
    return trunc_scaled(service_level * 4 * (100 + markup) / 100, 0.7f);
}

int32_t RoomKind3::guest_charge(int32_t markup) const
{
    // A price of 7 with a markup of 20 gives 77 * 120 / 100 = 92, and 92 * 0.7 = 64.4 gives 64.
    // Without a layout the price and the charge are 0.
    return trunc_scaled(layout_price_of(*this) * 11 * (100 + markup) / 100, 0.7f);
}

int32_t RoomKind3::count_cook_stations() const
{
    return count_of_type(*this, station_type);
}

int32_t RoomKind3::choose_table(int32_t party) const
{
    return choose_sized_table(*this, table_type, party);
}

// Gives 1 when a unit has started, and 0 both when the guest is already being served and when
// nobody is idle.
int32_t RoomKind3::request_service(int32_t guest, int32_t second)
{
    if (is_serving(guest))
        return 0;
    return list().start_task(task_serve, room_task_value(guest, second)) ? 1 : 0;
}

bool RoomKind3::is_serving(int32_t guest)
{
    return list().task_of_guest(task_serve, guest) != nullptr;
}

void RoomKind3::cancel_serving(int32_t guest)
{
    if (Unit* u = list().task_of_guest(task_serve, guest))
        end_room_task(*u);
}

void RoomKind3::request_cooking(int32_t guest, int32_t second)
{
    if (!is_served(guest))
        request_cooks(*this, station_type, cook_class, room_task_value(guest, second));
}

// Cooking and serving count alike, so request_cooking() does not start a second meal while the
// first is being brought.
bool RoomKind3::is_served(int32_t guest)
{
    return cook_with_task(*this, station_type, cook_class, guest) != nullptr || is_serving(guest);
}

// The guest may have a cook, a serving unit or both at work, so both are ended.
void RoomKind3::cancel_service_for(int32_t guest)
{
    if (Unit* cook = cook_with_task(*this, station_type, cook_class, guest))
        end_room_task(*cook);
    cancel_serving(guest);
}

// ---- the restaurant's staff

RoomStaffList RoomKind2::list_a()
{
    // The room has two separate lists with their own arrays, limits and job rows. A unit belongs
    // to the list that hired it, and tasks are started and searched in the same list.
    return {staff_count_a, staff_a, max_staff_a, job_row_a, false};
}

RoomStaffList RoomKind2::list_b()
{
    return {staff_count_b, staff_b, max_staff_b, job_row_b, false};
}

void RoomKind2::on_created()
{
    add_staff_a();
    add_staff_b();
}

void RoomKind2::after_move()
{
    place_staff();
}

void RoomKind2::on_firm_closed()
{
    list_b().hide();
    list_a().hide();
    Room::on_firm_closed();
}

void RoomKind2::on_firm_opened()
{
    list_b().show(*this);
    list_a().show(*this);
    Room::on_firm_opened();
}

void RoomKind2::refresh_contents()
{
    list_b().refresh();
    list_a().refresh();
    Room::refresh_contents();
}

int32_t RoomKind2::add_staff_a()
{
    return list_a().add(*this);
}

// add() has already reported the new count to the opinions; staff of this list is reported a
// second time through a call of its own.
int32_t RoomKind2::add_staff_b()
{
    const int32_t added = list_b().add(*this);
    if (added)
        OpinionList::on_staff_added_b(layout, staff_count_b);
    return added;
}

void RoomKind2::remove_staff_a()
{
    list_a().remove_last(*this);
}

void RoomKind2::remove_staff_b()
{
    list_b().remove_last(*this);
}

void RoomKind2::remove_staff_member_a(int32_t unit)
{
    list_a().remove_member(*this, unit);
}

void RoomKind2::remove_staff_member_b(int32_t unit)
{
    list_b().remove_member(*this, unit);
}

void RoomKind2::dismiss_all_staff()
{
    list_a().dismiss_all(*this);
    list_b().dismiss_all(*this);
}

bool RoomKind2::can_remove_staff_a()
{
    return list_a().can_remove();
}

bool RoomKind2::can_remove_staff_b()
{
    return list_b().can_remove();
}

bool RoomKind2::can_remove_staff_member_a(int32_t unit)
{
    return list_a().can_remove_member(unit);
}

bool RoomKind2::can_remove_staff_member_b(int32_t unit)
{
    return list_b().can_remove_member(unit);
}

void RoomKind2::place_staff()
{
    list_a().place(*this);
    list_b().place(*this);
}

int32_t RoomKind2::service_cost(int32_t markup) const
{
    // Unlike the other two kinds there is no reducing factor: level 5 with a markup of 15 gives
    // 34.
    return service_level * 6 * (100 + markup) / 100;
}

int32_t RoomKind2::guest_charge(int32_t markup) const
{
    return layout_price_of(*this) * 15 * (100 + markup) / 100;
}

int32_t RoomKind2::seat_total() const
{
    return seat_total_of(*this, table_type);
}

int32_t RoomKind2::count_tables() const
{
    return count_of_type(*this, table_type);
}

int32_t RoomKind2::count_cook_stations() const
{
    return count_of_type(*this, station_type);
}

int32_t RoomKind2::choose_table(int32_t party) const
{
    return choose_sized_table(*this, table_type, party);
}

int32_t RoomKind2::random_item_of_class39() const
{
    return random_of_class39(*this);
}

// Tasks 1 and 2 of list a carry the plain guest number as their target, so they are found by
// comparing the whole value.
void RoomKind2::request_task1(int32_t guest)
{
    if (!has_task1_for(guest))
        list_a().start_task(1, guest);
}

void RoomKind2::request_task2(int32_t guest)
{
    if (!has_task2_for(guest))
        list_a().start_task(2, guest);
}

bool RoomKind2::has_task1_for(int32_t guest)
{
    return list_a().task_with_value(1, guest) != nullptr;
}

bool RoomKind2::has_task2_for(int32_t guest)
{
    return list_a().task_with_value(2, guest) != nullptr;
}

void RoomKind2::cancel_task1_for(int32_t guest)
{
    if (Unit* u = list_a().task_with_value(1, guest))
        end_room_task(*u);
}

void RoomKind2::cancel_task2_for(int32_t guest)
{
    if (Unit* u = list_a().task_with_value(2, guest))
        end_room_task(*u);
}

// Task 1 of list b packs the guest with a second value, so it has to be searched by guest. For
// guest 3 with second 5 the target is 196613 here, but 3 for task 1 in list a.
int32_t RoomKind2::request_task1_for_unit(int32_t guest, int32_t second)
{
    if (has_unit_task1(guest))
        return 0;
    return list_b().start_task(1, room_task_value(guest, second)) ? 1 : 0;
}

bool RoomKind2::has_unit_task1(int32_t guest)
{
    return list_b().task_of_guest(1, guest) != nullptr;
}

void RoomKind2::cancel_unit_task1(int32_t guest)
{
    if (Unit* u = list_b().task_of_guest(1, guest))
        end_room_task(*u);
}

// The value is compared as a whole, so has_task4() and cancel_task4() need exactly the one given
// here.
void RoomKind2::request_task4(int32_t value)
{
    if (!has_task4(value))
        list_b().start_task(4, value);
}

bool RoomKind2::has_task4(int32_t value)
{
    return list_b().task_with_value(4, value) != nullptr;
}

void RoomKind2::cancel_task4(int32_t value)
{
    if (Unit* u = list_b().task_with_value(4, value))
        end_room_task(*u);
}

void RoomKind2::summon_staff_to_item(int32_t item)
{
    if (!has_item_task(item))
        list_b().start_task(RoomStaffedKind::task_clear_item, item);
}

bool RoomKind2::has_item_task(int32_t item)
{
    return list_b().task_with_value(RoomStaffedKind::task_clear_item, item) != nullptr;
}

void RoomKind2::cancel_item_task(int32_t item)
{
    if (Unit* u = list_b().task_with_value(RoomStaffedKind::task_clear_item, item))
        end_room_task(*u);
}

void RoomKind2::request_cooking(int32_t guest, int32_t second)
{
    if (!is_cooking_for(guest))
        request_cooks(*this, station_type, cook_class, room_task_value(guest, second));
}

// Also true while a unit of list b has task 1 for the guest, so no cook starts again during that
// step.
bool RoomKind2::is_cooking_for(int32_t guest)
{
    return cook_with_task(*this, station_type, cook_class, guest) != nullptr ||
           has_unit_task1(guest);
}

// Ends the cook's task and task 1 in list b; either of them may be missing.
void RoomKind2::cancel_cooking_for(int32_t guest)
{
    if (Unit* cook = cook_with_task(*this, station_type, cook_class, guest))
        end_room_task(*cook);
    cancel_unit_task1(guest);
}

// ---- the stocked items of kind 8

int32_t RoomKind8::choose_refill_item() const
{
    return choose_stock_item(*this, true);
}

int32_t RoomKind8::choose_stocked_item() const
{
    return choose_stock_item(*this, false);
}
