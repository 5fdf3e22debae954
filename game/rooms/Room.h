// A room: one copy of a layout laid onto a floor, a rectangle of floor cells
// turned by one of four directions, whose outer ring is its wall line. It
// holds its items, item sets and room areas by number, its scene sector with
// two lights, its block table, the customer who occupies it and twelve month
// figures. The factory makes the kind class of a room type code; every room
// lives in room_list.
//
// The saved record is the 180-byte image of the fields below (references
// written as they stand, and cleared again on loading), then the lists that
// exist as Dynarr images in the order items, item sets, areas; the kinds
// with fields of their own append them as one block.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>
#include <memory>

class Actor;
class Dynarr;
class File;
class Floor;
class Item;
class ItemSet;
class Layout;
class Light;
class RoomArea;
class RoomSector;
class SceneSector;
class WorldSector;
struct D3DVECTOR;

class Room
{
public:
    static constexpr int32_t record_size = 180;
    static constexpr int32_t stat_count = 6;
    static constexpr int32_t list_grow_step = 30;
    // Statistics.
    static constexpr int32_t stat_income = 0;
    static constexpr int32_t stat_sold_cost = 1;
    static constexpr int32_t stat_wages = 2;
    static constexpr int32_t stat_costs = 3;
    static constexpr int32_t stat_training = 4;
    static constexpr int32_t stat_losses = 5;

    // Fields, in the saved record's order.
    int32_t number = 0;
    int32_t layout = 0;
    int32_t floor = 0;
    uint8_t type_code = 0;
    int32_t guest_unit = 0;
    int32_t customer = 0;
    float direction = 0.0f; // radians, one of the four right angles to its floor
    int32_t width = 0;      // cells along the floor's x, wall ring included
    int32_t height = 0;
    int32_t x = 0; // first column and row on the floor grid
    int32_t y = 0;
    uint8_t built = 0;
    uint8_t lifted = 0;
    uint8_t shown = 0;
    uint8_t walls_counted = 0;
    uint8_t border_reserved = 0;
    uint8_t occupied = 0;
    uint8_t number_on_floor = 0;
    uint8_t lights_on = 0;
    uint8_t dye = 0;
    float month_stats[stat_count] = {};
    int32_t spare74[4] = {};
    float last_month_stats[stat_count] = {};
    int32_t spare114[5] = {};
    SceneSector* sector = nullptr;
    Light* grey_light = nullptr;
    Light* spot_light = nullptr;
    uint8_t relight = 0;
    WorldSector* world_sector = nullptr;
    uint8_t highlight = 0;
    RoomSector** cells = nullptr;
    int32_t columns = 0;
    int32_t rows = 0;
    std::unique_ptr<Dynarr> items;
    std::unique_ptr<Dynarr> item_sets;
    std::unique_ptr<Dynarr> areas;
    int32_t pool = 0;

    Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // The thirteen operations, in slot order; the destructor is `delete`.
    virtual ~Room();
    virtual void reset();
    virtual void setup(int32_t at_x, int32_t at_y, float dir, int32_t floor_number,
                       int32_t layout_number);
    virtual void release();
    virtual void on_created() {}
    virtual void after_move() {}
    virtual void on_firm_closed();
    virtual void on_firm_opened();
    virtual void refresh_contents();
    virtual int32_t move(int32_t to_x, int32_t to_y, float dir);
    virtual void detach_items();
    // 1 on success; 0 on a failed write or a refused read (the room then
    // takes nothing of it).
    virtual int save(File& file);
    virtual int load(File& file);

