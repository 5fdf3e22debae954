// A pool: the swimming-pool fit-out of one owner (a firm's floor, a room of
// it, or a layout), a raster of tiles of 8 x 8 cells over the owner's
// rectangle with a base layer and a preview layer of tile objects. The
// player picks a kind and an option; each tile's look comes from its
// neighbours (Pool_shape.cpp). On a floor the pool marks the floor's cells,
// pays for its tiles, keeps an upkeep, a price per use and a usage record,
// shows a masked water surface and, on terrain, cuts its tiles out of the
// ground (Pool_water.cpp); it lists the items that stand in and at it
// (Pool_facilities.cpp).
#pragma once

#include "en3d/Math3D.h"
#include "grounds/PoolSys.h"
#include "grounds/TileRaster.h"
#include "ilib/Dynarr.h"
#include "items/UsageRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class File;
class Floor;
class Item;
class SceneSector;
class Water;

#pragma pack(push, 1)
// The saved image of the record; pointer words are 0 or 1 and tell which
// parts follow. The water link and the terrain block are run time: 0.
struct PoolImage
{
    uint32_t number;           // 0
    int32_t floor;             // 4
    int32_t layout;            // 8
    int32_t room;              // 12
    int32_t origin_x;          // 16
    int32_t origin_y;          // 20
    int16_t width;             // 24
    int16_t height;            // 26
    uint8_t outdoor;           // 28
    int32_t water_shown;       // 29
    int32_t models_built;      // 33
    uint8_t water_link[44];    // 37
    uint32_t tiles;            // 81
    int32_t tile_slots;        // 85
    int32_t tile_count;        // 89
    uint32_t preview;          // 93
    int32_t preview_slots;     // 97
    int32_t preview_count;     // 101
    int32_t preview_rect[4];   // 105
    uint32_t stacks[6];        // 121
    int32_t stack_capacity[6]; // 145
    int32_t stack_count[6];    // 169
    uint8_t terrain[28];       // 193
    uint32_t facilities;       // 221
    uint32_t edge_items;       // 225
    int32_t upkeep;            // 229
    int32_t price;             // 233
    uint32_t usage;            // 237
};
#pragma pack(pop)
static_assert(sizeof(PoolImage) == 241, "pool records are 241 bytes");
static_assert(offsetof(PoolImage, water_link) == 37);
static_assert(offsetof(PoolImage, tiles) == 81);
static_assert(offsetof(PoolImage, tile_slots) == 85);
static_assert(offsetof(PoolImage, preview) == 93);
static_assert(offsetof(PoolImage, preview_slots) == 97);
static_assert(offsetof(PoolImage, stacks) == 121);
static_assert(offsetof(PoolImage, stack_capacity) == 145);
static_assert(offsetof(PoolImage, terrain) == 193);
static_assert(offsetof(PoolImage, facilities) == 221);
static_assert(offsetof(PoolImage, edge_items) == 225);
static_assert(offsetof(PoolImage, usage) == 237);

// The pool's water: its number in the water array, the floor's scene
// sector whose scene takes the part sectors, and one part sector for every
// water tile that received water.
class PoolWaterLink
{
public:
    int32_t water = 0;
    SceneSector* water_sector = nullptr;
    std::vector<SceneSector*> parts;

    ~PoolWaterLink() { release(); }
    // The water removed and every part sector deleted; parts freed.
    void release();
    // The same, parts keeping their memory.
    void remove_parts();
    void add_part(SceneSector* sector) { parts.push_back(sector); }
    void enable_parts() { set_parts_enabled(1); }
    void disable_parts() { set_parts_enabled(0); }
    int32_t part_count() const { return static_cast<int32_t>(parts.size()); }

private:
    void set_parts_enabled(uint8_t on);
};

// The terrain under the owner's rectangle, collected once per activation,
// with the third vertex index of every triangle of each mesh saved before
// its first cut.
struct PoolTerrain
{
    int32_t terrain_built = 0;
    std::vector<SceneSector*> terrain_sectors;
    std::vector<std::vector<uint16_t>> saved_third; // empty: not saved yet
};

class Pool : public TileRaster<Pool, PoolTileModel, 8>
{
public:
    static constexpr int32_t plain_cost = 400;
    static constexpr int32_t water_cost = 1000;
    static constexpr int32_t plain_upkeep = 80;
    static constexpr int32_t water_upkeep = 200;
    static constexpr int32_t edge_types[2] = {344, 345};

    uint8_t outdoor = 0;
    int32_t water_shown = 0;
    PoolWaterLink water_link;
    PoolTerrain terrain;
    std::unique_ptr<Dynarr> facilities; // item numbers
    std::unique_ptr<Dynarr> edge_items;
    int32_t upkeep = 0; // monthly
    int32_t price = 0;  // a use
    std::unique_ptr<UsageRecord> usage;

    Pool() = default;
    ~Pool() { free_tiles(); }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // ---- owner and raster (Pool.cpp)
    // Nothing for an owner combination that names no floor, room or layout.
    void init(int32_t floor_number, int32_t layout_number, int32_t room_number);
    void owner_bounds(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const;
    bool is_simple() const;
    Floor* floor_of() const;
    bool on_floor() const { return floor != 0; }
    // Its floor exists and lies on terrain (outdoor and land floors).
    bool on_terrain() const;

    // ---- tiles (Pool_tiles.cpp)
    void add_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void remove_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void show_preview_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2,
                            int32_t y2);
    void clear_preview_tiles(bool rebuild_now);
    void commit_preview_tiles();
    void place_tile_object(int32_t object, int32_t index, const float position[3],
                           int32_t direction);
    void set_tile_object(int32_t object, int32_t index);
    void commit_preview_tile(int32_t index);
    int32_t new_tile_object(int32_t tile_number) { return pool_tile_list.add_new(tile_number); }
    void delete_tile_object(int32_t n) { pool_tile_list.remove(n); }
    // What replacing one object by another costs; negative changes are
    // never booked.
    int32_t tile_cost_change(int32_t old_object, int32_t new_object) const;
    void book_cost(int32_t amount) const;
    void update_upkeep();
    // The "Cost" of the items of the base tiles, for the floor's rating.
    int64_t tile_item_costs() const;
    void copy_rotated(const Pool* source, int32_t room_number);
    // Tiles that the new raster cannot hold are deleted.
    void shift(int32_t dx, int32_t dy);
    // Open outside the raster or where plain and empty positions lead out.
    bool is_open_at(int32_t tx, int32_t ty) const;
    bool flood_reaches_border(int32_t index) const;

