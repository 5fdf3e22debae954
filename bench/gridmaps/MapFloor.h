// A benchmark floor as the path grid sees it, counting the cell reads.
#pragma once

#include "enpath/GridPath.h"
#include "gridmaps/GridMaps.h"

namespace gridmaps {

class MapFloor
{
public:
    explicit MapFloor(const Map& map) : map_(map)
    {
        GridPath::set_grid_callback_a([](Floor* f) { return of(f).map_.width; });
        GridPath::set_grid_callback_b([](Floor* f) { return of(f).map_.height; });
        GridPath::set_grid_callback_d(&flags_of);
        grid.set_floor(reinterpret_cast<Floor*>(this));
        grid.rebuild();
    }

    void set(int x, int y, char c) { map_.rows[y][x] = c; }

    GridPath grid;
    int64_t reads = 0;

private:
    static MapFloor& of(Floor* f) { return *reinterpret_cast<MapFloor*>(f); }
    static uint16_t* flags_of(uint16_t* out, Floor* f, int32_t x, int32_t y)
    {
        MapFloor& floor = of(f);
        ++floor.reads;
        if (x < 0 || y < 0 || x >= floor.map_.width || y >= floor.map_.height)
            return nullptr;
        switch (floor.map_.rows[y][x]) {
        case '.':
            *out = PATH_CELL_EXISTS | PATH_CELL_WALKABLE;
            break;
        case '=':
            *out = PATH_CELL_EXISTS | PATH_CELL_WALKABLE | PATH_CELL_PATH_STATE2;
            break;
        case 'o':
            *out = PATH_CELL_EXISTS | PATH_CELL_WALKABLE | PATH_CELL_OCCUPIED;
            break;
        default:
            *out = PATH_CELL_EXISTS;
            break;
        }
        return out;
    }

    Map map_;
};

} // namespace gridmaps
