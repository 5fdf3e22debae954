/*
 * Lays pool and pathway tiles by dragging, with one cursor logic for both kinds. Two stateless
 * TileSide objects translate its questions into calls on a pool or pathway and on the floor.
 * follow_mouse turns the mouse into a cell, fits it to the owner, updates the drag and, on the
 * release, tests and lays the tiles; validate keeps the owner's preview and the coloured footprint
 * in step with the marked rectangle. That rectangle holds tile origins, not cells, and is widened
 * by a tile's size wherever cells are needed. The owner number must be set before any of this has
 * an effect.
 */
#include "build/CObjectAddTile.h"

#include "dialog/DialogManager.h"
#include "en3d/Actor.h"
#include "en3d/SceneSector.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Pool.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include <algorithm>

namespace {

Pool* pool_at(int32_t n)
{
    return pool_sys.get(n);
}

// Pools: tiles of 8 cells; outdoors and on land the mouse cell is rounded.
class PoolSide final : public TileSide
{
public:
    int32_t cells() const override { return 8; }
    float lift() const override { return 10.0f; }
    bool snaps(const Floor& f) const override { return f.is_open_air(); }
    // Clears the low bits, which rounds down for negative cells too: 13 gives 12 and -1 gives -4.
    // Adding therefore moves in steps of half a tile.
    int32_t round_for_adding(int32_t v) const override { return v & ~3; }
    // A finer step than for adding: 15 gives 14 here but 12 there.
    int32_t round_for_deleting(int32_t v) const override { return v & ~1; }
    // The mouse is the tile's centre.
    int32_t free_offset() const override { return 4; }
    bool has_busy_test() const override { return true; }
    bool checks_grid() const override { return true; }

    int32_t owner_of_floor(Floor& f, bool create) const override
    {
        // Without create, a stored number counts only while its pool still exists; otherwise the
        // answer is 0, the same as for no pool.
        return create ? f.get_or_create_pool() : (pool_at(f.pool) ? f.pool : 0);
    }
    int32_t owner_of_layout(int32_t layout, bool create) const override
    {
        Layout* l = layout_list.get(layout);
        if (!l)
            return 0;
        return create ? l->get_or_create_pool() : (pool_at(l->pool) ? l->pool : 0);
    }
    int32_t owner_of_room(int32_t room, bool create) const override
    {
        Room* r = room_list.get(room);
        if (!r)
            return 0;
        return create ? r->get_or_create_pool() : (pool_at(r->pool) ? r->pool : 0);
    }

    // The test to make before the raster and preview calls below, which use the pool without
    // checking for null.
    bool exists(int32_t owner) const override { return pool_at(owner) != nullptr; }
    bool is_simple(int32_t owner) const override { return pool_at(owner)->is_simple(); }
    void cell_to_tile(int32_t owner, int32_t x, int32_t y, int32_t& tx, int32_t& ty) const override
    {
        pool_at(owner)->cell_to_tile(x, y, tx, ty);
    }
    void tile_to_cell(int32_t owner, int32_t tx, int32_t ty, int32_t& x, int32_t& y) const override
    {
        pool_at(owner)->tile_to_cell(tx, ty, x, y);
    }
    void raster(int32_t owner, int32_t& columns, int32_t& rows) const override
    {
        const Pool* p = pool_at(owner);
        columns = p->width, rows = p->height;
    }
    void owner_bounds(int32_t owner, int32_t& x, int32_t& y, int32_t& w, int32_t& h) const override
    {
        pool_at(owner)->owner_bounds(x, y, w, h);
    }
    void move_to(int32_t owner, int32_t x, int32_t y) const override
    {
        pool_at(owner)->move_to(x, y);
    }
    void clear_preview(int32_t owner) const override { pool_at(owner)->clear_preview_tiles(true); }
    void show_preview(int32_t owner, int32_t kind, int32_t variant,
                      const int32_t r[4]) const override
    {
        pool_at(owner)->show_preview_tiles(static_cast<uint8_t>(kind),
                                           static_cast<uint8_t>(variant), r[0], r[1], r[2], r[3]);
    }
    void commit_preview(int32_t owner) const override { pool_at(owner)->commit_preview_tiles(); }
    void remove_tiles(int32_t owner, const int32_t r[4]) const override
    {
        pool_at(owner)->remove_tiles(r[0], r[1], r[2], r[3]);
    }
    void after_change(int32_t owner) const override { pool_at(owner)->check_facilities(); }
    // Unlike its neighbours this accepts an owner that no longer exists and answers 0.
    int32_t room_of(int32_t owner) const override
    {
        const Pool* p = pool_at(owner);
        return p ? p->room : 0;
    }

