// A floor of a firm's building, or one of its outdoor floors: a grid of
// 32-unit cells read from the floor bitmap of its "floor" row and centred
// on the floor's position, the numbers of the items, item sets and rooms
// that stand on it, its window records, its path grid and its scene parts.
// Three kinds, made by the factory from the row's kind: Floor (a storey),
// OutdoorFloor and FloorLand (the firm's land plot). Every floor lives in
// floor_list and is named everywhere by its number there.
//
// The saved record is 147 bytes in the field order below (pointer slots
// written as 1 or 0), then the cell block, the three lists and the window
// records; the outdoor kinds add their two offsets.
#pragma once

#include "d3d9/D3D9Types.h"
#include "floors/FloorGridCell.h"

#include <cstddef>
#include <cstdint>

class Dynarr;
class File;
class Filemem;
class FloorSector;
class GridPath;
class Item;
class ItemSet;
class Light;
class Pool;
class Layout;
class Room;
class RoomArea;
class Scene;
class SceneSector;
class WorldSector;
struct FloorRow;
struct ItemDef;
struct ItemTypeRow;
class Texture;

#pragma pack(push, 1)
// A window item's record, kept while walls change (24 bytes, saved raw).
struct FloorWindow
{
    int32_t x1, y1, x2, y2;
    float direction; // radians, as the item had it
    int32_t item;    // may name an item that no longer exists
};
static_assert(sizeof(FloorWindow) == 24, "window records are 24 bytes");
#pragma pack(pop)

class Floor
{
public:
    static constexpr float cell_size = 32.0f;
    static constexpr float storey_height = 160.0f;
    static constexpr float level_base = 18.0f;
    static constexpr int32_t tile_cells = 32;
    static constexpr int32_t list_grow_step = 30;
    static constexpr int32_t window_grow_step = 8;
    // The grid is never larger than the bitmaps the tables can describe.
    static constexpr int32_t max_side = 4096;
    static constexpr int32_t record_size = 147;
    static constexpr int32_t outdoor_block_size = 8;

    // Fields, in the saved record's order.
    int32_t number = 0;
    int32_t firm = 0;
    int32_t row = 0;
    int32_t level = 0;
    int32_t width = 0;
    int32_t height = 0;
    D3DVECTOR position{}; // the grid's centre; z the height
    float direction = 0.0f;
    FloorGridCell* cells = nullptr;
    Dynarr* items = nullptr;
    Dynarr* item_sets = nullptr;
    Dynarr* rooms = nullptr;
    FloorWindow* windows = nullptr;
    int32_t window_count = 0;
    int32_t window_capacity = 0;
    uint8_t shown = 0;
    uint8_t sector_lights_dirty = 0;
    int32_t own_item = 0;
    SceneSector* sector = nullptr;
    Light* ambient_light = nullptr;
    Light* directional_light = nullptr;
    Texture* reflection_texture = nullptr;
    int32_t pool = 0;
    int32_t pathway = 0;
    int32_t floor_texture = 0;
    int32_t ceiling_texture = 0;
    int32_t inner_wall_texture = 0;
    int32_t outer_wall_texture = 0;
    int32_t wall_top_texture = 0;
    uint8_t highlighted = 0;
    FloorSector** tiles = nullptr;
    int32_t tiles_across = 0;
    int32_t tiles_down = 0;
    WorldSector* world_sector = nullptr;
    int32_t reserved_words[2] = {};
    GridPath* path_grid = nullptr;
    // Run time, never saved: every cell's path flags (cell_flags), row by
    // row, kept with the cells by every operation that changes them and
    // read by the path grid in place of its callback.
    uint16_t* cell_flag_words = nullptr;

