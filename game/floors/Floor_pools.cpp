// The floor's side of pool and pathway tiles: its one pool and one pathway,
// the checks that decide whether a rectangle of tiles may be laid or taken
// away on the open floor or in a room, the cell states that follow, the test
// that its pool is not in use and the random spots guests take in a pool.
// The tiles themselves are the pool and pathway systems'; inside a room the
// tiles go into the room's layout and from there into each of its rooms.
// Every check answers false (or 0) without a help text of its own.
#include "floors/Floor.h"

#include "en3d/Math3D.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Pool.h"
#include "ilib/Angle8.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <algorithm>

namespace {

constexpr int32_t path_tile = 4;
constexpr int32_t pool_tile = 8;
// Guests bathing in a pool carry this action.
constexpr int32_t swim_action = 43;

// On the raster of tile size t from (ox, oy): the remainders keep the sign
// of the dividend, so a rectangle left of or above the origin never fits.
bool on_raster(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t t, int32_t ox, int32_t oy)
{
    return (x1 - ox) % t == 0 && (y1 - oy) % t == 0 && (x2 - ox) % t == t - 1 &&
           (y2 - oy) % t == t - 1;
}

bool corner_on_raster(int32_t x, int32_t y, int32_t t, int32_t ox, int32_t oy)
{
    return (x - ox) % t == 0 && (y - oy) % t == 0;
}

bool in_grid(const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return x1 >= 0 && x2 >= 0 && x1 < f.width && x2 < f.width && y1 >= 0 && y2 >= 0 &&
           y1 < f.height && y2 < f.height;
}

// The rectangle cut to the grid; false when nothing of it is left.
bool clamp_to_grid(const Floor& f, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, f.width - 1), y2 = std::min(y2, f.height - 1);
    return x1 <= x2 && y1 <= y2;
}

uint8_t steps_of(float radians)
{
    Angle8 a;
    a.from_radians(radians);
    return a.value();
}

// No cell in a room; each free or already of the laying kind (state 2 up);
// none of the other kind (state 2 up).
bool cells_take_tiles(const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      FloorGridCell::Field own, FloorGridCell::Field other)
{
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            const FloorGridCell* c = f.get_grid_cell(x, y);
            if (!c || c->get(FloorGridCell::in_room) != 0 || (!c->is_free() && c->get(own) < 2) ||
                c->get(other) >= 2)
                return false;
        }
    return true;
}

// Items that do not mark their cells are not caught by the cells; one of
// them standing (not picked up) on the rectangle refuses it.
bool no_unmarked_item(const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    for (int32_t n = f.item_count(); n >= 1; --n) {
        Item* it = f.get_item(n);
        if (it && !it->picked_up && !it->type_flag() &&
            rects_meet(it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2, x1, y1, x2, y2))
            return false;
    }
    return true;
}

bool has_people(const FloorGridCell& c)
{
    return c.get(FloorGridCell::units) != 0 || c.get(FloorGridCell::reserved) != 0;
}

// The room's rectangle of floor cells in its layout's cells.
bool to_layout_cells(const Room& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& lx1,
                     int32_t& ly1, int32_t& lx2, int32_t& ly2)
{
    float unused = 0.0f;
    return r.floor_to_layout(x1, y1, x2, y2, 0.0f, lx1, ly1, lx2, ly2, unused) != 0;
}

Pool* pool_named(int32_t n)
{
    return n ? pool_sys.get(n) : nullptr;
}

int32_t interaction_count(int32_t item)
{
    const Item* it = item ? item_array.get(item) : nullptr;
    const ItemDef* d = it ? it->def() : nullptr;
    return d ? d->interact_count : 0;
}

} // namespace

// ---- the floor's pool and pathway

int32_t Floor::get_or_create_pathway()
{
    Pathway* p = pathways.get(pathway);
    if (!p) {
        pathway = pathways.add_pathway(number, 0, 0);
        p = pathways.get(pathway);
        if (p && shown)
            p->activate();
    }
    return p ? pathway : 0;
}

void Floor::release_pathway()
{
    pathways.remove_pathway(pathway);
    pathway = 0;
}