    int32_t can_add(Floor& f, const int32_t r[4]) const override
    {
        return f.can_add_pool_tiles(r[0], r[1], r[2], r[3]) ? 1 : 0;
    }
    int32_t can_add_in_room(Floor& f, const int32_t r[4], int32_t layout) const override
    {
        // The result is passed on unchanged, not reduced to 0 or 1, because can_place returns it
        // and place then uses it as the room that takes the tiles.
        return f.can_add_pool_tiles_in_room(r[0], r[1], r[2], r[3], layout, 0);
    }
    void add(Floor& f, const int32_t r[4]) const override
    {
        f.add_pool_tiles(r[0], r[1], r[2], r[3]);
    }
    void add_in_room(Floor& f, int32_t kind, int32_t variant, const int32_t r[4],
                     int32_t room) const override
    {
        f.add_pool_tiles_in_room(kind, variant, r[0], r[1], r[2], r[3], room);
    }
    int32_t can_delete(Floor& f, const int32_t r[4], int32_t room) const override
    {
        return f.can_delete_pool_tiles(r[0], r[1], r[2], r[3], room);
    }
    void remove(Floor& f, const int32_t r[4], int32_t room) const override
    {
        f.delete_pool_tiles(r[0], r[1], r[2], r[3], room);
    }

    const char* can_add_key() const override { return "AddPoolTileCanAdd"; }
    const char* cannot_add_key() const override { return "AddPoolTileCannotAdd"; }
    const char* can_delete_key() const override { return "DelPoolTileCanDel"; }
};

// Pathways: tiles of 4 cells on the land; rounded toward zero.
class PathSide final : public TileSide
{
public:
    int32_t cells() const override { return 4; }
    float lift() const override { return 4.0f; }
    bool snaps(const Floor& f) const override { return f.allows_pathways(); }
    // Integer division drops the remainder: 7 gives 4, and -3 gives 0 where rounding down would
    // give -4.
    int32_t round_for_adding(int32_t v) const override { return v / 4 * 4; }
    int32_t round_for_deleting(int32_t v) const override { return v / 4 * 4; }
    int32_t free_offset() const override { return 0; }
    bool has_busy_test() const override { return false; }
    bool checks_grid() const override { return false; }

    int32_t owner_of_floor(Floor& f, bool create) const override
    {
        // As for pools, a stored number whose pathway is gone reads as 0.
        return create ? f.get_or_create_pathway() : (pathways.get(f.pathway) ? f.pathway : 0);
    }
    // Layouts hold no pathways: the floor's stays the owner.
    int32_t owner_of_layout(int32_t, bool) const override { return 0; }
    int32_t owner_of_room(int32_t, bool) const override { return 0; }

