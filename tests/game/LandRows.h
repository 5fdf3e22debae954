// A place with a land of its own, from a land row and a land grid made in
// memory: every cell in plot 1 unless the rows say otherwise. unload ()
// takes the lands and both tables back.
#pragma once

#include "LandKit.h"

#include <string>

namespace land_rows {

// rows: plot numbers, cells apart by spaces, rows by CR LF; empty: all 1.
inline Place& place_with_land(int32_t w, int32_t h, float x = 0.0f, float y = 0.0f,
                              std::string rows = "")
{
    if (rows.empty())
        for (int32_t j = 0; j < h; ++j) {
            for (int32_t i = 0; i < w; ++i)
                rows += i ? " 1" : "1";
            rows += "\r\n";
        }
    Place& p = land_test::add_land("PL", w, h, rows, "1111", x, y);
    p.position = {x, y, 0.0f};
    return p;
}

inline void unload()
{
    for (int32_t n = 1; n <= place_list.count(); ++n)
        if (Place* p = place_list.get(n))
            p->land = 0;
    land_list.clear();
    land_res.unload();
    land_grid_res.unload();
}

} // namespace land_rows
