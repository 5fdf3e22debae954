/*
 * Finds animation rows by code, numbered from 1 with 0 for none; release_hand_for chains both
 * lookups to read play_mode, and an unknown code gives 0.
 */
#include "units/Unit.h"

#include <cstddef>

int32_t Unit::find_anim_row(int32_t code) const
{
    for (std::size_t i = 0; i < anim_rows.size(); ++i) {
        if (anim_rows[i].code == code) {
            return static_cast<int32_t>(i + 1);
        }
    }
    return 0;
}

const Unit::AnimRow* Unit::anim_row(int32_t r) const
{
    if (r < 1 || r > static_cast<int32_t>(anim_rows.size())) {
        return nullptr;
    }
    return &anim_rows[static_cast<std::size_t>(r - 1)];
}

uint8_t Unit::release_hand_for(int32_t code) const
{
    const AnimRow* row = anim_row(find_anim_row(code));
    return row ? row->play_mode : 0;
}