    // The raster and preview calls below need this to hold, since they use the pathway without a
    // null check.
    bool exists(int32_t owner) const override { return pathways.get(owner) != nullptr; }
    bool is_simple(int32_t owner) const override { return pathways.get(owner)->is_simple(); }
    void cell_to_tile(int32_t owner, int32_t x, int32_t y, int32_t& tx, int32_t& ty) const override
    {
        pathways.get(owner)->cell_to_tile(x, y, tx, ty);
    }
    void tile_to_cell(int32_t owner, int32_t tx, int32_t ty, int32_t& x, int32_t& y) const override
    {
        pathways.get(owner)->tile_to_cell(tx, ty, x, y);
    }
    void raster(int32_t owner, int32_t& columns, int32_t& rows) const override
    {
        const Pathway* p = pathways.get(owner);
        columns = p->width, rows = p->height;
    }
    void owner_bounds(int32_t owner, int32_t& x, int32_t& y, int32_t& w, int32_t& h) const override
    {
        pathways.get(owner)->owner_bounds(x, y, w, h);
    }
    void move_to(int32_t owner, int32_t x, int32_t y) const override
    {
        pathways.get(owner)->move_to(x, y);
    }
    void clear_preview(int32_t owner) const override
    {
        pathways.get(owner)->clear_preview_tiles(true);
    }
    void show_preview(int32_t owner, int32_t kind, int32_t variant,
                      const int32_t r[4]) const override
    {
        pathways.get(owner)->show_preview_tiles(
            static_cast<uint8_t>(kind), static_cast<uint8_t>(variant), r[0], r[1], r[2], r[3]);
    }
    void commit_preview(int32_t owner) const override
    {
        pathways.get(owner)->commit_preview_tiles();
    }
    void remove_tiles(int32_t owner, const int32_t r[4]) const override
    {
        pathways.get(owner)->remove_tiles(r[0], r[1], r[2], r[3]);
    }
    // Pathways have nothing to check again after a change, whereas pools check their facilities.
    void after_change(int32_t) const override {}
    int32_t room_of(int32_t owner) const override
    {
        const Pathway* p = pathways.get(owner);
        return p ? p->room : 0;
    }

    int32_t can_add(Floor& f, const int32_t r[4]) const override
    {
        return f.can_add_path_tiles(r[0], r[1], r[2], r[3]) ? 1 : 0;
    }
    int32_t can_add_in_room(Floor& f, const int32_t r[4], int32_t layout) const override
    {
        return f.can_add_path_tiles_in_room(r[0], r[1], r[2], r[3], layout) ? 1 : 0;
    }
    void add(Floor& f, const int32_t r[4]) const override
    {
        f.add_path_tiles(r[0], r[1], r[2], r[3]);
    }
    void add_in_room(Floor& f, int32_t kind, int32_t variant, const int32_t r[4],
                     int32_t room) const override
    {
        f.add_path_tiles_in_room(kind, variant, r[0], r[1], r[2], r[3], room);
    }
    int32_t can_delete(Floor& f, const int32_t r[4], int32_t room) const override
    {
        return f.can_delete_path_tiles(r[0], r[1], r[2], r[3], room) ? 1 : 0;
    }
    void remove(Floor& f, const int32_t r[4], int32_t room) const override
    {
        f.delete_path_tiles(r[0], r[1], r[2], r[3], room);
    }

    const char* can_add_key() const override { return "AddPathTileCanAdd"; }
    const char* cannot_add_key() const override { return "AddPathTileCannotAdd"; }
    const char* can_delete_key() const override { return "DelPathTileCanDel"; }
};

// One shared object of each kind is enough, as neither holds any data. Cursors keep a reference to
// it, so it has to outlive them.
const PoolSide pool_side;
const PathSide path_side;

} // namespace

const TileSide& pool_tile_side()
{
    return pool_side;
}

const TileSide& path_tile_side()
{
    return path_side;
}

// ---- the shared base

CObjectTile::~CObjectTile()
{
    CObjectTile::deinit();
}

// The ghost pointer is dropped, not deleted, before the base clean-up runs, so the base finds no
// ghost to deal with. Destroying an adding cursor runs this twice, once from each destructor, so
// it must stay harmless when repeated.
void CObjectTile::deinit()
{
    ghost = nullptr;
    CObject::deinit();
}

