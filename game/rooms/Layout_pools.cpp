// Pool tiles of a layout and of its rooms: the layout's own pool holds the
// design, every room built from it holds the same tiles at its placement,
// and the floor cells under a room's tiles carry their pool states. Tiles
// change only in rooms without guests.
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"

#include "floors/Floor.h"
#include "grounds/Pool.h"

#include <algorithm>

namespace {

// Zero stands for no pool. The result can be null, so callers test the pointer and never rely on
// the number alone.
Pool* pool_named(int32_t n)
{
    return n ? pool_sys.get(n) : nullptr;
}

// The layout rectangle at the room's placement.
bool to_floor_cells(const Room& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& fx1,
                    int32_t& fy1, int32_t& fx2, int32_t& fy2)
{
    // Converts at height 0 and drops the height that comes back. On false the four outputs must
    // not be used; callers then refuse or skip the room.
    float unused = 0.0f;
    return r.layout_to_floor(x1, y1, x2, y2, 0.0f, fx1, fy1, fx2, fy2, unused) != 0;
}

// Row by row: a cell with people refuses, the first pooled cell accepts.
// 1 accept, 0 refuse, -1 nothing decided.
int decide_delete(const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            // Positions without a grid cell are passed over and decide nothing. People and
            // reservations are tested before the pool state, so an occupied pool cell refuses.
            const FloorGridCell* c = f.get_grid_cell(x, y);
            if (!c)
                continue;
            if (c->get(FloorGridCell::units) != 0 || c->get(FloorGridCell::reserved) != 0)
                return 0;
            if (c->get(FloorGridCell::pool) >= 2)
                return 1;
        }
    return -1;
}

} // namespace

// ---- the layout

int32_t Layout::get_or_create_pool()
{
    // The number is looked up rather than compared with zero, so one that no longer finds a pool
    // is replaced too. If creation fails, the result is 0.
    if (!pool_named(pool))
        pool = pool_sys.add_pool(0, number, 0);
    return pool_named(pool) ? pool : 0;
}

void Layout::release_pool()
{
    if (pool_named(pool))
        pool_sys.remove_pool(pool);
}

// With an area given, the rectangle must lie wholly within it, borders included: for an area
// spanning 2..6, tiles at 2..6 fit and 1..6 do not. With area 0, that same area blocks only its
// inside, 3..5, and an area under three cells wide or high has no inside and blocks nothing.
bool Layout::can_add_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t layout_area)
{
    if (layout_area != 0) {
        const LayoutArea* a = layout_area_list.get(layout_area);
        if (!a || a->x1 > x1 || x2 > a->x2 || a->y1 > y1 || y2 > a->y2)
            return false;
    } else {
        // Touching an area's border cells is fine; its inside is not.
        for (int32_t n = area_count(); n >= 1; --n)
            if (const LayoutArea* a = get_area(n))
                if (a->x2 - a->x1 >= 2 && a->y2 - a->y1 >= 2 &&
                    rects_meet(x1, y1, x2, y2, a->x1 + 1, a->y1 + 1, a->x2 - 1, a->y2 - 1))
                    return false;
    }
    // Each existing room must agree, since the tiles will be copied into it. A room whose
    // placement can't be converted refuses; a layout without rooms passes here.
    for (int32_t n = room_count(); n >= 1; --n) {
        const Room* r = get_room(n);
        int32_t a = 0, b = 0, c = 0, d = 0;
        if (r &&
            (!to_floor_cells(*r, x1, y1, x2, y2, a, b, c, d) || !r->can_add_pool_tiles(a, b, c, d)))
            return false;
    }
    return true;
}