    // ---- factory, conversions and records (Room.cpp)
    // A new room of the kind class of the code; the code kept as a byte.
    static Room* create(int32_t code);
    Layout* layout_of() const;
    Floor* floor_of() const;
    void set_layout(int32_t n) { layout = n; }
    void set_floor(int32_t n) { floor = n; }
    void set_direction(float dir);
    // Its direction less its floor's, in 256 steps a turn.
    uint8_t relative_direction() const;
    // Layout cells and an angle (radians) to floor cells and the angle
    // turned with the room, and back; 0 with the outputs untouched when the
    // room's relative direction is no right angle.
    int layout_to_floor(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float angle, int32_t& ox1,
                        int32_t& oy1, int32_t& ox2, int32_t& oy2, float& out_angle) const;
    int floor_to_layout(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float angle, int32_t& ox1,
                        int32_t& oy1, int32_t& ox2, int32_t& oy2, float& out_angle) const;
    int32_t last_column() const { return x + width - 1; }
    int32_t last_row() const { return y + height - 1; }
    bool holds_cell(int32_t cx, int32_t cy) const
    {
        return cx >= x && cx <= last_column() && cy >= y && cy <= last_row();
    }
    void set_number_on_floor(int32_t n);
    bool cell_has_floor_tile(int32_t cx, int32_t cy) const;
    bool cell_has_ceiling_tile(int32_t cx, int32_t cy) const;
    bool cell_has_cover_tile(int32_t cx, int32_t cy) const;
    int32_t wall_face_kind(int32_t cx, int32_t cy, int32_t side) const;
    void set_lights(bool on);
    void set_dye(int32_t new_dye, int32_t layout_area);
    void set_occupied(uint8_t arrival);
    void clear_occupancy();
    void check_in();
    float layout_rating() const;
    void add_to_account(int32_t index, float amount, bool only_income);
    void add_to_statistic(int32_t kind, float amount, bool mapped);
    void roll_statistics();

    // Lists.
    int32_t item_count() const;
    int32_t item_set_count() const;
    int32_t area_count() const;
    int32_t item_number(int32_t n) const;
    int32_t item_set_number(int32_t n) const;
    int32_t area_number(int32_t n) const;
    Item* get_item(int32_t n) const;
    ItemSet* get_item_set(int32_t n) const;
    RoomArea* get_area(int32_t n) const;
    void forget_item(int32_t item);
    void forget_item_set(int32_t set);
    void forget_area(int32_t area);

    // ---- set-up, walls, lifting and moving (Room_setup.cpp)
    void build_from_layout();
    void unbuild();
    void count_walls();
    void uncount_walls();
    int32_t lift();
    int32_t put_down();
    void set_open(int32_t mode);
    bool is_open() const;
    bool check_delete();

