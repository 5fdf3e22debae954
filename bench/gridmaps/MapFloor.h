// A benchmark floor as the path grid sees it: its callbacks, counting the
// cell reads that go through them, and, unless asked not to, the flat flag
// array it hands over beside them, as a floor can.
#pragma once

#include "enpath/GridPath.h"
#include "gridmaps/GridMaps.h"

#include <vector>

namespace gridmaps {

class MapFloor
{
public:
    enum Reads
    {
        flag_array,
        callbacks_only,
    };

    explicit MapFloor(const Map& map, Reads reads = flag_array) : map_(map)
    {
        GridPath::set_grid_callback_a([](Floor* f) { return of(f).map_.width; });
        GridPath::set_grid_callback_b([](Floor* f) { return of(f).map_.height; });
        GridPath::set_grid_callback_d(&flags_of);
        for (int y = 0; y < map_.height; ++y)
            for (int x = 0; x < map_.width; ++x)
                flags_.push_back(flags_for(map_.rows[y][x]));
        grid.set_floor(reinterpret_cast<Floor*>(this));
        if (reads == flag_array)
            grid.set_cell_flag_array(flags_.data());
        grid.rebuild();
    }
    MapFloor(const MapFloor&) = delete;
    MapFloor& operator=(const MapFloor&) = delete;

    void set(int x, int y, char c)
    {
        map_.rows[y][x] = c;
        flags_[static_cast<size_t>(y * map_.width + x)] = flags_for(c);
    }

    GridPath grid;
    int64_t reads = 0;

private:
    static MapFloor& of(Floor* f) { return *reinterpret_cast<MapFloor*>(f); }
    static uint16_t flags_for(char c)
    {
        switch (c) {
        case '.':
            return PATH_CELL_EXISTS | PATH_CELL_WALKABLE;
        case '=':
            return PATH_CELL_EXISTS | PATH_CELL_WALKABLE | PATH_CELL_PATH_STATE2;
        case 'o':
            return PATH_CELL_EXISTS | PATH_CELL_WALKABLE | PATH_CELL_OCCUPIED;
        default:
            return PATH_CELL_EXISTS;
        }
    }
    static uint16_t* flags_of(uint16_t* out, Floor* f, int32_t x, int32_t y)
    {
        MapFloor& floor = of(f);
        ++floor.reads;
        if (x < 0 || y < 0 || x >= floor.map_.width || y >= floor.map_.height)
            return nullptr;
        *out = flags_for(floor.map_.rows[y][x]);
        return out;
    }

    Map map_;
    std::vector<uint16_t> flags_;
};

} // namespace gridmaps