void CObjectTile::set_ghost(GameObject* g)
{
    create_sector();
    create_footprint(footprint_radius);
    // Nothing is marked until the mouse supplies a cell.
    set_rect(-1, -1, -1, -1);
    ghost = g;
}

void CObjectTile::set_footprint(float x1, float y1, float x2, float y2, uint32_t colour)
{
    // The last argument is what separates this from add_footprint, which passes false; both draw
    // at the side's own height.
    floor_footprint(x1, y1, x2, y2, colour, side.lift(), true);
}

void CObjectTile::add_footprint(float x1, float y1, float x2, float y2, uint32_t colour, float)
{
    floor_footprint(x1, y1, x2, y2, colour, side.lift(), false);
}

void CObjectTile::set_floor(int32_t f)
{
    floor = f;
    // A cursor that makes owners takes the answer even when it is 0, so it can't go on working on
    // the previous floor's owner. The others keep the owner they have when the floor offers none.
    if (Floor* fl = floor_record())
        if (const int32_t o = side.owner_of_floor(*fl, makes_owner()); o || makes_owner())
            tile_owner = o;
}

// Has to follow set_floor, which would otherwise replace the layout's owner with the floor's. The
// number is stored even when no owner comes back, because has_layout uses it to choose between the
// room checks and the open-floor checks.
void CObjectTile::set_layout(int32_t n)
{
    layout = n;
    if (const int32_t o = side.owner_of_layout(n, makes_owner()))
        tile_owner = o;
}

void CObjectTile::set_room(int32_t n)
{
    // Only the owner changes here; the room number itself isn't kept.
    if (const int32_t o = side.owner_of_room(n, makes_owner()))
        tile_owner = o;
}

// A number without a layout record counts as no layout, so the open-floor rules apply.
bool CObjectTile::has_layout() const
{
    return layout_list.get(layout) != nullptr;
}

void CObjectTile::marked(int32_t out[4]) const
{
    // A drag may run up or to the left, which leaves the second corner smaller than the first. The
    // stored rectangle keeps its order because track_drag needs the starting corner.
    out[0] = std::min(rect[0], rect[2]), out[1] = std::min(rect[1], rect[3]);
    out[2] = std::max(rect[0], rect[2]), out[3] = std::max(rect[1], rect[3]);
}

void CObjectTile::tile_rect(int32_t out[4]) const
{
    marked(out);
    // Origins become inclusive cell bounds: pool tiles with origins from 8 to 16 take cells 8 to
    // 23, as the last tile adds 7 more.
    out[2] += side.cells() - 1;
    out[3] += side.cells() - 1;
}

// A layout, when there is one, decides alone, and one room with guests is enough. The floor's pool
// is asked only without a layout. Rooms are numbered from 1.
bool CObjectTile::busy() const
{
    if (const Layout* l = layout_list.get(layout)) {
        for (int32_t k = l->room_count(); k >= 1; --k)
            if (const Room* r = l->get_room(k); r && !r->no_guest_inside())
                return true;
        return false;
    }
    const Floor* f = floor_record();
    return f && !f->pool_is_unused();
}

bool CObjectTile::mouse_cell(bool deleting, int32_t& x, int32_t& y, bool& held)
{
    Floor* f = floor_record();
    if (!f)
        return false;
    // The button is read before the ground pick, so held is filled in even when the mouse hits
    // nothing.
    held = dialog_manager.world_dialog().left_held();
    D3DVECTOR p{};
    if (!pick_ground_point(p))
        return false;
    f->world_to_grid(p.x, p.y, x, y);
    // When the side doesn't snap on this floor, the exact cell is kept, so tiles can then start at
    // any cell.
    if (side.snaps(*f)) {
        x = deleting ? side.round_for_deleting(x) : side.round_for_adding(x);
        y = deleting ? side.round_for_deleting(y) : side.round_for_adding(y);
    }
    return true;
}