int32_t Floor::get_or_create_pool()
{
    Pool* p = pool_named(pool);
    if (!p) {
        pool = pool_sys.add_pool(number, 0, 0);
        p = pool_named(pool);
        if (p && shown)
            p->activate();
    }
    return p ? pool : 0;
}

void Floor::release_pool()
{
    pool_sys.remove_pool(pool);
    pool = 0;
}

// ---- pathway tiles

bool Floor::can_add_path_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const Pathway* p = pathways.get(pathway);
    return is_land() && in_grid(*this, x1, y1, x2, y2) && p &&
           on_raster(x1, y1, x2, y2, path_tile, p->origin_x, p->origin_y) &&
           rect_clear_of_lifts(x1, y1, x2, y2, steps_of(direction)) &&
           cells_take_tiles(*this, x1, y1, x2, y2, FloorGridCell::path, FloorGridCell::pool) &&
           no_unmarked_item(*this, x1, y1, x2, y2);
}

bool Floor::add_path_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (is_land()) {
        mark_path_tiles(pathway, x1, y1, x2, y2);
        if (shown)
            rebuild_area(x1, y1, x2, y2);
    }
    return true;
}

bool Floor::can_delete_path_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t room)
{
    // Pathways inside rooms are not taken away from the floor.
    if (!is_land() || room != 0 || !clamp_to_grid(*this, x1, y1, x2, y2))
        return false;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            const FloorGridCell* c = get_grid_cell(x, y);
            if (c->get(FloorGridCell::path) >= 2)
                return c->get(FloorGridCell::in_room) != 0 || !has_people(*c);
        }
    return false;
}

bool Floor::delete_path_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t room)
{
    if (room != 0) {
        const Room* r = room_list.get(room);
        return r && r->layout_of();
    }
    clear_path_state(x1, y1, x2, y2, false);
    if (shown)
        rebuild_area(x1, y1, x2, y2);
    return true;
}

// Layouts hold no pathways: inside a room nothing is laid.
bool Floor::can_add_path_tiles_in_room(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

bool Floor::add_path_tiles_in_room(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

// ---- pool tiles on the open floor

bool Floor::can_add_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const Pool* p = pool_named(pool);
    // The lift's own angle alone: pools were always judged so.
    return allows_pool_tiles() && in_grid(*this, x1, y1, x2, y2) && p &&
           on_raster(x1, y1, x2, y2, pool_tile, p->origin_x, p->origin_y) &&
           rect_clear_of_lifts(x1, y1, x2, y2, 0) &&
           cells_take_tiles(*this, x1, y1, x2, y2, FloorGridCell::pool, FloorGridCell::path) &&
           no_unmarked_item(*this, x1, y1, x2, y2) && pool_is_unused();
}

bool Floor::add_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (allows_pool_tiles()) {
        mark_pool_tiles(pool, x1, y1, x2, y2);
        if (shown)
            rebuild_area(x1, y1, x2, y2);
    }
    return true;
}

int32_t Floor::can_delete_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t room)
{
    if (!allows_pool_tiles())
        return 0;
    if (room != 0) {
        const Room* r = room_list.get(room);
        Layout* l = r ? r->layout_of() : nullptr;
        const Pool* p = r ? pool_named(r->pool) : nullptr;
        if (!l || !p ||
            (!p->is_simple() && !corner_on_raster(x1, y1, pool_tile, p->origin_x, p->origin_y)))
            return 0;
        int32_t a = 0, b = 0, c = 0, d = 0;
        return to_layout_cells(*r, x1, y1, x2, y2, a, b, c, d) &&
                       l->can_delete_pool_tiles(a, b, c, d)
                   ? room
                   : 0;
    }
    if (!pool_is_unused() || !clamp_to_grid(*this, x1, y1, x2, y2))
        return 0;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            const FloorGridCell* c = get_grid_cell(x, y);
            if (c->get(FloorGridCell::in_room) == 0 && has_people(*c))
                return 0;
            if (c->get(FloorGridCell::pool) >= 2)
                return 1;
        }
    return 0;
}

