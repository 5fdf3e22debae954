// A floor drawn as text for the path grid: one character a cell.
//   '.' walkable   '#' a cell that may not be walked   ' ' no cell
//   'o' walkable, occupied   '=' walkable, pathway state 2   'r' walkable room
//   '~' walkable pool water   '+' walkable pool rim   '!' walkable, reserved bit
// The floor registers itself as the grid's callbacks and as current grid.
#pragma once

#include "enpath/GridPath.h"

#include <string>
#include <vector>

class AsciiFloor
{
public:
    explicit AsciiFloor(std::vector<std::string> rows) : rows_(std::move(rows))
    {
        GridPath::set_grid_callback_a(&width_of);
        GridPath::set_grid_callback_b(&height_of);
        GridPath::set_grid_callback_d(&flags_of);
        grid.set_floor(reinterpret_cast<Floor*>(this));
        grid.rebuild();
        GridPath::current = &grid;
    }
    ~AsciiFloor() { GridPath::current = nullptr; }
    AsciiFloor(const AsciiFloor&) = delete;
    AsciiFloor& operator=(const AsciiFloor&) = delete;

    static uint16_t flags_for(char c)
    {
        constexpr uint16_t walk = PATH_CELL_EXISTS | PATH_CELL_WALKABLE;
        switch (c) {
        case '.':
            return walk;
        case '#':
            return PATH_CELL_EXISTS;
        case 'o':
            return walk | PATH_CELL_OCCUPIED;
        case '=':
            return walk | PATH_CELL_PATH_STATE2;
        case 'r':
            return walk | PATH_CELL_IN_ROOM;
        case '~':
            return walk | PATH_CELL_POOL_WATER;
        case '+':
            return walk | PATH_CELL_POOL_RIM;
        case '!':
            return walk | PATH_CELL_RESERVED;
        default:
            return 0;
        }
    }

    void set(int x, int y, char c) { rows_[y][x] = c; }

    GridPath grid;

private:
    static const AsciiFloor& of(Floor* floor) { return *reinterpret_cast<AsciiFloor*>(floor); }
    static int32_t width_of(Floor* floor)
    {
        return of(floor).rows_.empty() ? 0 : static_cast<int32_t>(of(floor).rows_[0].size());
    }
    static int32_t height_of(Floor* floor) { return static_cast<int32_t>(of(floor).rows_.size()); }
    static uint16_t* flags_of(uint16_t* out, Floor* floor, int32_t x, int32_t y)
    {
        const auto& rows = of(floor).rows_;
        if (y < 0 || x < 0 || y >= static_cast<int32_t>(rows.size()) ||
            x >= static_cast<int32_t>(rows[y].size()))
            return nullptr;
        *out = flags_for(rows[y][x]);
        return out;
    }

    std::vector<std::string> rows_;
};

inline GridCell cell(int x, int y)
{
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

inline GridPathRequest request_from(GridCell src, GridCell dst)
{
    GridPathRequest r;
    r.src = src;
    r.dst = dst;
    return r;
}

// The walk from the first step to the last point.
inline std::vector<GridCell> walk_of(const GridPathResult& result)
{
    std::vector<GridCell> walk;
    for (uint32_t i = 0; i < result.count; ++i)
        walk.push_back(result.point_from_end(i).cell());
    return walk;
}
