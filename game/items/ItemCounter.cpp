// The serving counter (class 1) with its waiting list, and its seats (class 2).
#include "floors/Floor.h"
#include "ilib/Angle8.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "units/Unit.h"

#include <cstring>

namespace {

// Keeps a counter's short waiting list and its seats' taken state, and works out which seat slot
// or counter place belongs to a unit. A unit is located by comparing its cell with the first cell
// of each position, and only while its second hand is busy. The Item methods at the end start from
// one member of a set and walk the whole set to count, choose or clear seats. The list is kept
// packed, in arrival order, and saving and loading rely on that layout.
constexpr int32_t waiting_entry_size = 5;
constexpr int32_t max_free_seats = 10; // a choice among seats collects the first this many
constexpr int32_t seat_type_id = 2;    // the set members that carry the served items

// A unit that waits for something in its second hand; null otherwise.
const Unit* serving_unit(int32_t n)
{
    const Unit* u = unit_array.get_as<Unit>(n);
    return u && u->hand2_busy() ? u : nullptr;
}

// The first cell of position n on the item's floor.
bool first_cell(const Item& item, int32_t n, int32_t& x, int32_t& y)
{
    // Without a floor or with n out of range, x and y stay untouched, so callers must test the
    // result before using them.
    if (!item.floor_of() || n < 1 || n > item.interact_count()) {
        return false;
    }
    int32_t x2 = 0;
    int32_t y2 = 0;
    item.interact_rect(n, item.floor, x, y, x2, y2);
    return true;
}

// The first position of the group whose first cell is the unit's cell.
int32_t position_at_unit(const Item& item, int32_t unit, int32_t group)
{
    const Unit* u = serving_unit(unit);
    if (!u) {
        return 0;
    }
    for (int32_t n = 1; n <= item.interact_count(); ++n) {
        int32_t x = 0;
        int32_t y = 0;
        if (item.interaction_group(n) == group && first_cell(item, n, x, y) && x == u->cell_x &&
            y == u->cell_y) {
            return n;
        }
    }
    return 0;
}

// The seat slot (1..4) of a member for the unit: positions 5..8 of the seat group.
int32_t seat_slot_at(const Item& item, int32_t unit)
{
    const int32_t n = position_at_unit(item, unit, ItemClass1::seat_group);
    // Relies on the seat group occupying positions 5 to 8: position 6 gives slot 2, and no match
    // stays 0.
    return n ? n - 4 : 0;
}

// The members of the item's set that exist, in set order; none without a set.
template <class F> void for_each_member(const Item& item, F f)
{
    const ItemSet* set = item_set_array.get(item.item_set);
    if (!set) {
        return;
    }
    for (int32_t n : set->items) {
        if (Item* m = item_array.get(n)) {
            // The callback returns false to end the walk early; numbers that no longer resolve to
            // an item are passed over.
            if (!f(*m)) {
                return;
            }
        }
    }
}

// A seat of item class 2; null for any other item.
const ItemClass2* seat_of(const Item& m)
{
    // The class id is compared first, then the cast confirms the real type, so callers only need a
    // null test.
    return m.class_id() == 2 ? dynamic_cast<const ItemClass2*>(&m) : nullptr;
}

} // namespace

void ItemClass1::init(int32_t def)
{
    Item::init(def);
}

void ItemClass1::deinit()
{
    Item::deinit();
}

void ItemClass1::refresh_children()
{
    // The list is emptied before the base refresh, so nothing that runs there can find old
    // entries.
    for (Waiting& w : waiting) {
        w = {};
    }
    waiting_count = 0;
    prepared_item = 0;
    ItemGridBase::refresh_children();
}

void ItemClass1::add_staff()
{
    if (!floor_of()) {
        return;
    }
    const int32_t n = free_staff_place(staff_type);
    if (n == 0) {
        return;
    }
    // When nobody is hired the lookup gives null and the link to this counter is skipped.
    if (Unit* u = unit_array.get_as<Unit>(hire_staff_at(n, staff_class))) {
        u->work_item = number;
    }
}