    // ---- floor cells
    void mark_tile_cells(int32_t index);
    void reserve_floor_cells();
    void mark_floor_cells();
    void reserve_preview_cells(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2);
    void release_preview_cells(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2);

    // ---- lifecycle (Pool.cpp)
    void activate() { activate_with(false); }
    void activate_async() { activate_with(true); }
    void load_sliced();
    void deactivate();
    void show() { set_shown(true); }
    void hide() { set_shown(false); }
    void lights_on() { set_lights(true); }
    void lights_off() { set_lights(false); }
    void free_tiles();
    void destroy();

    // ---- water (Pool_water.cpp)
    void create_water();
    Water* get_water() const;
    void show_water_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2);
    void show_water_xy(int32_t tx, int32_t ty) { show_water_rect(tx, ty, tx, ty); }
    void show_water_tile(int32_t index);
    void hide_water_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2);
    void hide_water_xy(int32_t tx, int32_t ty) { hide_water_rect(tx, ty, tx, ty); }
    void hide_water_tile(int32_t index);
    void set_water_shown(int32_t flag);
    // A droplet at the point (z unused) with the angle, radius, strength
    // and shape the water takes; nothing without water.
    void disturb_water(float x, float y, float z, float angle, float radius, float strength,
                       int32_t shape);
    void release_water() { water_link.release(); }
    void free_water();
    // Cell kinds 0..4 of the base tiles of a tile rectangle, into a buffer
    // of its cell size; cells of empty tiles are not written.
    void cell_kinds(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, uint8_t* buffer,
                    int32_t buffer_width, int32_t buffer_height) const;
    // The rectangle and the raster offset as the water grid lies; false on
    // a floor turned by no quarter.
    bool water_rect(int32_t a, int32_t b, int32_t c, int32_t d, int32_t& x1, int32_t& y1,
                    int32_t& x2, int32_t& y2) const;
    bool water_offset(int32_t& ox, int32_t& oy) const;
    // The box of the water, for the camera; false without water.
    bool water_box(Box3& out) const;

    // ---- terrain
    void collect_terrain_sectors();
    void free_terrain_sectors();
    void cut_terrain_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2);
    void cut_terrain_xy(int32_t tx, int32_t ty) { cut_terrain_rect(tx, ty, tx, ty); }
    void cut_terrain_tile(int32_t index);
    void restore_terrain_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2);
    void restore_terrain_xy(int32_t tx, int32_t ty) { restore_terrain_rect(tx, ty, tx, ty); }
    void restore_terrain_tile(int32_t index);
    void refresh_terrain_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2);

    // ---- facilities and edge items (Pool_facilities.cpp)
    static bool is_facility(const Item& item);
    static bool is_edge_item(const Item& item);
    bool add_facility(const Item& item);
    bool remove_facility(const Item& item);
    Item* get_facility(int32_t n) const;
    int32_t facility_count() const { return facilities ? facilities->count() : 0; }
    bool check_facilities();
    int32_t check_facility(Item& item);
    bool add_edge_item(const Item& item);
    bool remove_edge_item(const Item& item);
    Item* get_edge_item(int32_t n) const;
    int32_t edge_item_count() const { return edge_items ? edge_items->count() : 0; }
    bool edge_item_tile(int32_t n, int32_t& tx, int32_t& ty) const;
    bool edge_item_front(int32_t n, int32_t& tx, int32_t& ty) const;
    int32_t edge_item_at(int32_t tx, int32_t ty) const;
    bool edge_item_faces(int32_t tile, int32_t nx, int32_t ny) const;

    // ---- saved form: the record, its layers, lists, stacks and usage
    int save(File& file) const;
    // Refused, changing nothing, when sizes or entries are out of range.
    int load(File& file);

    // ---- what the shared raster asks of a pool
    static PoolTileList& tile_list() { return pool_tile_list; }
    static bool connects(uint8_t kind);
    static int32_t model_number(int32_t kind, int32_t shape, int32_t variant);
    static int32_t corner_model(int32_t kind, int32_t corner_kind);
    void border_sides(uint8_t flags[4]) const { flags[0] = flags[1] = flags[2] = flags[3] = 0; }
    bool item_faces(int32_t index, int32_t nx, int32_t ny) const
    {
        return edge_item_faces(index, nx, ny);
    }
    bool fences_on() const { return outdoor != 0; }
    void refresh_tile(int32_t index);
    void bind(PoolTileModel& t) const { t.bind_to_pool(number); }
    void raster_moved();
    void tiles_changed() { update_upkeep(); }
    void take_number(int32_t n) { number = n; }

private:
    void activate_with(bool async);
    void set_shown(bool on);
    void set_lights(bool on);
    void set_cells_reserved(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, bool reserve);
    void terrain_pass(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, bool cut);
    void make_lists();
    // While a loop lays many tiles the upkeep is counted once at its end.
    bool upkeep_held_ = false;
};
