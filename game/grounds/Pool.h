// A pool of the grounds, as the items and the camera use it: its number,
// its box, the scene sector of its water and its water surfaces, its price
// and its usage record. The grounds subsystem fills the rest.
#pragma once

#include "en3d/Math3D.h"
#include "grounds/PoolTileRes.h"
#include "ilib/PtrArray.h"
#include "items/UsageRecord.h"

#include <cstdint>
#include <vector>

class SceneSector;

// One tile of a pool's tile grid (8 x 8 cells): its main item, its angle,
// shape code and four corner items, and the cell kinds its model gives.
struct PoolTile
{
    uint8_t kind = 0;   // 1..5, the player's choice; 0 an empty position
    uint8_t option = 0; // passed to the tile's model items
    int32_t main_item = 0;
    int32_t angle = 0; // 0, 90, 180 or 270
    int32_t shape = 0;
    int32_t corners[4] = {};
    // 64 pool cell kinds, 8 a row, of the tile's bitmap and of its corner
    // items' bitmaps; none without one.
    const uint8_t* bitmap = nullptr;
    const uint8_t* corner_bitmaps[4] = {};
};

// The tile models' bitmaps and their cell kinds.
struct PoolTileModel
{
    static const uint8_t* bitmap_of_tile(const PoolTile& t) { return t.bitmap; }
    static const uint8_t* bitmap_of_variant(const PoolTile& t, int i)
    {
        return i >= 0 && i < 4 ? t.corner_bitmaps[i] : nullptr;
    }
};

// A drawn water surface; the flag is set while a frame draws it and
// cleared by the view's camera before the next.
struct WaterSurface
{
    uint8_t frame_flag = 0;
};

class Room;

class Pool
{
public:
    int32_t number = 0;
    // Its owner: a floor (and a room of it) or a layout.
    int32_t floor = 0;
    int32_t layout = 0;
    int32_t room = 0;
    Box3 box{};
    SceneSector* water_sector = nullptr;
    WaterSurface* surface = nullptr;
    int32_t water = 0; // its surface in water_array; 0 none
    int32_t price = 0; // what a swimmer pays; its tiles read and set it
    UsageRecord usage;
    int32_t maintenance = 0; // monthly
    // Its tile grid: origin cell, tiles across and down, row-major tiles
    // (an empty tile has no main item and no bitmap).
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<PoolTile> tiles;
    std::vector<int32_t> facilities; // item numbers
    std::vector<int32_t> edge_items;

    // The tile of a cell, rounding towards minus infinity, and the grid size.
    void cell_to_tile(int32_t x, int32_t y, int32_t& tx, int32_t& ty, int32_t& tile_columns,
                      int32_t& tile_rows) const;
    void tile_to_cell(int32_t tx, int32_t ty, int32_t& x, int32_t& y) const;
    // The tile of a grid index; none when empty or outside.
    const PoolTile* tile_at(int32_t index) const;
    // True outside the grid or where empty tiles lead there.
    bool is_open_at(int32_t tx, int32_t ty) const;
    // One kind 0..4 per cell of the tiles' rectangle, rows from the first.
    void cell_kinds(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, uint8_t* out, int32_t width,
                    int32_t height) const;
    // The cost of the items of its tiles.
    int64_t tile_item_costs() const;
    void add_facility(int32_t item);
    void remove_facility(int32_t item);
    void add_edge_item(int32_t item);
    void remove_edge_item(int32_t item);

    // Its extra parts; the pool subsystem fills them, until then none.
    int32_t extra_part_count() const { return 0; }

    // ---- the raster and the tiles as floors, rooms, layouts and the layout
    // file use them; the grounds subsystem builds them in full.
    // No tiles and no edge items: only such a pool may be moved.
    bool is_simple() const;
    // Aligns the raster so that the cell falls on a tile boundary (simple
    // pools only); the raster then spans the owner's rectangle.
    void move_to(int32_t x, int32_t y);
    void tile_cell_rect(int32_t tx, int32_t ty, int32_t& x1, int32_t& y1, int32_t& x2,
                        int32_t& y2) const;
    // The cells of the tiles; false when it has none.
    bool cell_bounds(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    // Every tile position of the cell rectangle gets a tile of the kind, or
    // loses its tile; a rectangle reaching outside the raster adds nothing,
    // and only its part on the raster loses tiles.
    void add_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void remove_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A room's fresh pool takes its layout pool's tiles, turned with the room.
    void copy_rotated(const Pool* source, int32_t room_number);
    // The layout's origin moved by (dx, dy): the tiles move back with it.
    void shift(int32_t dx, int32_t dy);
    // The floor cells of the tiles: reserved while the owner is lifted,
    // marked from the tiles again when it is put down.
    void reserve_floor_cells();
    void mark_floor_cells();
    // The owner's rectangle in cells: origin and size.
    void owner_bounds(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const;
    // What the tile cursors ask of a pool beyond the tiles; the pool
    // subsystem fills them, until then nothing is previewed.
    // Non-zero when tile (tx, ty) of the grid holds a tile; 0 <= tx < columns.
    int32_t tile_at_xy(int32_t tx, int32_t ty) const { return tile_at(tx + ty * columns) ? 1 : 0; }
    void cell_to_tile(int32_t x, int32_t y, int32_t& tx, int32_t& ty) const
    {
        int32_t c = 0, r = 0;
        cell_to_tile(x, y, tx, ty, c, r);
    }
    void show_preview_tiles(uint8_t, uint8_t, int32_t, int32_t, int32_t, int32_t) {}
    void clear_preview_tiles(bool) {}
    void commit_preview_tiles() {}
    void check_facilities() {}

    // The usage record starts afresh, owned by the pool's number.
    void init();

    // The pool in the floor's scene: at once, for time-sliced loading, one
    // slice, out again, its water surface freed; its water rebuilt for the
    // floor's reflection, and told that a room's reflection went off. The
    // grounds subsystem fills them.
    void activate() {}
    void activate_other() {}
    void load_sliced() {}
    void deactivate() {}
    void free_water() {}
    void refresh_water_height() {}
    void refresh_light() {}

    // A droplet on the surface at the point (z unused), with the angle,
    // radius, strength and shape its water takes; nothing without a surface.
    void disturb_water(float x, float y, float z, float angle, float radius, float strength,
                       int32_t shape);
};

// Every pool, 1-based.
extern PtrArray pool_array;

// The pool system: every pool by number (in pool_array until the grounds
// subsystem gives it its own list); it makes a pool for its owners (0 =
// none) and deletes it.
class PoolSys
{
public:
    Pool* get(int32_t n) const { return n ? pool_array.get_as<Pool>(n) : nullptr; }
    int32_t add_pool(int32_t floor, int32_t layout, int32_t room);
    void remove_pool(int32_t n);
    void free() { pool_array.free(); }
    // The game cycle's start and frame; the grounds subsystem fills them.
    void init() {}
    void frame_step() {}
};

extern PoolSys pool_sys;
