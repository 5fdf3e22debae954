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

// The grid and land rows of a w x h land (grid rows top first, a plot
// number a cell; streets as four digits) appended to their tables under
// the code `prefix` and a number, on a new place whose box starts at (x, y).
inline Place& add_land(const std::string& prefix, int w, int h, const std::string& rows,
                       const std::string& streets = "1111", float x = 0.0f, float y = 0.0f)
{
    const std::string name = prefix + std::to_string(land_grid_res.count + 1);
    const std::string grid = "Code " + name + "\r\nLandGridWidth " + std::to_string(w) +
                             "\r\nLandGridHeight " + std::to_string(h) + "\r\n" + rows + "\r\n";
    Filetxt f;
    f.open_memory(grid.data(), static_cast<int32_t>(grid.size()));
    land_grid_res.append_parsed(f, 1, 0);
    land_grid_res.loaded = 1;
    std::string row = name;
    row.resize(84, ' ');
    row += streets + "     100";
    land_res.append_parsed(row.c_str(), 1, 0);
    land_res.loaded = 1;
    Place& p = *place_list.get(place_list.add_new());
    p.box_min = {x, y, 0.0f};
    p.box_max = {x + 1024.0f * static_cast<float>(w), y + 1024.0f * static_cast<float>(h), 0.0f};
    p.land = land_list.add_for_row(p.number, land_res.count);
    return p;
}

// A land of w x h cells of a grid on a new place at the origin.
inline Land& make_land(int w, int h, const std::string& rows)
{
    return *land_list.get(add_land("L", w, h, rows).land);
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