// Makes no checks of its own, so can_add_pool_tiles has to be asked first. The first parameter is
// ignored and the result is 1 in all cases.
int32_t Layout::add_pool_tiles(int32_t, int32_t kind, int32_t variant, int32_t x1, int32_t y1,
                               int32_t x2, int32_t y2)
{
    if (Pool* p = pool_named(get_or_create_pool())) {
        if (p->is_simple())
            p->move_to(x1, y1);
        p->add_tiles(kind, variant, x1, y1, x2, y2);
    }
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        int32_t a = 0, b = 0, c = 0, d = 0;
        // A room whose conversion fails is skipped, and the remaining rooms still get the tiles.
        if (r && to_floor_cells(*r, x1, y1, x2, y2, a, b, c, d))
            r->add_pool_tiles(kind, variant, a, b, c, d);
    }
    return 1;
}

bool Layout::can_delete_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Clips to the layout before testing. With width 10, columns 8..12 become 8..9, while 12..14
    // become 12..9, which is empty and refused.
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, width - 1), y2 = std::min(y2, height - 1);
    if (x1 > x2 || y1 > y2)
        return false;
    for (int32_t n = room_count(); n >= 1; --n) {
        const Room* r = get_room(n);
        if (!r)
            continue;
        const Floor* f = r->floor_of();
        int32_t a = 0, b = 0, c = 0, d = 0;
        if (!r->no_guest_inside() || !f || !to_floor_cells(*r, x1, y1, x2, y2, a, b, c, d))
            return false;
        // A result of -1 passes the question on to the next room; 0 or 1 ends the search.
        if (const int decided = decide_delete(*f, a, b, c, d); decided >= 0)
            return decided == 1;
    }
    // Reached when no room gave a decision, which includes a layout without rooms.
    return false;
}

int32_t Layout::delete_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Looks the pool up without creating one, as there is nothing to remove from a missing pool.
    if (Pool* p = pool_named(pool))
        p->remove_tiles(x1, y1, x2, y2);
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        int32_t a = 0, b = 0, c = 0, d = 0;
        if (r && to_floor_cells(*r, x1, y1, x2, y2, a, b, c, d))
            r->delete_pool_tiles(a, b, c, d);
    }
    return 1;
}

// ---- a room of the layout

bool Room::can_add_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    const Floor* f = floor_of();
    if (!f || !holds_cell(x1, y1) || !holds_cell(x2, y2))
        return false;
    for (int32_t cy = y1; cy <= y2; ++cy)
        for (int32_t cx = x1; cx <= x2; ++cx) {
            const FloorGridCell* c = f->get_grid_cell(cx, cy);
            // A cell that isn't free is still accepted when its pool state is 2 or more, so new
            // tiles may overlap existing ones. A missing cell refuses.
            if (!c || (!c->is_free() && c->get(FloorGridCell::pool) < 2))
                return false;
        }
    return no_guest_inside();
}

int32_t Room::add_pool_tiles(int32_t kind, int32_t variant, int32_t x1, int32_t y1, int32_t x2,
                             int32_t y2)
{
    Pool* p = pool_named(get_or_create_pool());
    Floor* f = floor_of();
    if (p) {
        if (p->is_simple())
            p->move_to(x1, y1);
        p->add_tiles(kind, variant, x1, y1, x2, y2);
    }
    if (f) {
        // Marking follows the pool lookup above because it hands the pool number to the floor. The
        // rebuilds come last so that they work from the changed cells.
        f->mark_pool_tiles(pool, x1, y1, x2, y2);
        if (f->shown)
            f->rebuild_area(x1, y1, x2, y2);
    }
    if (shown)
        rebuild();
    return 1;
}

// The result tells only whether the room had a pool. Floor cells are cleared either way, and
// Layout::delete_pool_tiles ignores the result.
bool Room::delete_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (Floor* f = floor_of()) {
        f->clear_pool_state(x1, y1, x2, y2, true);
        if (f->shown)
            f->rebuild_area(x1, y1, x2, y2);
    }
    if (shown)
        rebuild();
    Pool* p = pool_named(pool);
    if (!p)
        return false;
    p->remove_tiles(x1, y1, x2, y2);
    return true;
}