    Floor() = default;
    virtual ~Floor();
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // The seventeen operations, in slot order.
    virtual void setup(int32_t row_number);
    virtual void on_firm_placed() {}
    virtual void clear();
    virtual int32_t rating() { return compute_rating(); }
    virtual bool is_indoor() const { return true; }
    virtual void item_cell_rect(D3DVECTOR& pos, float angle, float scale, float sx, float sy,
                                int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
    virtual void item_half_cell_rect(D3DVECTOR& pos, float angle, float scale, float sx, float sy,
                                     float& x1, float& y1, float& x2, float& y2);
    virtual bool is_open_air() const { return false; }
    virtual bool allows_pathways() const { return false; }
    virtual void build_sector(FloorSector* tile);
    virtual void rebuild_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    virtual bool allows_items() const { return true; }
    virtual bool allows_rooms() const { return true; }
    virtual bool allows_pool_tiles() const { return true; }
    virtual bool is_land() const { return false; }
    // 1 on success; 0 on a failed write, or a read that is refused (the
    // floor then keeps no part of it).
    virtual int save(File& file);
    virtual int load(File& file);

    // ---- factory, placement and position
    // A new floor of the row's kind; none for another kind or no row.
    static Floor* create(int32_t row_number);
    // The floor-table row, or none.
    const FloorRow* row_record() const;
    int32_t row_kind() const;
    void set_level(int32_t new_level);
    void set_position(float x, float y, float z);
    void set_size(int32_t w, int32_t h);
    void set_world_sector(WorldSector* s);
    int32_t place_stair_item(const Floor& source);
    int32_t place_lobby_door_item(const Floor& source);
    int32_t place_number() const;
    int32_t land_number() const;
    bool contains_point(float x, float y) const;
    int32_t room_at(int32_t x, int32_t y) const;
    // The floor code items list as allowed: -4 land, -3 level 1, -2 others.
    int32_t floor_code() const;

    // ---- hooks and figures
    void on_firm_closed();
    void on_firm_opened();
    void daily_process();
    void clear_for_load();
    float daily_upkeep() const;
    void daily_costs();
    int32_t compute_rating() const;
    int32_t count_free_cells() const;
    int32_t lit_area() const;
    bool random_free_position(D3DVECTOR& out) const;
    void extend_rect_over_walls(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;

    // ---- lists
    // The n-th entry (1-based) of a list; 0 outside it.
    static int32_t list_entry(const Dynarr* list, int32_t n);
    static int32_t list_count(const Dynarr* list);
    int32_t item_count() const { return list_count(items); }
    int32_t item_number(int32_t n) const { return list_entry(items, n); }
    int32_t item_set_count() const { return list_count(item_sets); }
    int32_t room_count() const { return list_count(rooms); }
    int32_t room_number(int32_t n) const { return list_entry(rooms, n); }
    Item* get_item(int32_t n) const;
    int32_t item_index(int32_t item) const;
    ItemSet* get_item_set(int32_t n) const;
    void add_item_set_number(int32_t set);
    void forget_item_set(int32_t set);
    Room* get_room(int32_t n) const;
    // Makes the lists that do not exist yet.
    void make_lists();
    void free_lists();

    // ---- the grid (FloorGrid.cpp)
    // A zeroed block of width x height cells; none for an empty size.
    bool alloc_grid();
    bool load_bitmap(Filemem& reader, const char* name);
    void free_grid();
    FloorGridCell* get_grid_cell(int32_t x, int32_t y) const
    {
        // One unsigned compare a side: the grid loops ask for every cell.
        const uint32_t w = width > 0 ? static_cast<uint32_t>(width) : 0u;
        const uint32_t h = height > 0 ? static_cast<uint32_t>(height) : 0u;
        if (!cells || static_cast<uint32_t>(x) >= w || static_cast<uint32_t>(y) >= h)
            return nullptr;
        return cells + static_cast<ptrdiff_t>(y) * width + x;
    }
    void mark_item_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t item);
    void unmark_item_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t item);
    void inc_room_wall_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void dec_room_wall_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void inc_area_wall_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void dec_area_wall_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void inc_door_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void dec_door_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void inc_lift_door_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void dec_lift_door_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void inc_in_room_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void dec_in_room_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void inc_open_room_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void dec_open_room_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void inc_area_cover_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void dec_area_cover_count(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void occupy_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void release_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void mark_window_run(int32_t x, int32_t y);
    void unmark_window_run(int32_t x, int32_t y);
    void mark_unit_footprint(int32_t unit);
    void unmark_unit_footprint(int32_t unit);
    void move_unit_footprint(int32_t unit, int32_t x, int32_t y);
    void mark_pool_tiles(int32_t pool_number, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void clear_pool_state(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool inside);
    void reserve_pool_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void release_pool_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool inside);
    void mark_path_tiles(int32_t pathway_number, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void clear_path_state(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool inside);
    void reserve_path_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void release_path_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool inside);
    bool cell_has_floor_tile(int32_t x, int32_t y) const;
    bool cell_has_ceiling_tile(int32_t x, int32_t y) const;
    bool cell_has_wall_top(int32_t x, int32_t y) const;
    int32_t wall_face_kind(int32_t x, int32_t y, int32_t side) const;
    bool cell_has_outer_face(int32_t x, int32_t y, int32_t side) const;
    // Asks the minimap for a new picture.
    static void request_minimap_redraw();

    // ---- grid coordinates and searches (Floor_coords.cpp)
    void grid_point_to_world(float u, float v, float& wx, float& wy) const;
    void half_grid_point_to_world(float u, float v, float& wx, float& wy) const;
    void grid_to_world(float u, float v, float& wx, float& wy) const;
    void world_to_grid(float wx, float wy, int32_t& x, int32_t& y) const;
    void world_to_half_grid(float wx, float wy, int32_t& x, int32_t& y) const;
    bool rect_is_free(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool nearest_free_cell(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& out_x,
                           int32_t& out_y, int32_t unused = 0) const;
    float surface_height_at(int32_t x, int32_t y) const;
    bool wall_facing_for_angle(int32_t x, int32_t y, float angle, float& facing) const;
    bool wall_facing_open_side(int32_t x, int32_t y, float& facing) const;
    bool can_stand_at(int32_t x, int32_t y) const;

    // ---- placement checks (Floor_checks.cpp)
    bool check_item_position(Item& item, bool skip_floor_code, bool skip_support);
    int32_t check_item_with_room(Item& item, int32_t layout, int32_t area, bool skip_kind,
                                 bool relaxed);
    bool check_item_set_position(ItemSet* set);
    int32_t check_item_set_with_room(ItemSet* set, int32_t layout, int32_t area);
    bool check_item_removable(Item& item) { return check_item_movable(item); }
    bool check_item_movable(Item& item);
    bool check_item_set_removable(ItemSet* set) { return check_item_set_movable(set); }
    bool check_item_set_movable(ItemSet* set);
    bool item_allowed_on_floor(const Item& item, bool skip) const;
    bool check_standing_item(Item& item);
    bool check_lift_clearance(const Item& item) const;
    // No lift of the firm, widened five cells on the side its angle (turned
    // by the steps) names, meets the rectangle.
    bool rect_clear_of_lifts(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t turn) const;
    bool rect_outside_rooms(const Item& item) const;
    bool check_item_ground(const Item& item) const;
    bool check_same_letter_overlap(Item& item) const;
    bool check_wall_item_neighbours(const Item& item) const;
    bool check_under_ceiling_items(const Item& item) const;
    bool check_ceiling_item_over_tall(const Item& item) const;
    bool check_interaction_cells(const Item& item) const;
    bool check_other_interactions(const Item& item) const;
    bool check_restrict_areas(const Item& item) const;
    bool check_rooms_accept_item(const Item& item) const;
    bool check_land_entrance(const Item& item) const;
    bool check_changing_room_sides(const Item& item) const;
    bool check_back_to_wall(const Item& item) const;
    bool check_object_support(const Item& item) const;
    bool check_wall_item(const Item& item);
    bool check_on_wall(const Item& item) const;
    bool check_wall_item_sides(const Item& item) const;
    bool check_wall_item_overlap(const Item& item) const;

    // ---- items and item sets (Floor_items.cpp)
    int32_t place_item(Item& templ, bool charge);
    int32_t place_item_checked(Item& templ, int32_t room);
    int32_t add_item_set(ItemSet& templ);
    int32_t add_item_set_in_room(ItemSet& templ, int32_t room);
    int32_t apply_item_settings(Item& item, uint32_t flags);
    int32_t remove_item(Item& item);
    int32_t remove_item_set(ItemSet& set);
    void remove_all_items();
    int32_t pick_up_item(Item& item);
    int32_t put_down_item(Item& item);
    int32_t move_item(Item& item, Item& templ);
    int32_t move_item_in_room(Item& item, Item& templ, int32_t room);
    int32_t move_item_set(ItemSet& set, ItemSet& templ);
    int32_t move_item_set_in_room(ItemSet& set, ItemSet& templ, int32_t room);
    void drop_loose_wall_items();
    void decorate_walls(int32_t def);
    void decorate_columns(Item& templ, int32_t side);
    void decorate_rows(Item& templ, int32_t side);
    int32_t register_pool_item(const Item& item);
    int32_t unregister_pool_item(const Item& item);

    // ---- item queries (Floor_queries.cpp)
    static constexpr int32_t max_candidates = 128;
    int32_t count_items_of_class(int32_t item_class) const;
    int32_t count_items_of_type(int32_t type) const;
    int32_t count_set_items_of_class(int32_t item_class) const;
    int32_t count_set_items_of_type(int32_t type) const;
    int32_t random_item_number_of_type(int32_t type) const;
    int32_t random_item_number_of_class(int32_t item_class) const;
    int32_t choose_item_of_type(int32_t type, int32_t bias) const;
    int32_t choose_item_of_class(int32_t item_class, int32_t bias) const;
    int32_t choose_free_item_of_class(int32_t item_class) const;
    int32_t choose_free_item_of_type(int32_t type) const;
    bool passes_pool_test(const Item& item) const;
    // Candidate i's number by its weight: with a bias and two or more
    // candidates the weights become bias x (mean - w) / mean + 50, at least
    // 1 (weights is changed so); else a uniform pick. 0 for none.
    static int32_t weighted_pick(const int32_t* numbers, int32_t* weights, int32_t n, int32_t bias);

    // ---- window records (FloorWindow.cpp)
    int32_t add_window();
    void remove_window(int32_t item);
    int32_t window_of_item(int32_t item) const;
    int32_t window_at(int32_t x, int32_t y) const;
    int32_t window_item_type_at(int32_t x, int32_t y) const;
    int32_t window_item_type(int32_t record) const;
    void replace_items();
    void free_windows();

    // ---- doors and the path grid (Floor_paths.cpp)
    int32_t door_item_type(int32_t x, int32_t y) const;
    int32_t find_door_item(int32_t x, int32_t y) const;
    int32_t lift_door_item_type(int32_t x, int32_t y) const;
    int32_t find_lift_door_item(int32_t x, int32_t y) const;
    void create_path_grid();
    void free_path_grid();
    static int32_t grid_width(Floor* floor);
    static int32_t grid_height(Floor* floor);
    static int32_t grid_query_none(Floor*, int32_t, int32_t, int32_t, int32_t, int32_t);
    // The flags of one cell, as grid_cell_flags gives them; 0 outside the
    // grid. Inline: the path finder and the grid loops ask for every cell.
    uint16_t cell_flags(int32_t x, int32_t y) const
    {
        const FloorGridCell* c = get_grid_cell(x, y);
        return c ? c->path_flags() : 0;
    }
    static uint16_t* grid_cell_flags(uint16_t* out, Floor* floor, int32_t x, int32_t y)
    {
        *out = floor ? floor->cell_flags(x, y) : 0;
        return out;
    }
    // The flag words of the cells of a rectangle (clipped to the grid), or
    // of one cell, read again from the cells: what changes cells outside
    // the grid operations calls them.
    void refresh_cell_flags(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void refresh_cell_flag(int32_t x, int32_t y)
    {
        const FloorGridCell* c = get_grid_cell(x, y);
        if (c && cell_flag_words)
            cell_flag_words[static_cast<ptrdiff_t>(y) * width + x] = c->path_flags();
    }
    // Every cell's flag word, the array made when missing, and the array
    // handed to the path grid.
    void refresh_all_cell_flags();

    // ---- sector tiles (FloorSector.cpp)
    static int32_t sector_count_for(int32_t n) { return n <= 0 ? 0 : (n - 1) / tile_cells + 1; }
    static int32_t sector_origin(int32_t i) { return i * tile_cells; }
    // Frees the old table, then one tile per 32 x 32 block, each given the
    // floor's number and position.
    void build_cell_table();
    // Every tile hidden and deleted.
    void free_cell_table();
    // The tile of that column and row of tiles; none outside the table.
    FloorSector* cell_entry(int32_t column, int32_t row_index) const;
    void after_grid_loaded() {}
    template <class F> void for_each_tile(F f) const
    {
        for (int32_t j = 0; j < tiles_down; ++j)
            for (int32_t i = 0; i < tiles_across; ++i)
                if (FloorSector* t = cell_entry(i, j))
                    f(*t);
    }

    // ---- surfaces, textures and display (Floor_surfaces.cpp, Floor_display.cpp)
    // Texture of surface type 0 (floor), 1 (inner wall) or 4 (ceiling): the
    // floor's choice, else the row's; 0 for other types.
    int32_t texture_id(int32_t type) const;
    int32_t outer_wall_texture_id() const;
    int32_t wall_top_texture_id() const;
    // Re-texturing in place: 0 the row's default.
    void set_floor_texture(int32_t t);
    void set_ceiling_texture(int32_t t);
    void set_inner_wall_texture(int32_t t);
    void set_outer_wall_texture(int32_t t);
    void set_wall_top_texture(int32_t t);
    // Row of "set_t"; nothing for 0.
    void apply_texture_set(int32_t set_row);
    // The last "set_t" row matching the floor's wall, floor and ceiling; 0 none.
    int32_t texture_set_row() const;
    // Of the floor texture; 0 without one.
    float gloss() const;
    void refresh_reflection(int32_t rebuild);
    void reflection_on();
    void make_reflection_texture();
    // The reflection off on every tile and the actors drawn into it.
    void free_reflection();
    void free_reflection_texture();
    void show_highlight(bool on);
    void set_highlighted(uint8_t flag);
    // The display mode every floor shows (0 all, 1 no walls, 2 floor tiles
    // only), kept in the game's record, which the save holds. Refused
    // (nothing changes) for modes other than 2 while the floor editor is in
    // its mode 7, 8 or 10.
    void set_display_mode(int32_t mode);
    void apply_brightness();
    // The floor's cells into a 32-bit picture, grid row 0 at the bottom.
    void draw_map(uint32_t* picture, int32_t pitch) const;
    void draw_unit_dots(uint32_t* picture, int32_t pitch) const;
    // The widest vector unit the picture's passes may use; it starts at the
    // widest the processor has, and tests narrow it to check every path.
    enum MapVectors : int32_t
    {
        map_plain = 0,
        map_avx2 = 1,
        map_avx512 = 2,
    };
    static int32_t map_vectors;

    // ---- the floor in the scene (Floor_scene.cpp)
    // The clock of the sliced loading; tests put their own in.
    static uint32_t (*slice_clock)();
    static constexpr uint32_t slice_ms = 10;
    void create_sector();
    void enable_sector();
    void show_now();
    void show();
    void load_sliced();
    void hide();
    void leave_scene();
    void attach_own_item();
    void detach_own_item();
    bool own_item_ready() const;
    // The world view's focus change.
    void on_focus();
    void on_unfocus() {}

    // ---- pool and pathway tiles (Floor_pools.cpp): checks answer false
    // (or 0) without a help text; rectangles are inclusive cells.
    int32_t get_or_create_pathway();
    void release_pathway();
    int32_t get_or_create_pool();
    void release_pool();
    bool can_add_path_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool add_path_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Room 0: the open floor.
    bool can_delete_path_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t room);
    bool delete_path_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t room);
    bool can_add_path_tiles_in_room(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t layout);
    bool add_path_tiles_in_room(int32_t kind, int32_t variant, int32_t x1, int32_t y1, int32_t x2,
                                int32_t y2, int32_t room);
    bool can_add_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool add_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // For a room its number when its layout agrees, else 0; on the open
    // floor 1 or 0.
    int32_t can_delete_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t room);
    bool delete_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t room);
    // The room of the layout that takes the tiles, or 0.
    int32_t can_add_pool_tiles_in_room(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       int32_t layout, int32_t layout_area);
    bool add_pool_tiles_in_room(int32_t kind, int32_t variant, int32_t x1, int32_t y1, int32_t x2,
                                int32_t y2, int32_t room);
    bool pool_is_unused() const;
    // A cell centre (height 0) in the water or on deck beside its tile's
    // furniture, within the attempts, each of which counts; false, out
    // untouched, else.
    bool random_pool_position(D3DVECTOR& out, int32_t attempts, bool basin) const;
    bool random_position_in_pool(const Pool& p, D3DVECTOR& out, int32_t attempts, bool basin) const;
    // ---- rooms and room areas of the floor (rooms/Floor_rooms.cpp)
    // A refusal is 0 with its reason as the game's help text where it has one.
    int32_t check_new_room(int32_t x, int32_t y, float dir, int32_t layout);
    // The same for a layout that need not be in the layout list.
    int32_t check_new_room(int32_t x, int32_t y, float dir, const Layout& layout);
    int32_t add_room_from_layout(int32_t x, int32_t y, float dir, int32_t layout);
    int32_t check_room_not_in_use(Room& room, bool item_flag);
    int32_t remove_room(Room& room);
    void remove_all_rooms();
    Room* find_room_of_layout_kind(int32_t code) const;
    int32_t pick_up_room(Room& room);
    int32_t set_room_down(Room& room);
    int32_t move_room(Room& room, int32_t x, int32_t y, float dir);
    int32_t check_room_resize(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Room& room);
    int32_t resize_room(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Room& room);
    int32_t check_new_room_area(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                int32_t layout);
    int32_t add_room_area_in_room(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  int32_t room);
    int32_t check_room_area_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, RoomArea& area);
    int32_t move_room_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2, RoomArea& area);
    int32_t check_room_area_removable(RoomArea& area, bool item_flag);
    void fit_rect_in_room(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t layout);
    // Counts every room a floor's room list took or dropped, for what is
    // kept by the rooms of a floor.
    static uint32_t room_changes;
    // The room list's order is the rooms' numbers on the floor.
    void append_room(int32_t room);
    void forget_room(int32_t room);
    void renumber_rooms(int32_t from);
    bool check_room_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool check_room_doors(int32_t x, int32_t y, float dir, int32_t layout);
    bool check_room_floor_items(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool check_room_restrict_areas(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool check_room_entrances(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;

protected:
    // Reads the row, its bitmap and the lists; the level is the caller's.
    void setup_from_row(int32_t row_number);
    // The outdoor kinds' clear.
    void clear_outdoor();
    // The tiles follow the floor's position and world sector.
    void move_tiles();
    void pass_world_sector(WorldSector* s);
    // The scene sector out of the scene (none: the current world's); no
    // tile keeps it; sector and lights none.
    void delete_sector_from_scene(Scene* scene);
    // The flag words to the path grid when it has the floor's size; else
    // (and without a grid) the grid reads the cells through its callback.
    void hand_cell_flags_to_path_grid();
    // Counter steps over a rectangle clipped to the grid.
    void step_field(FloorGridCell::Field f, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    bool up);
};

// Cell rectangles hold both corners.
inline bool rect_holds(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y)
{
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}
inline bool rects_meet(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t bx1, int32_t by1,
                       int32_t bx2, int32_t by2)
{
    return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2;
}

class OutdoorFloor : public Floor
{
public:
    float offset_x = 0.0f; // from the firm's position
    float offset_y = 0.0f;

    ~OutdoorFloor() override;
    void setup(int32_t row_number) override;
    void clear() override;
    int32_t rating() override;
    bool is_indoor() const override { return false; }
    void item_cell_rect(D3DVECTOR& pos, float angle, float scale, float sx, float sy, int32_t& x1,
                        int32_t& y1, int32_t& x2, int32_t& y2) override;
    bool is_open_air() const override { return true; }
    void build_sector(FloorSector* tile) override;
    void rebuild_area(int32_t, int32_t, int32_t, int32_t) override {}
    bool allows_rooms() const override { return false; }
    int save(File& file) override;
    int load(File& file) override;
    // Casts a vertical segment through the item's x, y onto the ground;
    // true when a plane was hit (the position is then on it).
    bool drop_onto_ground(D3DVECTOR& pos) const;
};

class FloorLand final : public OutdoorFloor
{
public:
    void setup(int32_t row_number) override;
    void on_firm_placed() override;
    bool allows_pathways() const override { return true; }
    bool is_land() const override { return true; }
};
