// What items read of a unit's type row, and what they set on its hands and
// animation.
#include "units/Unit.h"

#include "ilib/Misc.h"

#include <cstddef>

// Keeps the unit type table, whose rows are numbered from 1 so that 0 can mean no row, and answers
// lookups by row or by class. The setters store needs and carried values only for index 0 or 1 and
// ignore the rest, while release_hands decides whether a new animation state may replace the
// current one.
std::vector<UnitTypeInfo> unit_type_rows;

const UnitTypeInfo* unit_type_info(int32_t row)
{
    if (row < 1 || row > static_cast<int32_t>(unit_type_rows.size())) {
        return nullptr;
    }
    return &unit_type_rows[static_cast<size_t>(row - 1)];
}

int32_t random_unit_row_of_class(int32_t unit_class)
{
    int32_t n = 0;
    for (const UnitTypeInfo& t : unit_type_rows) {
        n += t.unit_class == unit_class ? 1 : 0;
    }
    if (n == 0) {
        return 0;
    }
    int32_t pick = misc.random(n);
    for (size_t i = 0; i < unit_type_rows.size(); ++i) {
        // The countdown runs only on a class match: with pick 1, the first match lowers it to 0
        // and the second is returned.
        if (unit_type_rows[i].unit_class == unit_class && pick-- == 0) {
            return static_cast<int32_t>(i + 1);
        }
    }
    return 0;
}

int32_t Unit::unit_class() const
{
    const UnitTypeInfo* t = unit_type_info(type_row);
    return t ? t->unit_class : 0;
}

void Unit::pick_random_grade(int32_t, int32_t)
{
    idle_grade = misc.random_range(2, 9);
}

void Unit::set_need(int32_t index, int32_t value)
{
    if (index == 0 || index == 1) {
        needs[index] = value;
    }
}

void Unit::set_carried(int32_t hand, int32_t value)
{
    if (hand == 0 || hand == 1) {
        carried[hand] = value;
    }
}

namespace {

bool is_hand_state(int32_t s)
{
    return (s >= 2 && s <= 9) || s == 11 || s == 12;
}

} // namespace

void Unit::release_hands(int32_t state, int32_t flag, int32_t mode)
{
    // State 15 refuses every change; 16 refuses only hand states, so 10 still replaces it.
    if (anim_state == 15 || (anim_state == 16 && is_hand_state(state))) {
        return;
    }
    if (is_hand_state(state) && flag == 0) {
        carried[0] = carried[1] = 0;
        hand2_waiting = 0;
    }
    anim_state = state;
    play_mode = mode == -1 ? 1 : mode == 0 ? 5 : 7;
}