void ItemClass1::script_command(uint8_t, const uint8_t*)
{
    // While prepared_item is 0 this is the same call that clear_seat_pickable uses to empty a
    // slot.
    itempick_set(4, prepared_item);
}

bool ItemClass1::add_listed_unit(int32_t unit)
{
    if (waiting_count >= max_waiting) {
        return false;
    }
    // New units join at the end as unserved. Duplicates are not checked: a unit added twice takes
    // two of the three places, and marking or removing it affects the first entry only.
    waiting[waiting_count++] = {unit, 0};
    return true;
}

bool ItemClass1::remove_listed_unit(int32_t unit)
{
    for (int32_t i = 0; i < waiting_count; ++i) {
        if (waiting[i].unit != unit) {
            continue;
        }
        // Later entries move down one to keep arrival order: removing B from A, B, C leaves A, C
        // with a count of 2 and the third entry zeroed.
        for (int32_t j = i + 1; j < waiting_count; ++j) {
            waiting[j - 1] = waiting[j];
        }
        waiting[--waiting_count] = {};
        return true;
    }
    return false;
}

bool ItemClass1::has_member(int32_t unit) const
{
    for (int32_t i = 0; i < waiting_count; ++i) {
        if (waiting[i].unit == unit) {
            return true;
        }
    }
    return false;
}

int32_t ItemClass1::first_unmarked_unit() const
{
    for (int32_t i = 0; i < waiting_count; ++i) {
        // The longest waiting unserved unit comes first; 0 means the list is empty or everyone on
        // it is served.
        if (!waiting[i].served) {
            return waiting[i].unit;
        }
    }
    return 0;
}

bool ItemClass1::mark_listed_unit(int32_t unit)
{
    for (int32_t i = 0; i < waiting_count; ++i) {
        if (waiting[i].unit == unit) {
            // A served unit stays listed and still counts towards the limit until
            // remove_listed_unit takes it out.
            waiting[i].served = 1;
            return true;
        }
    }
    return false;
}

int32_t ItemClass1::interaction_at_unit(int32_t unit, int32_t group) const
{
    return position_at_unit(*this, unit, group);
}

int32_t ItemClass1::seat_slot_of_unit(int32_t unit) const
{
    return seat_slot_at(*this, unit);
}

int32_t ItemClass1::counter_place_of_unit(int32_t unit, int32_t group, int32_t& x, int32_t& y) const
{
    const Unit* u = serving_unit(unit);
    if (!u) {
        return 0;
    }
    const Floor* f = floor_of();
    Angle8 rel;
    // The counter's angle is taken relative to the floor's direction, with a missing floor counted
    // as direction 0.
    rel.from_radians(angle1 - (f ? f->direction : 0.0f));
    const uint8_t dir = rel.value();
    const bool along_x = dir == ItemDef::dir_0 || dir == ItemDef::dir_180;
    const bool along_y = dir == ItemDef::dir_90 || dir == ItemDef::dir_270;
    for (int32_t n = 1; n <= interact_count(); ++n) {
        int32_t cx = 0;
        int32_t cy = 0;
        if (!interaction_has_kind(n, counter_type) || interaction_group(n) != group ||
            !first_cell(*this, n, cx, cy)) {
            continue;
        }
        // At 0 or 180 degrees the place must share the unit's cell_y, at 90 or 270 its cell_x. For
        // a counter at 90 and a unit at (7, 3), a place at (7, 5) matches and the outputs become 7
        // and 5. At other angles nothing matches; the outputs are written only on a match.
        if ((along_x && cy == u->cell_y) || (along_y && cx == u->cell_x)) {
            x = cx;
            y = cy;
            return n;
        }
    }
    return 0;
}

