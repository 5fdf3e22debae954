// Floors that fixtures make without a floor table: listed, with empty
// lists, and, once sized, a zeroed grid whose low corner lies at the world
// origin (the floor's centre at 16 W, 16 H).
#pragma once

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"

#include <cstdint>
#include <vector>

inline int32_t add_test_floor(Floor* f = new Floor())
{
    f->make_lists();
    return floor_list.append(f);
}

inline void set_test_floor_grid(Floor& f, int32_t w, int32_t h)
{
    f.set_size(w, h);
    f.alloc_grid();
    f.position.x = 16.0f * static_cast<float>(w);
    f.position.y = 16.0f * static_cast<float>(h);
}

// The floor table's one row, kept in rows, of that kind (indoor 0, outdoor
// 1, land 2), the floor's own.
inline void set_test_floor_kind(Floor& f, std::vector<FloorRow>& rows, int32_t kind)
{
    rows.assign(1, FloorRow{});
    rows[0].kind = kind;
    floor_res.records = reinterpret_cast<uint8_t*>(rows.data());
    floor_res.count = 1;
    f.row = 1;
}
