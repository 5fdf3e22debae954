// The pathway system: every pathway of the game in one list, and the list
// of pathway tile objects. A tile object is the visible tile at one raster
// position of a pathway: its model item ("path%04d"), up to four corner
// pieces and four fences ("poolfence"), and the look the shape rebuild
// gives it.
#pragma once

#include "grounds/GroundList.h"
#include "grounds/TileModel.h"

#include <cstddef>
#include <cstdint>

class File;
class Pathway;
class World;

#pragma pack(push, 1)
class PathTileModel : public TileModel<PathTileModel>
{
public:
    uint8_t loaded = 0;
    int32_t item = 0;
    int16_t number = 0;
    int16_t tile_number = 0;
    int16_t pathway = 0;
    int16_t direction = 0; // degrees: 0, 90, 180 or 270
    uint8_t kind = 0;
    uint8_t shape = 0;
    uint8_t variant = 0;
    uint8_t option = 0;
    uint8_t marks = 0;
    uint8_t corner_flags[4] = {};
    int32_t corner_items[4] = {};
    int32_t corner_numbers[4] = {};
    uint8_t fences[4] = {};
    int32_t fence_items[4] = {};

    void init(int32_t tile_number);
    void bind_to_pathway(int32_t p);
    bool is_highlighted() const;
    void set_highlight(bool on);

    // The whole 74-byte record; a load refuses values out of range.
    int save(File& file) const;
    int load(File& file);

    // What the shared tile behaviour reads and writes.
    uint8_t mark_bits() const { return marks; }
    void put_mark_bits(uint8_t m) { marks = m; }
    int32_t corner_code(int32_t i) const { return corner_numbers[i]; }
    void put_corner_code(int32_t i, int32_t v) { corner_numbers[i] = v; }
    uint8_t fence_flag(int32_t i) const { return fences[i]; }
    void put_fence_flag(int32_t i, uint8_t v) { fences[i] = v; }
    void put_built() { loaded = 1; }
    void put_unbuilt() { loaded = 0; }
    int32_t list_number() const { return number; }
    int32_t owner() const { return pathway; }
    World* owner_world() const;
    void take_number(int32_t n) { number = static_cast<int16_t>(n); }
    // The "item" record of code "path%04d" of n, and its "pathbitmap"
    // record; 0 for none.
    static int32_t item_type(int32_t n);
    static int32_t bitmap(int32_t n);
};
#pragma pack(pop)
static_assert(sizeof(PathTileModel) == 74, "pathway tile objects are 74 bytes");
static_assert(offsetof(PathTileModel, item) == 1);
static_assert(offsetof(PathTileModel, tile_number) == 7);
static_assert(offsetof(PathTileModel, kind) == 13);
static_assert(offsetof(PathTileModel, marks) == 17);
static_assert(offsetof(PathTileModel, corner_items) == 22);
static_assert(offsetof(PathTileModel, corner_numbers) == 38);
static_assert(offsetof(PathTileModel, fences) == 54);
static_assert(offsetof(PathTileModel, fence_items) == 58);

// Every tile object by number; numbers freed are taken again at once.
class PathTileList : public GroundList<PathTileModel>
{
public:
    PathTileList() : GroundList(64, 0) {}
    ~PathTileList() { clear(); }

    void init() {}
    int32_t add_new(int32_t tile_number) { return add_init(tile_number); }
    // A refused image leaves the list as it was.
    int load(File& file) { return load_tiles(file); }
};

// Every pathway by number; a freed number is taken by the next pathway.
class Pathways : public GroundList<Pathway>
{
public:
    Pathways();
    ~Pathways();

    void init() {}
    void free();
    // The new pathway's number, also when its owner was refused.
    int32_t add_pathway(int32_t floor, int32_t layout, int32_t room);
    void remove_pathway(int32_t n);
    // Refused, with the list as it was, when a record is bad or names a
    // tile object that is not alive.
    int load(File& file);
};

extern PathTileList path_tile_list;
extern Pathways pathways;
