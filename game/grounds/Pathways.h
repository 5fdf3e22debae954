// The pathway system: every pathway of the game in one list, and the list
// of pathway tile objects. A tile object is the visible tile at one raster
// position of a pathway: its model item ("path%04d"), up to four corner
// pieces and four fences ("poolfence"), and the look the shape rebuild
// gives it.
#pragma once

#include "ilib/PtrArray.h"

#include <cstddef>
#include <cstdint>

class File;
class Item;
class Pathway;

#pragma pack(push, 1)
class PathTileModel
{
public:
    // Marks of the shape rebuild, in `marks`.
    static constexpr uint8_t refresh_mark = 0x0F;
    static constexpr uint8_t queued_mark = 0xF0;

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
    void destroy();
    void bind_to_pathway(int32_t p);

    void activate();
    void activate_async();
    void load_sliced();
    void deactivate();

    void set_model(int32_t n);
    void set_shown(bool on);
    void set_position(float x, float y, float z);
    void set_direction(int32_t degrees, bool turn);
    void set_kind(uint8_t k);
    void set_shape(uint8_t s);
    void set_variant(uint8_t v);
    void set_option(uint8_t v);
    void set_corner_flag(int32_t n, uint8_t v);
    void set_corner(int32_t n, int32_t model);
    void set_fence(int32_t n, bool on);

    bool has_corner_flags() const;
    bool has_fences() const;
    bool has_refresh_mark() const { return (marks & refresh_mark) != 0; }
    bool has_queued_mark() const { return (marks & queued_mark) != 0; }
    void mark_refresh() { marks = static_cast<uint8_t>((marks & queued_mark) | 1); }

    // Records of "pathbitmap"; 0 when it has none.
    int32_t bitmap_of_tile() const;
    int32_t bitmap_of_corner(int32_t n) const;

    void lights_on();
    void lights_off();
    bool is_highlighted() const;
    void set_highlight(bool on);

    // The whole 74-byte record; a load refuses numbers out of range.
    int save(File& file) const;
    int load(File& file);

private:
    Item* main_item() const;
    // The items of its parts that exist: main, corners, fences.
    template <class F> void each_item(F f) const;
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
class PathTileList : public PtrArray
{
public:
    PathTileList();
    ~PathTileList();

    void init() {}
    void clear();
    int32_t add_new(int32_t tile_number);
    void remove(int32_t n);
    PathTileModel* get(int32_t n) const { return get_as<PathTileModel>(n); }

    int save(File& file) const;
    // A refused image leaves the list as it was.
    int load(File& file);
};

// Every pathway by number; a freed number is taken by the next pathway.
class Pathways : public PtrArray
{
public:
    Pathways();
    ~Pathways();

    void init() {}
    void free();
    int32_t add_pathway(int32_t floor, int32_t layout, int32_t room);
    void remove_pathway(int32_t n);
    Pathway* get(int32_t n) const { return get_as<Pathway>(n); }

    int save(File& file) const;
    // Refused, with the list as it was, when a record is bad or names a
    // tile object that is not alive.
    int load(File& file);
};

extern PathTileList path_tile_list;
extern Pathways pathways;