    // ---- a new rectangle and the room's areas (Room_resize.cpp)
    int32_t check_resize(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    int32_t pay_resize(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    int32_t add_area(const RoomArea& templ);
    int32_t remove_area(RoomArea& area);
    int32_t move_area(int32_t layout_area, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    int32_t check_area_walls(const RoomArea& templ);

    // ---- item placement checks (Room_checks.cpp)
    bool check_item_position(Item& item, int32_t room_area, bool relaxed);
    // Every existing cell of the item's rectangle is a wall without a door
    // and no window cell without its run mark.
    bool cells_on_wall(const Item& item) const;
    // No restrict area (other than of types 4, 5 and 6) of the room's items
    // that are not picked up covers the item ('C' items always pass).
    bool outside_restrict_areas(const Item& item) const;

    // ---- items of the room (Room_items.cpp)
    int32_t add_item(Item& templ);
    int32_t add_item_set(ItemSet& templ);
    int32_t remove_item(Item& item);
    int32_t remove_item_set(ItemSet& set);
    bool check_item_removal(Item& item);
    int32_t pick_up_item(Item& item);
    int32_t put_down_item(Item& item);
    int32_t move_item(Item& item, Item& templ);
    int32_t move_item_set(ItemSet& set, const ItemSet& templ);
    int32_t apply_item_setting(Item& item, uint32_t value);
    void decorate_walls(int32_t def);
    // The room's copy of a layout item, the first found from the last; null
    // when none.
    Item* copy_of(int32_t layout_item) const;
    ItemSet* set_copy_of(int32_t layout_set) const;

    // ---- services, the query half (Room_services.cpp)
    int random_free_position2(D3DVECTOR& out) const;
    int random_free_position(D3DVECTOR& out, int32_t layout_area) const;
    int random_free_position_near(D3DVECTOR& out, float wx, float wy, int32_t radius) const;
    int random_free_position_near_in_area(D3DVECTOR& out, float wx, float wy, int32_t radius,
                                          int32_t layout_area) const;
    int centre_position(D3DVECTOR& out) const;
    int32_t count_units_inside(bool guests_only) const;
    int32_t sort_key() const;
    int32_t count_areas_of_kind(int32_t area_kind) const;
    RoomArea* find_area_of_kind(int32_t area_kind) const;
    RoomArea* random_area_of_kind(int32_t area_kind) const;
    RoomArea* choose_area_for_unit(int32_t area_kind, int32_t unit) const;
    int same_area(float x1, float y1, float x2, float y2) const;
    int32_t area_number_at(float wx, float wy) const;
    // The last area with that layout area, or none.
    RoomArea* find_area(int32_t layout_area) const;
    SceneSector* get_scene() const;
    void set_world_sector(WorldSector* s);

    // ---- display (Room_display.cpp, the block table in RoomSector.cpp)
    void build_sector();
    void create_lights();
    void set_brightness(float b);
    void light_cell_planes();
    void rebuild_all();
    void show();
    void refresh_models();
    void build_missing_cells();
    void rebuild();
    void refresh_cells();
    void detach_cells();
    void set_highlight(bool on);
    void free_pool_water();
    void build_cell_table();
    void free_cell_table();
    // The block of the column and row; none outside the table or without one.
    RoomSector* cell_entry(int32_t column, int32_t row_index) const;
    // The floor editor's current display mode on the room.
    void apply_display_mode();
    // ---- surfaces of the blocks (Room_surfaces.cpp)
    // The block's surface built or refilled; none when it covers no cell
    // (its mesh is then gone).
    Actor* create_floor_mesh(RoomSector& b);
    Actor* create_ceiling_mesh(RoomSector& b);
    Actor* create_overlay_mesh(RoomSector& b);
    Actor* create_wall_mesh(RoomSector& b);
    Actor* create_cover_mesh(RoomSector& b);
    // Retextures every block's surface in place (0: the default texture),
    // its coordinates rescaled by the old over the new texel size.
    void apply_floor_texture(int32_t t);
    void apply_ceiling_texture(int32_t t);
    void apply_wall_texture(int32_t t);
    // The gloss of the layout's floor texture; 0 without one.
    float gloss() const;
    void refresh_reflection(int32_t rebuild);
    void reflection_on();
    void reflection_off();
    void show_highlight(bool on);
    // Modes 0 and 1 show the walls, 2 hides them; the editor's build modes
    // take only 2.
    void set_display_mode(int32_t mode);
    // From afar the cover shows and the items but doors hide.
    void show_cover(bool on);
    // The floor, ceiling, wall and cover surfaces of every block, while the
    // room is lifted.
    void show_surfaces(bool on);

    // ---- item choice and counts (Room_choice.cpp): random among the
    // candidates, 0 when none. An area is a room-area number unless named
    // a kind or a layout area; include_areas 0 keeps to items outside them.
    bool item_usable(int32_t item) const;
    int32_t choose_item_of_class(int32_t item_class, int32_t include_areas) const;
    int32_t find_item_for_unit(int32_t type, int32_t include_areas) const;
    int32_t choose_item_of_type_in_area(int32_t area_kind, int32_t type) const;
    // The first n entries of skip are left out; set 0 takes any.
    int32_t choose_item_of_class_for_area(int32_t area, int32_t item_class, int32_t n,
                                          const int32_t* skip, int32_t set) const;
    int32_t find_item_for_activity(int32_t area, int32_t type, int32_t n = 0,
                                   const int32_t* skip = nullptr, int32_t set = 0) const;
    // Area, class and type -1 take any.
    int32_t find_facing_item(int32_t item, int32_t position, int32_t area, int32_t item_class,
                             int32_t type) const;
    int32_t find_facing_tv(int32_t item, int32_t unused, int32_t area) const;
    int32_t choose_door() const;
    // Layout area 0 takes any door.
    int32_t choose_door_in_area(int32_t layout_area) const;
    int32_t choose_seat_table() const;
    int32_t choose_free_seat() const;
    int32_t count_items_of_class(int32_t item_class) const;
    int32_t count_usable_items_of_type(int32_t type) const;
    int32_t count_usable_items_of_type_in_area(int32_t area_kind, int32_t type) const;
    int32_t count_usable_items_of_class_in_area_no(int32_t area, int32_t item_class) const;
    int32_t count_usable_items_of_type_in_area_no(int32_t area, int32_t type) const;

    // ---- meeting rooms and type-105 items (Room_kinds.cpp)
    int32_t layout_value(int32_t layout_number, int32_t layout_area, int32_t count) const;
    int32_t meeting_area_price(int16_t layout_area, int32_t count) const;
    int32_t meeting_area_cost(int32_t layout_area, int32_t count) const;
    int32_t pick_free_meeting_area() const;
    int32_t count_meeting_areas() const;
    int32_t meeting_area_use_sum() const;
    int32_t meeting_area_of_unit(int32_t unit) const;
    // Room areas of kinds 30, 31 and 32 all present.
    bool has_meeting_areas() const;
    int32_t choose_free_type105_item() const;

    // ---- rent and rate (Room_rent.cpp): a staffed room's rent level is its
    // service level (the restaurant's quality), 1..rent_levels; other kinds
    // have none.
    static constexpr int32_t rent_levels = 10;
    // 0 for a kind without rent levels.
    int32_t rent_level() const;
    // The rent level set when the kind has them and 1 <= level <=
    // rent_levels; false, changing nothing, otherwise.
    bool set_rent(int32_t level);
    // The layout's price level stepped up by a random step of 0..n-1
    // levels, within the room kind's price bounds, through
    // Layout::set_price, so that the prices and the opinions about them
    // follow; nothing for n below 1 or a room without its layout.
    void adjust_rate(int32_t n);

    // ---- pools (Room_pool.cpp): operations on a missing pool change
    // nothing and answer false.
    int32_t get_or_create_pool();
    bool rebuild_pool_from_layout();
    void release_pool();
    bool reserve_pool_cells();
    bool mark_pool_cells();
    // True when the item went into (or out of) the pool's facility or edge list.
    bool register_pool_item(const Item& item);
    bool unregister_pool_item(const Item& item);
    // No guest's cell lies in the room's rectangle.
    bool no_guest_inside() const;
    // Pool tiles in floor cells (Layout_pools.cpp).
    bool can_add_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    int32_t add_pool_tiles(int32_t kind, int32_t variant, int32_t x1, int32_t y1, int32_t x2,
                           int32_t y2);
    bool delete_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

private:
    // The block's surfaces built at the room's centre and put into the scene.
    void build_block(RoomSector& b, int32_t column, int32_t row_index);
    Actor* create_surface(RoomSector& b, int n);
    void apply_texture(int surface, int32_t slot, int32_t t);
    void set_reflected(bool on);
    // The floor editor works on this room or one of its areas.
    bool edited_by_tool() const;

protected:
    // Undoes the set-up; the kinds' releases end with it.
    void release_base();
    void make_lists();

private:
    bool check_rect_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool check_rect_rooms(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool check_rect_floor_items(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool check_rect_restrict_areas(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool check_rect_entrances(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool wall_items_free() const;
    bool check_floor_item(Item& item);
    bool check_door(Item& item);
    bool check_object(Item& item, int32_t room_area, bool relaxed);
    bool check_wall_item(Item& item, int32_t room_area);
    bool check_cell_rules(const Item& item) const;
    bool interaction_cells_clear(const Item& item) const;
    bool blocks_interactions(const Item& item) const;
    bool own_restrict_areas_clear(const Item& item) const;
    bool back_against_wall(const Item& item) const;
    bool object_supported(const Item& item) const;
    bool has_duplicate(const Item& item, int32_t room_area) const;
    bool faces_partner(const Item& item, int32_t room_area) const;
    bool door_access(const Item& item) const;
    void decorate_pass(Item& templ, bool columns, int32_t side);
};

// Every room, by 1-based number; a freed number is given out again at once.
class RoomList
{
public:
    static constexpr int32_t grow_step = 200;

    RoomList();
    ~RoomList();
    RoomList(const RoomList&) = delete;
    RoomList& operator=(const RoomList&) = delete;

    void init() {}
    // A new room of the code, listed; its number.
    int32_t create(int32_t code);
    // Lists a room made elsewhere; the list owns it from now on. 0 for none.
    int32_t append(Room* room);
    void add_blank();
    // Runs the room's release and deletes it; then frees the slot.
    void remove(int32_t n);
    void free();
    Room* get(int32_t n) const { return list_.get_as<Room>(n); }
    int32_t count() const { return list_.count(); }
    PtrArray& array() { return list_; }

    // The save-game section: slot count, per slot 0 or the code of the
    // room's layout kind and the room, then the free list.
    int save(File& file) const;
    int load(File& file);

private:
    PtrArray list_;
};

extern RoomList room_list;
