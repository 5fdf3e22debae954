// A place with a land of its own, from a land row and a land grid made in
// memory: every cell in plot 1 unless the rows say otherwise. unload ()
// takes the lands and both tables back.
#pragma once

#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"

#include "ilib/Filetxt.h"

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
    const std::string name = "PL" + std::to_string(land_grid_res.count + 1);
    const std::string grid = "Code " + name + "\r\nLandGridWidth " + std::to_string(w) +
                             "\r\nLandGridHeight " + std::to_string(h) + "\r\n" + rows + "\r\n";
    Filetxt f;
    f.open_memory(grid.data(), static_cast<int32_t>(grid.size()));
    land_grid_res.append_parsed(f, 1, 0);
    land_grid_res.loaded = 1;
    std::string row = name;
    row.resize(84, ' ');
    row += "1111     100";
    land_res.append_parsed(row.c_str(), 1, 0);
    land_res.loaded = 1;
    Place& p = *place_list.get(place_list.add_new());
    p.position = {x, y, 0.0f};
    p.box_min = {x, y, 0.0f};
    p.box_max = {x + 1024.0f * float(w), y + 1024.0f * float(h), 0.0f};
    p.land = land_list.add_for_row(p.number, land_res.count);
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
