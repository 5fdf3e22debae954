// The cursors that lay pool and pathway tiles: the player drags a rectangle
// of tiles with the left button, the pool or pathway shows them as a
// preview while the drag lasts, and the release lays them. Pool tiles are
// 8 x 8 cells, pathway tiles 4 x 4. The twins share one base, which takes
// what differs between a pool and a pathway (the owner's raster and
// preview, and the floor's checks and changes for it) from a TileSide.
// The deleting twins (CObjectDelTile.h) stand on the same base.
#pragma once

#include "build/CObject.h"

#include <cstdint>

class Floor;

// What a tile cursor asks of its kind of tile owner and of the floor.
class TileSide
{
public:
    virtual ~TileSide() = default;

    virtual int32_t cells() const = 0; // a tile's side
    virtual float lift() const = 0;    // the footprint's height above the cursor
    // Whether the floor rounds the mouse cell for this kind.
    virtual bool snaps(const Floor& f) const = 0;
    virtual int32_t round_for_adding(int32_t v) const = 0;
    virtual int32_t round_for_deleting(int32_t v) const = 0;
    // The free position's offset from the mouse cell.
    virtual int32_t free_offset() const = 0;
    virtual bool has_busy_test() const = 0;
    // Whether a deleting rectangle must lie in the floor grid.
    virtual bool checks_grid() const = 0;

    // The floor's owner, made when missing only with create; 0 none.
    virtual int32_t owner_of_floor(Floor& f, bool create) const = 0;
    // The layout's or room's owner; 0 keeps the cursor's.
    virtual int32_t owner_of_layout(int32_t layout, bool create) const = 0;
    virtual int32_t owner_of_room(int32_t room, bool create) const = 0;

    // The owner's raster and preview.
    virtual bool exists(int32_t owner) const = 0;
    virtual bool is_simple(int32_t owner) const = 0;
    virtual void cell_to_tile(int32_t owner, int32_t x, int32_t y, int32_t& tx,
                              int32_t& ty) const = 0;
    virtual void tile_to_cell(int32_t owner, int32_t tx, int32_t ty, int32_t& x,
                              int32_t& y) const = 0;
    virtual void raster(int32_t owner, int32_t& columns, int32_t& rows) const = 0;
    virtual void owner_bounds(int32_t owner, int32_t& x, int32_t& y, int32_t& w,
                              int32_t& h) const = 0;
    virtual void move_to(int32_t owner, int32_t x, int32_t y) const = 0;
    virtual void clear_preview(int32_t owner) const = 0;
    virtual void show_preview(int32_t owner, int32_t kind, int32_t variant,
                              const int32_t r[4]) const = 0;
    virtual void commit_preview(int32_t owner) const = 0;
    virtual void remove_tiles(int32_t owner, const int32_t r[4]) const = 0;
    // What the owner re-checks after its tiles changed.
    virtual void after_change(int32_t owner) const = 0;
    virtual int32_t room_of(int32_t owner) const = 0;

    // The floor's checks and changes for the tile rectangle r.
    virtual int32_t can_add(Floor& f, const int32_t r[4]) const = 0;
    virtual int32_t can_add_in_room(Floor& f, const int32_t r[4], int32_t layout) const = 0;
    virtual void add(Floor& f, const int32_t r[4]) const = 0;
    virtual void add_in_room(Floor& f, int32_t kind, int32_t variant, const int32_t r[4],
                             int32_t room) const = 0;
    virtual int32_t can_delete(Floor& f, const int32_t r[4], int32_t room) const = 0;
    virtual void remove(Floor& f, const int32_t r[4], int32_t room) const = 0;

    // Help keys of section "HELPMESSAGE".
    virtual const char* can_add_key() const = 0;
    virtual const char* cannot_add_key() const = 0;
    virtual const char* can_delete_key() const = 0;
};

const TileSide& pool_tile_side();
const TileSide& path_tile_side();

// What the four tile cursors share: the owner, the left button of this
// frame and the last, the footprint at the side's height, the raster.
class CObjectTile : public CObject
{
public:
    static constexpr uint32_t colour_tile_allowed = 0x0AA0A0FFu;
    static constexpr uint32_t colour_tile_refused = 0x0AFFA0A0u;
    static constexpr float footprint_radius = 10000.0f;
    static constexpr const char* busy_key = "AddPoolTileHasUnit";

    const TileSide& side;
    int32_t tile_owner = 0;
    int32_t previous_button = 0;
    int32_t button = 0;

    explicit CObjectTile(const TileSide& s) : side(s) {}
    ~CObjectTile() override;

    void deinit() override;
    // Its own sector and footprint actor, nothing marked.
    void set_ghost(GameObject* g) override;
    void set_footprint(float x1, float y1, float x2, float y2, uint32_t colour) override;
    // At the same fixed height whatever lift it is given.
    void add_footprint(float x1, float y1, float x2, float y2, uint32_t colour,
                       float lift) override;
    void reserved38(int32_t) override {}
    void reserved39() override {}
    void reserved40() override {}
    // The floor's owner (the adding cursors make it when missing).
    void set_floor(int32_t f) override;
    // The layout's or the room's owner, for the kinds whose layouts and
    // rooms hold one; a pathway cursor keeps the floor's.
    virtual void set_layout(int32_t n);
    virtual void set_room(int32_t n);

    // The marked rectangle of tile origins, smaller corner first.
    void marked(int32_t out[4]) const;
    // The cells the marked tiles take.
    void tile_rect(int32_t out[4]) const;
    // Guests in the layout's rooms, or the floor's pool in use.
    bool busy() const;

protected:
    // The adding cursors make the owners they are given.
    virtual bool makes_owner() const = 0;
    bool has_layout() const;
    // The rounded cell under the mouse; false without a floor or a hit.
    bool mouse_cell(bool deleting, int32_t& x, int32_t& y, bool& held);
    // The tile of the cell, kept inside the owner's raster, as its origin.
    void clamp_to_raster(int32_t& x, int32_t& y) const;
    // A whole tile inside the owner's bounds, as near the cell as it goes.
    void free_position(int32_t& x, int32_t& y) const;
    // The button's state taken and the marked rectangle dragged out from
    // where it went down; true on the release, the rectangle left as it was.
    bool track_drag(int32_t x, int32_t y, bool held);
    // The cursor moved to the middle of the marked rectangle.
    void centre();
    // The footprint over the marked tiles, shown while something is marked.
    void show_mark();
};

class CObjectAddTile : public CObjectTile
{
public:
    int32_t tile_kind = 0;
    int32_t tile_variant = 0;
    int32_t preview_rect[4] = {-1, -1, -1, -1};

    explicit CObjectAddTile(const TileSide& s) : CObjectTile(s) {}
    ~CObjectAddTile() override;

    // The owner's preview dropped first.
    void deinit() override;
    void set_ghost(GameObject* g) override;
    int32_t follow_mouse() override;
    // 0 refused; on the open floor non-zero, in a layout the taking room.
    int32_t can_place() override;
    int32_t place(int32_t value) override;
    void validate() override;
    void set_tile_kind(int32_t k) { tile_kind = k; }
    void set_tile_variant(int32_t v) { tile_variant = v; }

protected:
    bool makes_owner() const override { return true; }
};

class CObjectAddPoolTile : public CObjectAddTile
{
public:
    CObjectAddPoolTile() : CObjectAddTile(pool_tile_side()) {}
};

class CObjectAddPathTile : public CObjectAddTile
{
public:
    CObjectAddPathTile() : CObjectAddTile(path_tile_side()) {}
};
