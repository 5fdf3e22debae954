/*
 * Moves units between two neighbouring floors through two first-in, first-out queues per stair.
 * Callers ask for a free interaction point, test that a unit stands on it, then queue the unit.
 * StairList::step_all drives the frame: Stair::step looks up both floors and step_queue tries to
 * move the head of each queue. At most one unit per queue crosses in a step, and a head that
 * cannot move holds back those behind it.
 */
#include "floors/Stair.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"

#include "firms/FirmList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "ilib/File.h"

#include <algorithm>
#include <cstring>

StairList stair_list;

namespace {

// Refuses a full queue or a negative count, leaving both untouched. Duplicates are not checked, so
// a unit added twice is queued twice.
bool add_to(int32_t* users, int32_t& count, int32_t unit)
{
    if (count < 0 || count >= StairRecord::queue_size)
        return false;
    users[count++] = unit;
    return true;
}

// Drops the first match only and keeps the order of the rest, zeroing the freed last slot: 7, 8, 9
// without 8 becomes 7, 9, 0 with a count of 2. An unknown unit changes nothing.
void remove_from(int32_t* users, int32_t& count, int32_t unit)
{
    const int32_t n = std::clamp(count, 0, StairRecord::queue_size);
    for (int32_t i = 0; i < n; ++i) {
        if (users[i] != unit)
            continue;
        std::memmove(&users[i], &users[i + 1], static_cast<size_t>(n - i - 1) * 4);
        users[n - 1] = 0;
        count = n - 1;
        return;
    }
}

// The low corner cell of interaction point n.
bool point_corner(const Item& it, int32_t n, int32_t& x, int32_t& y)
{
    int32_t x2 = 0, y2 = 0;
    return it.interact_rect(n, it.floor, x, y, x2, y2) != 0;
}

// The unit must be on the exact low corner cell of point a or b; another cell of the same point
// does not count.
bool unit_at(const Item* it, int32_t unit, int32_t a, int32_t b)
{
    const Unit* u = unit_array.get_as<Unit>(unit);
    if (!u || !it)
        return false;
    for (int32_t n : {a, b}) {
        int32_t x = 0, y = 0;
        if (point_corner(*it, n, x, y) && u->cell_x == x && u->cell_y == y)
            return true;
    }
    return false;
}

int32_t free_point(const Item* it, int32_t a, int32_t b)
{
    if (!it)
        return 0;
    for (int32_t n : {a, b})
        if (it->interact_free(n) && it->interact_target(n))
            return n;
    return 0;
}

} // namespace

StairList::StairList() : list_(16, 0, PtrArray::kind_of<Stair>()) {}

int32_t StairList::add_new()
{
    const int32_t n = list_.add_new();
    if (Stair* s = get(n))
        s->init();
    return n;
}

void StairList::step_all()
{
    for (int32_t n = list_.count(); n >= 1; --n)
        if (Stair* s = get(n))
            s->step();
}

Stair* StairList::find_by_floor(int32_t floor) const
{
    // Searched from the end, so the highest-numbered stair wins if several share a lower floor.
    for (int32_t n = list_.count(); n >= 1; --n)
        if (Stair* s = get(n); s && s->floor == floor)
            return s;
    return nullptr;
}

bool Stair::add_up_user(int32_t unit)
{
    return add_to(up_users, up_count, unit);
}

bool Stair::add_down_user(int32_t unit)
{
    return add_to(down_users, down_count, unit);
}

void Stair::remove_up_user(int32_t unit)
{
    remove_from(up_users, up_count, unit);
}

void Stair::remove_down_user(int32_t unit)
{
    remove_from(down_users, down_count, unit);
}

int32_t Stair::free_entry() const
{
    return free_point(item_array.get(lower_item), 1, 5);
}

int32_t Stair::free_exit() const
{
    return free_point(item_array.get(upper_item), 3, 7);
}

bool Stair::has_unit_at_entry(int32_t unit) const
{
    return unit_at(item_array.get(lower_item), unit, 1, 5);
}

bool Stair::has_unit_at_exit(int32_t unit) const
{
    return unit_at(item_array.get(upper_item), unit, 3, 7);
}

bool Stair::step_queue(int32_t* users, int32_t& count, const Item* item, int32_t first_point,
                       Floor* to)
{
    if (count <= 0 || !item || !to)
        return false;
    // Copied out because remove_from later shifts the array under users[0].
    const int32_t unit = users[0];
    Unit* u = unit_array.get_as<Unit>(unit);
    if (!u)
        return false;
    int32_t entry = 0;
    for (int32_t n : {first_point, first_point + 4}) {
        int32_t x = 0, y = 0;
        if (point_corner(*item, n, x, y) && u->cell_x == x && u->cell_y == y) {
            entry = n;
            break;
        }
    }
    if (!entry)
        return false;
    // Each entry point is paired with the next number as its arrival: 1 with 2, 5 with 6, 3 with
    // 4, 7 with 8.
    const int32_t arrival = entry + 1;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // All refusals come before the first change, so a blocked unit stays at the head and is tried
    // again next step.
    if (!item->interact_rect(arrival, to->number, x1, y1, x2, y2) ||
        !to->rect_is_free(x1, y1, x2, y2))
        return false;
    float wx = 0.0f, wy = 0.0f;
    // The corners are inclusive, hence the + 1: cells 10 to 11 give 11.0, their shared edge, and
    // cell 10 alone gives 10.5.
    to->grid_point_to_world((x1 + x2 + 1) / 2.0f, (y1 + y2 + 1) / 2.0f, wx, wy);
    u->set_position(wx, wy, to->position.z);
    u->set_floor_index(to->number);
    remove_from(users, count, unit);
    if (to->shown) {
        u->set_floor(to->world_sector);
        u->set_position(wx, wy, to->position.z);
    }
    if (u->order_queue)
        u->order_queue->add(u, ORDER_LEAVE_STAIR, 1, 0, item->number, arrival, 0, 0, 0, 0);
    return true;
}

void Stair::step()
{
    Floor* lower = floor_list.get(floor);
    const Firm* firm = lower ? firm_list.get(lower->firm) : nullptr;
    // Stays null when the lower floor or its firm is missing; step_queue then leaves the queue
    // waiting.
    Floor* upper = firm && lower ? firm->get_floor(lower->level + 1) : nullptr;
    if (up_count > 0)
        step_queue(up_users, up_count, item_array.get(lower_item), 1, upper);
    if (down_count > 0)
        step_queue(down_users, down_count, item_array.get(lower_item), 3, lower);
}

int Stair::save(File& file) const
{
    return file.write(static_cast<const StairRecord*>(this), sizeof(StairRecord)) ? 1 : 0;
}

int Stair::load(File& file)
{
    // Read into a local first, since the counts index arrays of 20 and must be checked before they
    // replace the live ones; 20 itself is a full queue.
    StairRecord r{};
    if (!file.read(&r, sizeof r))
        return 0;
    if (r.up_count < 0 || r.up_count > queue_size || r.down_count < 0 || r.down_count > queue_size)
        return 0;
    static_cast<StairRecord&>(*this) = r;
    return 1;
}
