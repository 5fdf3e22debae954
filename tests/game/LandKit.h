// Lands made from grid text for one test: the grid and land rows appended
// to their tables, a place at the origin holding the land. Taken back by
// clear_lands.
#pragma once

#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "ilib/Filetxt.h"

#include <string>

namespace land_test {

// A land of w x h cells of a grid (rows top first, a plot number a cell)
// on a new place at the origin.
inline Land& make_land(int w, int h, const std::string& rows)
{
    const std::string name = "L" + std::to_string(land_grid_res.count + 1);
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
    p.box_min = {0.0f, 0.0f, 0.0f};
    p.box_max = {1024.0f * static_cast<float>(w), 1024.0f * static_cast<float>(h), 0.0f};
    const int32_t n = land_list.add_for_row(p.number, land_res.count);
    p.land = n;
    return *land_list.get(n);
}

// The lands, their rows and their places gone.
inline void clear_lands()
{
    land_list.clear();
    land_res.unload();
    land_grid_res.unload();
    place_list.clear();
}

} // namespace land_test