// Goes from cell to tile and back, so the result is also aligned to the owner's raster. With 5
// columns, tile 7 becomes 4 and tile -1 becomes 0. The outer max makes an empty raster give tile 0
// rather than -1.
void CObjectTile::clamp_to_raster(int32_t& x, int32_t& y) const
{
    int32_t tx = 0, ty = 0, columns = 0, rows = 0;
    side.cell_to_tile(tile_owner, x, y, tx, ty);
    side.raster(tile_owner, columns, rows);
    tx = std::max(0, std::min(tx, columns - 1));
    ty = std::max(0, std::min(ty, rows - 1));
    side.tile_to_cell(tile_owner, tx, ty, x, y);
}

void CObjectTile::free_position(int32_t& x, int32_t& y) const
{
    const int32_t t = side.cells();
    // Steps back so that the mouse sits in the middle of a pool tile: cell 20 gives an origin of
    // 16.
    x -= side.free_offset();
    y -= side.free_offset();
    int32_t bx = 0, by = 0, bw = 0, bh = 0;
    side.owner_bounds(tile_owner, bx, by, bw, bh);
    // Pushes the whole tile inside the bounds. With bounds 0 to 19 and a pool tile at 16, its last
    // cell would be 23, so the origin becomes 0 + 20 - 8 = 12.
    if (x < bx)
        x = bx;
    else if (bx + bw - 1 < x + t - 1)
        x = bx + bw - t;
    if (y < by)
        y = by;
    else if (by + bh - 1 < y + t - 1)
        y = by + bh - t;
}

// Compares this frame's button with the last one's, so it must run once a frame. Hovering marks
// the single tile under the mouse, and so does the frame of the press, which fixes the starting
// corner. Later held frames move only the second corner. On the release it returns before touching
// the rectangle, so the caller can still lay what was dragged.
bool CObjectTile::track_drag(int32_t x, int32_t y, bool held)
{
    previous_button = button;
    button = held ? 1 : 0;
    if (!held && previous_button)
        return true;
    if (held && previous_button)
        set_rect(rect[0], rect[1], x, y);
    else
        set_rect(x, y, x, y);
    return false;
}

void CObjectTile::centre()
{
    // The floor is used without a test; follow_mouse gets here only after mouse_cell has found
    // one.
    const Floor* f = floor_record();
    int32_t m[4];
    marked(m);
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    f->grid_point_to_world(static_cast<float>(m[0]), static_cast<float>(m[1]), ax, ay);
    f->grid_point_to_world(static_cast<float>(m[2] + 1), static_cast<float>(m[3] + 1), bx, by);
    move_to((ax + bx) / 2.0f, (ay + by) / 2.0f, height, 0);
}

// Needs the footprint actor to exist, which validate checks first. Asking can_place for the colour
// also refreshes the help text.
void CObjectTile::show_mark()
{
    const bool any = rect[0] != -1;
    if (any) {
        int32_t m[4];
        marked(m);
        const uint32_t colour = can_place() ? colour_tile_allowed : colour_tile_refused;
        const auto t = static_cast<float>(side.cells());
        // The far edge is the last origin plus a whole tile: pathway origins 4 to 8 are drawn from
        // 4 to 12.
        set_footprint(static_cast<float>(m[0]), static_cast<float>(m[1]),
                      static_cast<float>(m[2]) + t, static_cast<float>(m[3]) + t, colour);
    }
    actor->set_position_xyz(position.x, position.y, position.z);
    actor->shown = any ? 1 : 0;
    // The actor is taken out of its old sector before it joins this cursor's own, so it isn't
    // listed in both.
    if (sector && actor->sector != sector) {
        if (actor->sector)
            actor->sector->remove_actor(actor);
        sector->add_actor(actor);
    }
}

// ---- the adding cursors

CObjectAddTile::~CObjectAddTile()
{
    CObjectAddTile::deinit();
}

