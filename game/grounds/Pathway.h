// A pathway: the footpath layer of one owner (a firm's land floor, a room of
// it, or a layout), a raster of tiles of 4 x 4 cells over the owner's
// rectangle with a base layer and a preview layer of tile objects. The
// player picks a kind and an option; each tile's look comes from its
// neighbours (Pathway_shape.cpp). Laid tiles mark the floor's cells, cost
// money when committed and give units their arrival cells
// (Pathway_queries.cpp).
#pragma once

#include "grounds/Pathways.h"
#include "grounds/TileRaster.h"
#include "ilib/Dynarr.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class File;
class Floor;

#pragma pack(push, 1)
// The saved image of the record; pointer words are 0 or 1 and tell which
// parts follow.
struct PathwayImage
{
    int32_t number;            // 0
    int32_t floor;             // 4
    int32_t layout;            // 8
    int32_t room;              // 12
    int32_t origin_x;          // 16
    int32_t origin_y;          // 20
    int16_t width;             // 24
    int16_t height;            // 26
    uint8_t fenced;            // 28
    int32_t shown;             // 29
    int32_t models_built;      // 33
    uint32_t tiles;            // 37
    int32_t tile_slots;        // 41
    int32_t tile_count;        // 45
    uint32_t preview;          // 49
    int32_t preview_slots;     // 53
    int32_t preview_count;     // 57
    int32_t preview_rect[4];   // 61
    uint32_t stacks[6];        // 77
    int32_t stack_capacity[6]; // 101
    int32_t stack_count[6];    // 125
    int32_t reserved[7];       // 149
    uint32_t spare_list;       // 177
    uint32_t gates;            // 181
};
#pragma pack(pop)
static_assert(sizeof(PathwayImage) == 185, "pathway records are 185 bytes");
static_assert(offsetof(PathwayImage, tiles) == 37);
static_assert(offsetof(PathwayImage, tile_slots) == 41);
static_assert(offsetof(PathwayImage, preview) == 49);
static_assert(offsetof(PathwayImage, preview_slots) == 53);
static_assert(offsetof(PathwayImage, stacks) == 77);
static_assert(offsetof(PathwayImage, stack_capacity) == 101);
static_assert(offsetof(PathwayImage, spare_list) == 177);
static_assert(offsetof(PathwayImage, gates) == 181);

class Pathway : public TileRaster<Pathway, PathTileModel, 4>
{
public:
    static constexpr int32_t tile_price = 200; // paid for a tile laid on an empty position
    static constexpr int32_t gate_type = 343;
    static constexpr int32_t reach_nodes = 256;

    uint8_t fenced = 0;
    int32_t shown = 0;
    std::unique_ptr<Dynarr> spare_list;
    std::unique_ptr<Dynarr> gates;

    Pathway() = default;
    ~Pathway() { destroy(); }
    Pathway(const Pathway&) = delete;
    Pathway& operator=(const Pathway&) = delete;

    // ---- owner and raster (Pathway.cpp)
    void init(int32_t floor_number, int32_t layout_number, int32_t room_number);
    void destroy();
    void owner_bounds(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const;
    bool is_simple() const;
    Floor* floor_of() const;

    // ---- tiles
    void show_preview_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2,
                            int32_t y2);
    void clear_preview_tiles(bool rebuild_now);
    void commit_preview_tiles();
    void remove_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void place_tile_object(int32_t object, int32_t index, const float position[3],
                           int32_t direction);
    void commit_preview_tile(int32_t index);
    int32_t price() const { return tile_count * 40; }
    void add_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void copy_rotated(const Pathway& source, int32_t placed_x1, int32_t placed_y1,
                      int32_t quarter_turns);
    void shift(int32_t dx, int32_t dy);

    // ---- floor cells
    void mark_tile_cells(int32_t index);
    void cell_kinds(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, uint8_t* buffer,
                    int32_t row_length, int32_t rows) const;
    void reserve_preview_cells(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2);
    void release_preview_cells(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2);

    // ---- lifecycle
    void activate() { activate_with(false); }
    void activate_async() { activate_with(true); }
    // The floor's other show path.
    void activate_other() { activate_async(); }
    void load_sliced();
    void deactivate();
    // A pathway has no surface of its own to rebuild for the floor's reflection.
    void refresh_height() {}
    void lights_on() { set_lights(true); }
    void lights_off() { set_lights(false); }

    // ---- queries for units and firms (Pathway_queries.cpp)
    bool find_free_cell(int32_t& x, int32_t& y, int32_t& direction, int32_t mode) const;
    bool at_open_edge(int32_t x, int32_t y) const;
    bool nearest_tile(int32_t tx, int32_t ty, int32_t& out_tx, int32_t& out_ty,
                      int32_t start_radius) const;
    int32_t reachable_tiles(int32_t tx, int32_t ty, int32_t depth, int32_t max_count, int32_t* xs,
                            int32_t* ys) const;
    // The four street flags of the owner's land: after the last column,
    // before the first, after the last row, before the first; false
    // without a land.
    bool street_flags(uint8_t flags[4]) const;

    // ---- shape rebuild (Pathway_shape.cpp): the shared rebuild under this
    // system's names, and its gates.
    void push(int32_t stack, int32_t index, bool mark) { queue_tile(stack, index, mark); }
    int32_t pop(int32_t stack) { return pop_tile(stack); }
    void rebuild() { rebuild_shapes(); }
    int32_t target_stack(int32_t index) const { return variant_stage_of(index); }
    void notify_neighbours(int32_t stack, int32_t index) { propagate_variant(stack, index); }
    void neighbour_shape(int32_t index, uint8_t& shape, int32_t& direction,
                         uint8_t corners[4]) const
    {
        shape_of(index, shape, direction, corners);
    }
    void open_sides(int32_t index, bool& left, bool& right, bool& down, bool& up) const
    {
        fence_sides(index, left, right, down, up);
    }
    bool add_gate(int32_t item);
    bool remove_gate(int32_t item);
    int32_t gate_count() const { return gates ? gates->count() : 0; }
    int32_t gate_item(int32_t n) const;
    int32_t gate_on_tile(int32_t tx, int32_t ty) const;
    bool gate_tile(int32_t n, int32_t& tx, int32_t& ty) const;
    bool gate_front_tile(int32_t n, int32_t& tx, int32_t& ty) const;
    bool gate_faces(int32_t index, int32_t neighbour) const;

    // ---- saved form: the record, its layers, lists and stacks
    int save(File& file) const;
    // Refused, changing nothing, when sizes or entries are out of range.
    int load(File& file);

    // ---- what the shared raster asks of a pathway
    static PathTileList& tile_list() { return path_tile_list; }
    static bool connects(uint8_t kind);
    static int32_t model_number(int32_t kind, int32_t shape, int32_t variant);
    static int32_t corner_model(int32_t kind, int32_t corner_kind);
    void border_sides(uint8_t flags[4]) const { street_flags(flags); }
    bool item_faces(int32_t index, int32_t nx, int32_t ny) const
    {
        return in_raster(nx, ny) && gate_faces(index, nx + ny * width);
    }
    bool fences_on() const { return fenced != 0; }
    void refresh_tile(int32_t index) { mark_tile_cells(index); }
    void bind(PathTileModel& t) const { t.bind_to_pathway(number); }
    void raster_moved() {}
    void tiles_changed() {}
    void take_number(int32_t n) { number = n; }

private:
    void pay(float amount) const;
    void activate_with(bool async);
    void set_lights(bool on);
    void set_cells_reserved(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, bool reserve);
};