bool Floor::delete_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t room)
{
    if (room != 0) {
        const Room* r = room_list.get(room);
        Layout* l = r ? r->layout_of() : nullptr;
        int32_t a = 0, b = 0, c = 0, d = 0;
        if (!l || !to_layout_cells(*r, x1, y1, x2, y2, a, b, c, d))
            return false;
        l->delete_pool_tiles(a, b, c, d);
        return true;
    }
    clear_pool_state(x1, y1, x2, y2, false);
    if (shown)
        rebuild_area(x1, y1, x2, y2);
    return true;
}

// ---- pool tiles inside rooms

int32_t Floor::can_add_pool_tiles_in_room(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                          int32_t layout, int32_t layout_area)
{
    Layout* l = layout ? layout_list.get(layout) : nullptr;
    if (!allows_pool_tiles() || !l)
        return 0;
    for (int32_t n = room_count(); n >= 1; --n) {
        const Room* r = get_room(n);
        if (!r || r->layout != layout || !r->holds_cell(x1, y1) || !r->holds_cell(x2, y2))
            continue;
        const Pool* p = pool_named(r->pool);
        if (!p ||
            (!p->is_simple() && !corner_on_raster(x1, y1, pool_tile, p->origin_x, p->origin_y)))
            return 0;
        int32_t a = 0, b = 0, c = 0, d = 0;
        if (to_layout_cells(*r, x1, y1, x2, y2, a, b, c, d) &&
            l->can_add_pool_tiles(a, b, c, d, layout_area))
            return r->number;
    }
    return 0;
}

bool Floor::add_pool_tiles_in_room(int32_t kind, int32_t variant, int32_t x1, int32_t y1,
                                   int32_t x2, int32_t y2, int32_t room)
{
    const Room* r = room ? room_list.get(room) : nullptr;
    Layout* l = r ? r->layout_of() : nullptr;
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (!allows_pool_tiles() || !allows_items() || !l ||
        !to_layout_cells(*r, x1, y1, x2, y2, a, b, c, d))
        return false;
    l->add_pool_tiles(0, kind, variant, a, b, c, d);
    return true;
}

// ---- the pool in use and spots in it

bool Floor::pool_is_unused() const
{
    const Pool* p = pool_named(pool);
    if (!p)
        return true;
    for (int32_t n = 1; n <= p->edge_item_count(); ++n)
        if (const Item* it = p->get_edge_item(n); it && it->is_in_use())
            return false;
    for (int32_t n = unit_array.count(); n >= 1; --n) {
        const Unit* u = unit_array.get(n);
        if (u && u->customer != 0 && u->floor == number && u->has_action(swim_action))
            return false;
    }
    return true;
}

bool Floor::random_pool_position(D3DVECTOR& out, int32_t attempts, bool basin) const
{
    const Pool* p = pool_named(pool);
    return p && random_position_in_pool(*p, out, attempts, basin);
}

bool Floor::random_position_in_pool(const Pool& p, D3DVECTOR& out, int32_t attempts,
                                    bool basin) const
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!p.cell_bounds(x1, y1, x2, y2))
        return false;
    for (int32_t i = 0; i < attempts; ++i) {
        const int32_t cx = misc.random_range(x1, x2);
        const int32_t cy = misc.random_range(y1, y2);
        const FloorGridCell* c = get_grid_cell(cx, cy);
        bool take = false;
        if (c && basin) {
            take = c->is_pool_basin();
        } else if (c && c->is_pool_deck()) {
            // Deck beside the furniture of its tile.
            int32_t tx = 0, ty = 0;
            p.cell_to_tile(cx, cy, tx, ty);
            const PoolTileModel* t = p.in_raster(tx, ty) ? p.object_at(tx + ty * p.width) : nullptr;
            if (t) {
                int32_t sum = interaction_count(t->item);
                // The record is packed: its corners are read one by one.
                for (int32_t k = 0; k < 4; ++k)
                    sum += interaction_count(t->corner_items[k]);
                take = sum > 0;
            }
        }
        if (take) {
            float wx = 0.0f, wy = 0.0f;
            grid_to_world(static_cast<float>(cx), static_cast<float>(cy), wx, wy);
            out = {wx, wy, 0.0f};
            return true;
        }
    }
    return false;
}
