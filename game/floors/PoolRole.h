// What an item is to the pool it stands in or beside, by its class and type:
// one of the pool's facilities, one of its edge pieces, or neither.
#pragma once

#include "items/Item.h"

#include <cstdint>

enum class PoolRole
{
    none,
    facility,
    edge,
};

inline PoolRole pool_role(const Item& it)
{
    const int32_t c = it.class_id();
    const int32_t t = it.type_id();
    if ((c == 3 && t == 6) || (c == 11 && (t == 223 || t == 224)) ||
        (c == 25 && (t == 235 || t == 236)) || c == 81)
        return PoolRole::facility;
    if (c == 89 && (t == 344 || t == 345))
        return PoolRole::edge;
    return PoolRole::none;
}