void CObjectAddTile::deinit()
{
    ghost = nullptr;
    // The owner may have gone while the cursor was open, and the preview calls need a living one.
    // Tiles still only previewed are taken away here, so closing the cursor in mid-drag lays
    // nothing.
    if (side.exists(tile_owner))
        side.clear_preview(tile_owner);
    CObjectTile::deinit();
}

void CObjectAddTile::set_ghost(GameObject* g)
{
    CObjectTile::set_ghost(g);
    // No real tile rectangle equals this, so the next validate draws the preview afresh.
    std::fill(std::begin(preview_rect), std::end(preview_rect), -1);
}

// Order matters: the cell is fitted to the owner first, then the drag is updated. At that point
// button still holds the last frame's state, so the frame of the press may still use the free
// position, while the later drag frames and the release are clamped to the raster.
int32_t CObjectAddTile::follow_mouse()
{
    int32_t x = 0, y = 0;
    bool held = false;
    if (!mouse_cell(false, x, y, held) || !side.exists(tile_owner))
        return 0;
    // A drag, or a pool of more than one section, stays in the owner's raster.
    if (!side.is_simple(tile_owner) || button)
        clamp_to_raster(x, y);
    else
        free_position(x, y);
    // The release tests the dragged rectangle and passes the answer to place as its value. Only
    // then is the mark reduced to the tile under the mouse, since both calls read the rectangle.
    if (track_drag(x, y, held)) {
        if (const int32_t v = can_place())
            place(v);
        set_rect(x, y, x, y);
        return 1;
    }
    centre();
    return 1;
}

int32_t CObjectAddTile::can_place()
{
    Floor* f = floor_record();
    if (!f)
        return 0;
    int32_t r[4];
    tile_rect(r);
    const int32_t result = has_layout() ? side.can_add_in_room(*f, r, layout) : side.can_add(*f, r);
    // Guests don't cause the refusal here; they only decide which text explains it. The plain
    // refusal text is left for every other reason.
    if (result)
        set_build_help(side.can_add_key());
    else if (side.has_busy_test() && busy())
        set_build_help(busy_key);
    else
        set_build_help(side.cannot_add_key());
    return result;
}

// Expects the non-zero result of can_place, which in a layout is used as the room. It doesn't
// repeat the test itself.
int32_t CObjectAddTile::place(int32_t value)
{
    Floor* f = floor_record();
    if (!f || !side.exists(tile_owner))
        return 0;
    int32_t r[4];
    tile_rect(r);
    // The owner turns its preview into real tiles first, then the floor or room is given the same
    // rectangle. after_change comes last so that a pool checks its facilities with the new tiles
    // in place.
    side.commit_preview(tile_owner);
    if (has_layout())
        side.add_in_room(*f, tile_kind, tile_variant, r, value);
    else
        side.add(*f, r);
    side.after_change(tile_owner);
    return 1;
}

// Redraws the preview only when the covered cells have changed, by comparing them with the
// rectangle last shown. The footprint is refreshed on every call, because permission can change
// while the mouse stands still.
void CObjectAddTile::validate()
{
    if (!actor || !side.exists(tile_owner))
        return;
    int32_t r[4];
    tile_rect(r);
    if (side.has_busy_test() && busy()) {
        side.clear_preview(tile_owner);
        // Shown again once the guests have gone, even over the same tiles.
        std::fill(std::begin(preview_rect), std::end(preview_rect), -1);
    } else if (!std::equal(r, r + 4, preview_rect)) {
        // The old preview goes before the owner moves. A simple owner is then moved to the
        // rectangle's low corner, so its raster starts where the new tiles do before they are
        // shown.
        side.clear_preview(tile_owner);
        if (side.is_simple(tile_owner))
            side.move_to(tile_owner, r[0], r[1]);
        side.show_preview(tile_owner, tile_kind, tile_variant, r);
        std::copy(r, r + 4, preview_rect);
    }
    show_mark();
}
