// A floor of a building, as the items use it: its owner, height, quarter-turn
// rotation, world position and scene, and its grid of 32-unit cells. The
// floors subsystem fills the rest.
#pragma once

#include "d3d9/D3D9Types.h"
#include "ilib/PtrArray.h"

#include <cstdint>
#include <vector>

class SceneSector;
class Unit;

class Floor
{
public:
    static constexpr float cell_size = 32.0f;

    int32_t number = 0;
    int32_t firm = 0;
    float height = 0.0f;
    float angle = 0.0f;   // radians, a quarter turn
    D3DVECTOR position{}; // the grid's corner (0, 0); z is the height
    SceneSector* scene = nullptr;
    uint8_t lighting_on = 0;
    uint8_t lighting_dirty = 0;
    int32_t grid_width = 0; // cells
    int32_t grid_height = 0;

    // The cell under a world point.
    void world_to_grid(float wx, float wy, int32_t& cx, int32_t& cy) const;
    // The centre of a cell.
    void grid_to_world(int32_t cx, int32_t cy, float& wx, float& wy) const;
    // The world point of a (fractional) cell corner.
    void grid_to_world_xz(float cx, float cy, float& wx, float& wy) const;

    // (ipos)

    // (istaff)
    // Units counted on each cell, row by row; grown as cells are marked.
    std::vector<int16_t> unit_counters;
    // The unit's counters: one more on its cell, one fewer where it holds
    // them, or all it holds moved to (cx, cy).
    void mark_unit_footprint(Unit& u);
    void unmark_unit_footprint(Unit& u);
    void move_unit_footprint(Unit& u, int32_t cx, int32_t cy, int32_t radius);
    int32_t units_on(int32_t cx, int32_t cy) const;
};

// Every floor, 1-based.
extern PtrArray floor_array;
// The floor the render passes are drawn for; 0 or a missing floor: none.
extern int32_t pass_floor_number;
