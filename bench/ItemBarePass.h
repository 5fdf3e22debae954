// The bare pass over the item definitions and sets that the item lists'
// fills are measured against: each row's class, type, style and unlock
// fields read and summed.
#pragma once

#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"

#include <cstdint>

inline uint32_t bare_pass_over_items_and_sets()
{
    uint32_t sum = 0;
    for (int32_t n = 1; n <= item_res.count; ++n)
        if (const ItemDef* d = item_res.row(n))
            sum += static_cast<uint32_t>(d->class_id + d->type_id + d->style + d->need_unlock +
                                         d->extra_guest_room);
    for (int32_t n = 1; n <= item_set_res.count; ++n)
        if (const ItemSetRow* s = item_set_res.row(n))
            sum += static_cast<uint32_t>(s->class_id + s->type_id + s->style + s->need_unlock +
                                         s->extra_guest_room);
    return sum;
}
