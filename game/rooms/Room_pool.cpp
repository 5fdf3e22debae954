// A room's pool: its cells kept in step with the room's lifting, putting
// down and release, its facilities and edge items registered with it, the
// test that no guest stands in the room and the random spots guests take in
// and beside the water. Making and deleting pools, and copying a layout's
// tiles into a room's pool, are the pool system's.
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"

#include "en3d/Math3D.h"
#include "floors/Floor.h"
#include "floors/PoolRole.h"
#include "grounds/Pool.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <algorithm>

namespace {

Pool* pool_of(const Room& r)
{
    return r.pool ? pool_sys.get(r.pool) : nullptr;
}

// The cells of every tile position that holds a tile.
template <class F> void for_each_tile_rect(const Pool& p, F f)
{
    for (int32_t ty = 0; ty < p.height; ++ty)
        for (int32_t tx = 0; tx < p.width; ++tx)
            if (p.tile_at_xy(tx, ty)) {
                int32_t x = 0, y = 0;
                p.tile_to_cell(tx, ty, x, y);
                f(x, y, x + 7, y + 7);
            }
}

// The cell bounds of the pool's tiles; false when it has none.
bool cell_bounds(const Pool& p, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    bool any = false;
    for_each_tile_rect(p, [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        if (!any)
            x1 = a, y1 = b, x2 = c, y2 = d, any = true;
        x1 = std::min(x1, a), y1 = std::min(y1, b);
        x2 = std::max(x2, c), y2 = std::max(y2, d);
    });
    return any;
}

int32_t interact_count_of(int32_t item)
{
    const Item* it = item ? item_array.get(item) : nullptr;
    const ItemDef* d = it ? it->def() : nullptr;
    return d ? d->interact_count : 0;
}

} // namespace

int32_t Room::get_or_create_pool()
{
    Pool* p = pool_of(*this);
    if (p && shown)
        p->activate();
    return p ? pool : 0;
}

void Room::rebuild_pool_from_layout()
{
    Pool* p = pool_of(*this);
    Floor* f = floor_of();
    if (!p || !f)
        return;
    for_each_tile_rect(*p, [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        f->mark_pool_tiles(pool, a, b, c, d);
    });
    for (int32_t n = item_count(); n >= 1; --n)
        if (const Item* it = get_item(n))
            register_pool_item(*it);
}

void Room::release_pool()
{
    Pool* p = pool_of(*this);
    Floor* f = floor_of();
    if (!p || !f)
        return;
    for_each_tile_rect(*p, [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        f->clear_pool_state(a, b, c, d, false);
    });
}

bool Room::reserve_pool_cells()
{
    Pool* p = pool_of(*this);
    Floor* f = floor_of();
    if (!p || !f)
        return false;
    for_each_tile_rect(
        *p, [&](int32_t a, int32_t b, int32_t c, int32_t d) { f->reserve_pool_area(a, b, c, d); });
    return true;
}

bool Room::mark_pool_cells()
{
    Pool* p = pool_of(*this);
    Floor* f = floor_of();
    if (!p || !f)
        return false;
    for_each_tile_rect(*p, [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        f->mark_pool_tiles(pool, a, b, c, d);
    });
    return true;
}

bool Room::register_pool_item(const Item& item)
{
    Pool* p = pool_of(*this);
    const PoolRole role = pool_role(item);
    if (!p || role == PoolRole::none)
        return false;
    role == PoolRole::facility ? p->add_facility(item) : p->add_edge_item(item);
    return true;
}

bool Room::unregister_pool_item(const Item& item)
{
    Pool* p = pool_of(*this);
    const PoolRole role = pool_role(item);
    if (!p || role == PoolRole::none)
        return false;
    role == PoolRole::facility ? p->remove_facility(item) : p->remove_edge_item(item);
    return true;
}

bool Room::no_guest_inside() const
{
    for (int32_t n = unit_array.count(); n >= 1; --n) {
        const Unit* u = unit_array.get(n);
        if (u && u->customer != 0 && u->room_at_position() == number)
            return false;
    }
    return true;
}

bool RoomKind10::random_pool_position(D3DVECTOR& out, int32_t attempts, bool basin) const
{
    const Floor* f = floor_of();
    const Pool* p = pool_of(*this);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!f || !p || !cell_bounds(*p, x1, y1, x2, y2))
        return false;
    for (int32_t i = 0; i < attempts; ++i) {
        const int32_t cx = misc.random_range(x1, x2);
        const int32_t cy = misc.random_range(y1, y2);
        const FloorGridCell* c = f->get_grid_cell(cx, cy);
        if (!c)
            continue;
        bool take = false;
        if (basin) {
            take = c->is_pool_basin();
        } else if (c->is_pool_deck()) {
            int32_t tx = 0, ty = 0;
            p->cell_to_tile(cx, cy, tx, ty);
            const PoolTileModel* t =
                p->in_raster(tx, ty) ? p->object_at(tx + ty * p->width) : nullptr;
            if (t) {
                int32_t sum = interact_count_of(t->item);
                for (int32_t i = 0; i < 4; ++i)
                    sum += interact_count_of(t->corner_items[i]);
                take = sum > 0;
            }
        }
        if (take) {
            float wx = 0.0f, wy = 0.0f;
            f->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), wx, wy);
            out = {wx, wy, 0.0f};
            return true;
        }
    }
    return false;
}

void Layout::release_pool() {}
