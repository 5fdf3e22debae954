// The pool system: every pool of the game in one list, and the list of
// pool tile objects. A tile object is the visible tile at one raster
// position of a pool: its model item ("pool00%d%d"), up to four corner
// pieces and four fences ("poolfence"), and the look the shape rebuild
// gives it.
#pragma once

#include "grounds/GroundList.h"
#include "grounds/TileModel.h"

#include <cstddef>
#include <cstdint>

class File;
class Pool;
class World;

#pragma pack(push, 1)
class PoolTileModel : public TileModel<PoolTileModel>
{
public:
    uint8_t built = 0;
    int32_t item = 0;
    int16_t own_number = 0;
    int16_t tile_number = 0; // model 0..99
    int16_t pool = 0;
    int16_t direction = 0; // degrees: 0, 90, 180 or 270
    uint8_t kind = 0;      // 1..5; 2 when created
    uint8_t shape = 0;     // 1..6; 0 until computed
    uint8_t variant = 0;
    uint8_t option = 0;
    uint8_t flags = 0; // low four bits refresh, high four bits queued
    uint8_t corner_flags[4] = {};
    int32_t corner_items[4] = {};
    int32_t corner_codes[4] = {};
    uint8_t fence_flags[4] = {};
    int32_t fence_items[4] = {};

    void init(int32_t tile_number);
    void bind_to_pool(int32_t pool_number);
    // Tile numbers other than 0 and 1 show water.
    bool is_water_tile() const { return tile_number != 0 && tile_number != 1; }

    // The whole 74-byte record; a load refuses values out of range.
    int save(File& file) const;
    int load(File& file);

    // What the shared tile behaviour reads and writes.
    uint8_t mark_bits() const { return flags; }
    void put_mark_bits(uint8_t m) { flags = m; }
    int32_t corner_code(int32_t i) const { return corner_codes[i]; }
    void put_corner_code(int32_t i, int32_t v) { corner_codes[i] = v; }
    uint8_t fence_flag(int32_t i) const { return fence_flags[i]; }
    void put_fence_flag(int32_t i, uint8_t v) { fence_flags[i] = v; }
    void put_built() { built = 1; }
    void put_unbuilt() { built = 0; }
    int32_t list_number() const { return own_number; }
    int32_t owner() const { return pool; }
    World* owner_world() const;
    void take_number(int32_t n) { own_number = static_cast<int16_t>(n); }
    // The "item" record of code "pool00%d%d" of n, and its "itembitmap"
    // record; 0 for none.
    static int32_t item_type(int32_t n);
    static int32_t bitmap(int32_t n);
    // While one lives, item_type answers a number again from its first
    // look-up: the tables stay as they are while a pool lays its tiles,
    // which asks for the same few models a tile at a time.
    class TypeLookups
    {
    public:
        TypeLookups();
        ~TypeLookups();
        TypeLookups(const TypeLookups&) = delete;
        TypeLookups& operator=(const TypeLookups&) = delete;
    };
};
#pragma pack(pop)
static_assert(sizeof(PoolTileModel) == 74, "pool tile objects are 74 bytes");
static_assert(offsetof(PoolTileModel, item) == 1);
static_assert(offsetof(PoolTileModel, own_number) == 5);
static_assert(offsetof(PoolTileModel, tile_number) == 7);
static_assert(offsetof(PoolTileModel, pool) == 9);
static_assert(offsetof(PoolTileModel, kind) == 13);
static_assert(offsetof(PoolTileModel, flags) == 17);
static_assert(offsetof(PoolTileModel, corner_items) == 22);
static_assert(offsetof(PoolTileModel, corner_codes) == 38);
static_assert(offsetof(PoolTileModel, fence_flags) == 54);
static_assert(offsetof(PoolTileModel, fence_items) == 58);

// Every pool tile object by number; numbers freed are taken again at once.
class PoolTileList : public GroundList<PoolTileModel>
{
public:
    PoolTileList() : GroundList(64, 0) {}
    ~PoolTileList() { clear(); }

    void init() {}
    int32_t add_new(int32_t tile_number) { return add_init(tile_number); }
    // A refused image leaves the list as it was.
    int load(File& file) { return load_tiles(file); }
};

// Every pool by number; a freed number is taken by the next pool.
class PoolSys : public GroundList<Pool>
{
public:
    PoolSys();
    ~PoolSys();

    void init() {}
    void free();
    // The new pool's number, also when its owner was refused.
    int32_t add_pool(int32_t floor, int32_t layout, int32_t room);
    void remove_pool(int32_t n);
    void frame_step() {}
    // Refused, with the list as it was, when a record is bad or names a
    // tile object that is not alive.
    int load(File& file);
};

extern PoolTileList pool_tile_list;
extern PoolSys pool_sys;
