// A room area: one layout area laid onto one room's floor. It raises the
// area counters of the cells under it, tells guests and staff which of its
// items to use and where to stand, and for four area kinds records who uses
// it: kind 15 two guests, kinds 26 and 27 one holding customer, kind 30 one
// guest being served. The factory makes the kind class of an area kind;
// every room area lives in room_area_list.
//
// The saved block is the 71-byte image of the fields below (references as
// they stand, cleared again on loading); the kinds append 8 (kind 15) or 4
// (kinds 26, 27 and 30) bytes of their own.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>

class File;
class Floor;
class Item;
class LayoutArea;
class Light;
class Room;
class RoomAreaSector;
class SceneSector;
class WorldSector;
struct D3DVECTOR;

class RoomArea
{
public:
    static constexpr int32_t block_size = 71;
    static constexpr int32_t kind_two_users = 15;
    static constexpr int32_t kind_held_a = 26;
    static constexpr int32_t kind_held_b = 27;
    static constexpr int32_t kind_served = 30;
    static constexpr int32_t max_choices = 15;

    // Fields, in the saved block's order.
    uint8_t spare0 = 0;
    uint8_t lifted = 0;
    uint8_t built = 0;
    uint8_t walls_counted = 0;
    uint8_t border_reserved = 0;
    int32_t number = 0;
    int32_t room = 0;
    int32_t layout_area = 0;
    int32_t kind = 0;
    int32_t x1 = 0; // on the room's floor, border included
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t display_mode = 0;
    uint8_t needs_relight = 0;
    WorldSector* world_sector = nullptr;
    uint8_t highlight = 0;
    SceneSector* sector = nullptr;
    Light* grey_light = nullptr;
    Light* spot_light = nullptr;
    RoomAreaSector** cells = nullptr;
    int32_t columns = 0;
    int32_t rows = 0;

    RoomArea() = default;
    virtual ~RoomArea();
    RoomArea(const RoomArea&) = delete;
    RoomArea& operator=(const RoomArea&) = delete;

    // The two operations of the kinds: the block, then the kind's own
    // fields; 1 on success, 0 on a failed write or a refused read (nothing
    // of a refused block is taken).
    virtual int save(File& file) const;
    virtual int load(File& file);

    // A new area of the kind class of the area kind.
    static RoomArea* create(int32_t area_kind);
    Room* room_of() const;
    Floor* floor_of() const;
    LayoutArea* layout_area_of() const;
    bool holds(int32_t cx, int32_t cy) const
    {
        return cx >= x1 && cx <= x2 && cy >= y1 && cy <= y2;
    }

    // ---- set-up and the grid
    void setup(int32_t room_number, int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2,
               int32_t layout_area_number);
    void set_rect(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2)
    {
        x1 = ax1, y1 = ay1, x2 = ax2, y2 = ay2;
    }
    void count_walls();
    void uncount_walls();
    void lift();
    void put_down();
    // The border reservation of a lifted area goes (its four wall lines).
    void release_border();
    // The destructor's work; safe to run again.
    void release();

    // ---- kind 15: two users (false or 0 on other kinds)
    bool can_accept_user(int32_t unit) const;
    bool add_user(int32_t unit);
    void remove_user(int32_t unit);
    // ---- kind 30: one guest served (false or 0 on other kinds)
    int32_t can_serve_unit(int32_t unit);
    bool is_held_by(int32_t unit) const;
    bool holder_gone() const;
    void reset_items();

    // ---- queries
    int32_t choose_item() const;
    bool random_free_position(D3DVECTOR& out) const;
    static int32_t random_item_type();
    uint8_t option_level(int32_t n) const;
    void set_option_level(int32_t n, uint8_t value);
    SceneSector* get_scene() const { return sector; }
    void decorate_walls(int32_t def);

