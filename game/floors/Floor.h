// A floor of a building, as the items use it: its owner, height, quarter-turn
// rotation, world position and scene, and its grid of 32-unit cells. The
// floors subsystem fills the rest.
#pragma once

#include "d3d9/D3D9Types.h"
#include "ilib/PtrArray.h"

#include <cstdint>
#include <vector>

class Item;
class SceneSector;
class Unit;

// One cell of a floor's grid. Byte 1 holds the item counters (bits 0 to 2
// and bits 3 and 4), byte 4 the units (low four bits) and an occupancy
// counter (high four bits).
struct FloorGridCell
{
    static constexpr uint8_t item_bits = 0x1F;
    static constexpr uint8_t item_count_mask = 0x07;
    static constexpr uint8_t unit_mask = 0x0F;

    uint8_t byte0 = 0;
    uint8_t items = 0; // byte 1
    uint8_t byte2 = 0;
    uint8_t byte3 = 0;
    uint8_t units = 0; // byte 4

    bool has_item() const { return (items & item_bits) != 0; }
    // An item or a waiting unit may use the cell: no item and no unit on it.
    bool is_free() const { return !has_item() && (units & unit_mask) == 0; }
};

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

    std::vector<FloorGridCell> cells; // grid_width x grid_height, row by row
    std::vector<int32_t> items;       // item numbers of the floor's items

    // Sizes the grid and clears every cell.
    void set_grid_size(int32_t width, int32_t height);
    // The cell, or null outside the grid.
    FloorGridCell* get_grid_cell(int32_t x, int32_t y);
    const FloorGridCell* get_grid_cell(int32_t x, int32_t y) const;
    // The n-th item (1-based) of the floor; null where it names none.
    Item* get_item(int32_t n) const;
    int32_t item_count() const { return static_cast<int32_t>(items.size()); }
    // Raise or lower the item counter of every cell of the rectangle that
    // lies on the grid; nothing when the item does not exist.
    void mark_item_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t item_number);
    void unmark_item_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t item_number);

    // The unit's counters in the cells' unit bits: one more on its cell, one
    // fewer where it holds them, or all it holds moved to (cx, cy).
    void mark_unit_footprint(Unit& u);
    void unmark_unit_footprint(Unit& u);
    void move_unit_footprint(Unit& u, int32_t cx, int32_t cy, int32_t radius);
    int32_t units_on(int32_t cx, int32_t cy) const;

    // The floor's water surface, whose drawn flag the view's camera clears.
    struct WaterSurface* surface = nullptr;

    // Neither the cell nor one of its four neighbours is a wall, a pillar
    // or a ledge (kinds 1, 2 and 13 in byte 0); cells off the grid pass.
    bool can_stand_at(int32_t cx, int32_t cy) const;

    int32_t table_kind = 0; // floor-table kind: 0 inside, 1 and 2 outdoor
    int32_t display_mode = 0;
    // The world view's focus arrives and leaves; the focused floor loads in slices.
    void on_focus();
    void on_unfocus();
    void set_display_mode(int32_t mode) { display_mode = mode; }

    int32_t pool = 0; // its pool; 0 none

    uint8_t kind = 0; // 1: the kind whose rooms-less screens count as kind -3
    // A new item of the prepared one's definition at its place and direction,
    // listed by the floor; its number, 0 when it cannot be placed.
    int32_t place_item(const Item& prepared, int32_t flag);
    // Off the floor's list and out of the item list.
    void remove_item(Item& item);

    // Takes 16 from the occupancy byte (byte 4) of every cell of the
    // inclusive rectangle that lies on the grid; a counter at 0 stays 0.
    void release_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
};

// Every floor, 1-based.
extern PtrArray floor_array;
// The floor the render passes are drawn for; 0 or a missing floor: none.
extern int32_t pass_floor_number;
