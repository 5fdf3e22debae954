/*
 * Makes units by class id, keeps them in a numbered list that owns them, and indexes their numbers
 * by floor. The list and the floor index must agree, so listing, removal and floor changes go
 * through unit_changed_floor, while free_all clears the index whole. The loops over the units run
 * from the last number down and look each one up afresh, since a unit's own code may remove others
 * on the way.
 */
#include "units/UnitArray.h"
#include "activities/Stroll.h"

#include "flow/TutorUnit.h"
#include "units/Unit.h"
#include "units/UnitClass24.h"
#include "units/UnitClasses.h"
#include "units/UnitGuest.h"
#include "units/UnitLog.h"
#include "units/UnitTables.h"

#include "en/GameSys.h"

#include <algorithm>

UnitArray unit_array;

UnitArray::UnitArray() : list_(sizeof(Unit*), grow_step, reuse_delay)
{
    // Freed numbers wait out their reuse delay on this counter, so the delay runs in game time.
    list_.set_clock_counter(&game_sys.total_game_time);
}

UnitArray::~UnitArray()
{
    free_all();
}

Unit* UnitArray::create_unit(int32_t row)
{
    const UnitRow* r = unit_res.row(row);
    switch (r ? r->unit_type : 0) {
    case 1:
        return new UnitGuest;
    case 2:
        return new UnitClass2;
    case 3:
        return new UnitClass3;
    case 4:
        return new UnitClass4;
    case 5:
    case 13:
    case 14:
    case 15:
        return new UnitClass5;
    case 6:
        return new UnitClass6;
    case 7:
        return new UnitClass7;
    case 8:
        return new UnitClass8;
    case 9:
    case 11:
    case 12:
    case 16:
    case 17:
    case 18:
    case 19:
    case 22:
        return new TutorUnit;
    case 10:
    case 21:
    case 23:
    case 25:
    case 26:
        return new Unit;
    case 20:
        return new UnitClass20;
    case 24:
        return new UnitClass24;
    default:
        return nullptr;
    }
}

// Must stay in step with create_unit and the saved blocks: class 24 gives 1855 + 27 = 1882 bytes,
// and an id in 1..26 without a case of its own counts 4 bytes on top of the base.
int32_t UnitArray::record_size_of_class(int32_t class_id)
{
    switch (class_id) {
    case 1:
        return UnitRecord::size + static_cast<int32_t>(sizeof(UnitGuestBlock));
    case 5:
    case 13:
    case 14:
    case 15:
    case 7:
        return UnitRecord::size + 8;
    case 8:
        return UnitRecord::size + 16;
    case 24:
        return UnitRecord::size + 27;
    case 10:
    case 21:
    case 23:
    case 25:
    case 26:
        return UnitRecord::size;
    default:
        return class_id >= 1 && class_id <= max_class_id ? UnitRecord::size + 4 : 0;
    }
}

int32_t UnitArray::append(Unit* unit)
{
    if (!unit)
        return 0;
    const int32_t n = list_.add(&unit);
    if (n > max_number) {
        // The slot stays empty for good: queued, it would be refused again.
        *static_cast<Unit**>(list_.element(n)) = nullptr;
        unit_log("no unit number below %d is free; the unit is not made", max_number + 1);
        delete unit;
        return 0;
    }
    unit->unit_number = n;
    unit_changed_floor(n, 0, unit->floor);
    return n;
}

int32_t UnitArray::add_unit(int32_t row, int32_t sql)
{
    Unit* u = create_unit(row);
    if (!u)
        return 0;
    const int32_t n = append(u);
    // On a refusal append has already deleted the unit, so u is touched only when there is a
    // number. By the time init runs the unit is listed and knows its number.
    if (n)
        u->init(row, sql);
    return n;
}

void UnitArray::add_blank()
{
    list_.add_blank(1);
}

void UnitArray::remove_unit(int32_t n)
{
    Unit* u = get(n);
    if (!u)
        return;
    // The floor's cells and the index are left first, while the unit still exists and its floor
    // can be read.
    if (!u->hidden)
        u->leave_floor_cells();
    unit_changed_floor(n, u->floor, 0);
    // The slot empties first: what the unit's deinit does to the list
    // never finds it half deleted.
    *static_cast<Unit**>(list_.element(n)) = nullptr;
    delete u;
    list_.remove(n);
    stroll_forget_walkers();
}

void UnitArray::free_all()
{
    for (int32_t n = count(); n >= 1; --n) {
        if (Unit* u = get(n)) {
            *static_cast<Unit**>(list_.element(n)) = nullptr;
            delete u;
            list_.remove(n);
        }
    }
    list_.clear(0);
    by_floor_.clear();
    stroll_forget_walkers();
}

// Gives a copy, so a caller may move or remove units while walking it.
std::vector<int32_t> UnitArray::units_on_floor(int32_t floor_number) const
{
    const auto it = by_floor_.find(floor_number);
    return it == by_floor_.end() ? std::vector<int32_t>{} : it->second;
}

// Each vector stays sorted and free of duplicates, which the binary searches need: adding 5 to 3,
// 8 finds the 8 and inserts before it. A floor whose last unit leaves loses its entry.
void UnitArray::unit_changed_floor(int32_t n, int32_t from, int32_t to)
{
    if (from == to)
        return;
    if (from != 0) {
        if (auto it = by_floor_.find(from); it != by_floor_.end()) {
            std::vector<int32_t>& v = it->second;
            if (auto at = std::lower_bound(v.begin(), v.end(), n); at != v.end() && *at == n)
                v.erase(at);
            if (v.empty())
                by_floor_.erase(it);
        }
    }
    if (to != 0) {
        std::vector<int32_t>& v = by_floor_[to];
        // A number given out again may still stand where its last unit was.
        if (auto at = std::lower_bound(v.begin(), v.end(), n); at == v.end() || *at != n)
            v.insert(at, n);
    }
}

void UnitArray::tick_all()
{
    // A unit that a tick adds waits for the next tick; one that it removes
    // is skipped.
    stroll_forget_walkers();
    for (int32_t n = count(); n >= 1; --n) {
        if (Unit* u = get(n)) {
            u->tick();
            // The tick may have deleted u, so the pointer is only compared with the slot before it
            // is used again.
            if (get(n) == u)
                u->last_tick_time = game_sys.total_game_time;
        }
    }
}

void UnitArray::step_all(void* frame)
{
    for (int32_t n = count(); n >= 1; --n)
        if (Unit* u = get(n))
            u->update_held(frame);
}

Unit* UnitArray::get(int32_t n) const
{
    auto* slot = static_cast<Unit* const*>(list_.element(n));
    return slot ? *slot : nullptr;
}
