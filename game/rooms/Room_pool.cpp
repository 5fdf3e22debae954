// A room's pool: its cells kept in step with the room's lifting, putting
// down and release, its facilities and edge items registered with it, the
// test that no guest stands in the room and the random spots guests take in
// and beside the water. Making and deleting pools, and what their tiles
// do, are the pool system's.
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
                int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                p.tile_cell_rect(tx, ty, x1, y1, x2, y2);
                f(x1, y1, x2, y2);
            }
}

} // namespace

int32_t Room::get_or_create_pool()
{
    Pool* p = pool_of(*this);
    if (!p) {
        pool = pool_sys.add_pool(floor, 0, number);
        p = pool_of(*this);
        if (p && shown)
            p->activate();
    }
    return p ? pool : 0;
}

bool Room::rebuild_pool_from_layout()
{
    Pool* p = pool_of(*this);
    Floor* f = floor_of();
    if (!p || !f)
        return true;
    const Layout* l = layout_of();
    if (const Pool* source = l && l->pool ? pool_sys.get(l->pool) : nullptr)
        p->copy_rotated(source, number);
    p->mark_floor_cells();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (p->cell_bounds(x1, y1, x2, y2)) {
        if (f->shown)
            f->rebuild_area(x1, y1, x2, y2);
        if (shown)
            rebuild();
    }
    for (int32_t n = item_count(); n >= 1; --n)
        if (const Item* it = get_item(n))
            register_pool_item(*it);
    return true;
}

void Room::release_pool()
{
    Pool* p = pool_of(*this);
    if (!p)
        return;
    // The room's own cells no longer count as inside a room here.
    if (Floor* f = floor_of())
        for_each_tile_rect(*p, [&](int32_t a, int32_t b, int32_t c, int32_t d) {
            f->clear_pool_state(a, b, c, d, false);
        });
    pool_sys.remove_pool(pool);
}

bool Room::reserve_pool_cells()
{
    Pool* p = pool_of(*this);
    if (!p)
        return false;
    p->reserve_floor_cells();
    return true;
}

bool Room::mark_pool_cells()
{
    Pool* p = pool_of(*this);
    if (!p)
        return false;
    p->mark_floor_cells();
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
    return f && p && f->random_position_in_pool(*p, out, attempts, basin);
}