int ItemClass1::save(File& file)
{
    if (!ItemGridBase::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    // Entries are copied field by field because the struct may be padded in memory. At five bytes
    // each they start at 0, 5 and 10, so the count sits at 15 and the prepared item at 19, 23
    // bytes in total. All three are written, used or not.
    for (int32_t i = 0; i < max_waiting; ++i) {
        std::memcpy(block + i * waiting_entry_size, &waiting[i].unit, 4);
        block[i * waiting_entry_size + 4] = waiting[i].served;
    }
    std::memcpy(block + 15, &waiting_count, 4);
    std::memcpy(block + 19, &prepared_item, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemClass1::load(File& file)
{
    if (!ItemGridBase::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    int32_t count = 0;
    std::memcpy(&count, block + 15, 4);
    // The count bounds every loop over the three-entry array, so a stored 4 or -1 fails the load
    // before the list is changed.
    if (count < 0 || count > max_waiting) {
        return 0;
    }
    for (int32_t i = 0; i < max_waiting; ++i) {
        std::memcpy(&waiting[i].unit, block + i * waiting_entry_size, 4);
        waiting[i].served = block[i * waiting_entry_size + 4];
    }
    waiting_count = count;
    std::memcpy(&prepared_item, block + 19, 4);
    return 1;
}

void ItemClass2::init(int32_t def)
{
    Item::init(def);
}

void ItemClass2::deinit()
{
    Item::deinit();
}

void ItemClass2::refresh_children()
{
    Item::refresh_children();
}

int ItemClass2::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    return file.write(&taken, block_size) ? 1 : 0;
}

int ItemClass2::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    // Reading into a local leaves taken as it was when the read fails.
    int32_t t = 0;
    if (!file.read(&t, block_size)) {
        return 0;
    }
    taken = t;
    return 1;
}

// ---- the counter's set

int32_t Item::set_free_class2_count() const
{
    int32_t n = 0;
    for_each_member(*this, [&n](const Item& m) {
        const ItemClass2* seat = seat_of(m);
        // Members that are not seats add nothing, and returning true keeps the walk going to the
        // end of the set.
        n += seat && seat->taken == 0 ? 1 : 0;
        return true;
    });
    return n;
}

int32_t Item::set_used_class2_count() const
{
    int32_t n = 0;
    for_each_member(*this, [&n](const Item& m) {
        const ItemClass2* seat = seat_of(m);
        // Any value other than 0 counts as used, so this and the free count together cover each
        // existing seat once.
        n += seat && seat->taken != 0 ? 1 : 0;
        return true;
    });
    return n;
}

int32_t Item::set_random_free_class2() const
{
    int32_t free_seats[max_free_seats] = {};
    int32_t n = 0;
    for_each_member(*this, [&](const Item& m) {
        const ItemClass2* seat = seat_of(m);
        if (seat && seat->taken == 0) {
            free_seats[n++] = m.number;
        }
        // Stopping at ten keeps the next write inside the array. With 12 free seats, the last two
        // in set order cannot be drawn.
        return n < max_free_seats;
    });
    // The test on n avoids drawing from an empty range when no seat is free.
    return n ? free_seats[misc.random_range(0, n - 1)] : 0;
}

void Item::clear_seat_pickable(int32_t unit)
{
    if (!unit_array.get(unit)) {
        return;
    }
    for_each_member(*this, [unit](Item& m) {
        // Members are chosen by type id here, not by class as in the seat counts.
        if (m.type_id() != seat_type_id) {
            return true;
        }
        const int32_t slot = seat_slot_at(m, unit);
        // Only one slot is cleared per call: the walk ends at the first seat where the unit has a
        // filled slot, and goes on past one whose slot is empty.
        if (slot && m.itempick_present(slot)) {
            m.itempick_set(slot, 0);
            return false;
        }
        return true;
    });
}

int32_t Item::random_interaction_of_kind26() const
{
    constexpr int32_t max_candidates = 4;
    const ItemDef* d = def();
    if (!d) {
        return 0;
    }
    int32_t candidates[max_candidates] = {};
    int32_t n = 0;
    // The limit of four protects the array: with serving positions 2, 3, 5, 7 and 9, position 9 is
    // never offered.
    for (int32_t i = 1; i <= d->interact_count && n < max_candidates; ++i) {
        if (d->interaction_is_kind(i, ItemClass1::serving_type)) {
            candidates[n++] = i;
        }
    }
    return n ? candidates[misc.random(n)] : 0;
}