    // ---- display (RoomArea_display.cpp, the cell table in RoomAreaSector.cpp)
    void build_cell_table();
    void free_cell_table();
    // The sector cell of the column and row; none outside the table or without one.
    RoomAreaSector* cell_entry(int32_t column, int32_t row_index) const;
    void build_all();
    void build_sector_once();
    void build_sector();
    void build_cells();
    void refresh_cells();
    void refresh_models();
    void release_display();
    void set_world_sector(WorldSector* s);
    void set_brightness(float b);
    void apply_display_mode();
    void set_highlight(bool on);
    void show_highlight(bool on);
    void set_display_mode(int32_t mode);
    void set_floor_texture(int32_t t);
    void set_ceiling_texture(int32_t t);
    void set_wall_texture(int32_t t);
    void refresh_reflection(int32_t force);
    void reflection_on();
    void reflection_off();
    // The gloss of the layout area's floor texture; 0 without one.
    float gloss() const;
    // The floor, ceiling and wall planes of every sector cell, while lifted.
    void show_planes(bool on);
    // The static lighting of the cells' floor, ceiling and wall planes
    // again from the area's sector.
    void add_cells_to_scene();
    // The face on a side (0 +x, 1 +y, 2 -x, 3 -y) of a floor cell: 0 none,
    // 1 wall, 2 window, 3 door.
    int32_t wall_face_kind(int32_t x, int32_t y, int32_t direction) const;
    // The world middle of the area's rectangle at its floor's height; false
    // without a floor.
    bool centre(float& wx, float& wy, float& wz) const;

protected:
    // The kind's own bytes after the block.
    virtual int32_t own_size() const { return 0; }
    virtual void own_bytes(uint8_t*) const {}
    virtual bool take_own_bytes(const uint8_t*) { return true; }

private:
    void build_cell(RoomAreaSector& c, int32_t column, int32_t row_index);
    template <class Each> void each_cell(Each each) const;
    void set_texture(int surface, int32_t slot, int32_t t);
    void set_reflected(bool on);
    void decorate_pass(Item& templ, bool columns);
};

class RoomAreaKind15 : public RoomArea
{
public:
    int32_t user1 = 0;
    int32_t user2 = 0;

protected:
    int32_t own_size() const override { return 8; }
    void own_bytes(uint8_t* out) const override;
    bool take_own_bytes(const uint8_t* in) override;
};

class RoomAreaKind26 : public RoomArea
{
public:
    uint16_t holder = 0; // customer number; 0 free
    int16_t use_count = 0;

    bool can_take(int32_t customer) const { return holder == 0 || holder == customer; }
    bool take(int32_t customer);
    // One use less; at 0 the holder goes.
    void release_holder();
    bool is_held_by(int32_t customer) const { return holder != 0 && holder == customer; }

protected:
    int32_t own_size() const override { return 4; }
    void own_bytes(uint8_t* out) const override;
    bool take_own_bytes(const uint8_t* in) override;
};

// The same fields and rules as kind 26.
class RoomAreaKind27 final : public RoomAreaKind26
{};

class RoomAreaKind30 final : public RoomArea
{
public:
    int32_t holder = 0; // the unit served

protected:
    int32_t own_size() const override { return 4; }
    void own_bytes(uint8_t* out) const override;
    bool take_own_bytes(const uint8_t* in) override;
};

// Every room area, by 1-based number; a removed area leaves an empty slot.
class RoomAreaList
{
public:
    static constexpr int32_t grow_step = 200;

    RoomAreaList();
    ~RoomAreaList();
    RoomAreaList(const RoomAreaList&) = delete;
    RoomAreaList& operator=(const RoomAreaList&) = delete;

    void init() {}
    int32_t add(int32_t area_kind);
    int32_t append(RoomArea* area);
    void add_blank();
    void remove(int32_t n);
    void free();
    RoomArea* get(int32_t n) const { return list_.get_as<RoomArea>(n); }
    int32_t count() const { return list_.count(); }
    PtrArray& array() { return list_; }

    // The save-game section: slot count, per slot 0 or the kind of the
    // area's layout area and the area, then the free list.
    int save(File& file) const;
    int load(File& file);

private:
    PtrArray list_;
};

extern RoomAreaList room_area_list;
