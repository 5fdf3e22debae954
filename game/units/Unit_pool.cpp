// A swimmer's or a bather's place at the pool: the facilities of the pool
// tile under the unit (its own and those on its corners) and a free place
// of the right side, odd places on land and even ones in the water.
#include "units/Unit.h"

#include "floors/Floor.h"
#include "grounds/Pool.h"
#include "grounds/PoolTileRes.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemOutdoorFacility.h"
#include "rooms/Room.h"

#include "ilib/Misc.h"

namespace {

constexpr int32_t max_candidates = 5;
constexpr int32_t max_pairs = 32;
constexpr int32_t tile_cells = 8;
// A tile whose own facility is not offered from the water.
constexpr int32_t closed_to_water = 3;

// Corner slots in tile steps: 0 (-1, +1), 1 (+1, +1), 2 (-1, -1), 3 (+1, -1).
constexpr int32_t corner_dx[4] = {-1, 1, -1, 1};
constexpr int32_t corner_dy[4] = {1, 1, -1, -1};

// The bitmap byte of cell (dx, dy) of a tile turned by degrees.
int32_t bitmap_byte(int32_t degrees, int32_t dx, int32_t dy)
{
    switch (degrees) {
    case 90:
        return 56 + dy - 8 * dx;
    case 180:
        return 63 - 8 * dy - dx;
    case 270:
        return 7 + 8 * dx - dy;
    default:
        return dx + 8 * dy;
    }
}

bool water_at(const uint8_t* bitmap, int32_t degrees, int32_t dx, int32_t dy)
{
    const int32_t b = bitmap_byte(degrees, dx, dy);
    return bitmap && b >= 0 && b < tile_cells * tile_cells &&
           PoolTileRes::is_kind_2_or_3(bitmap[b]);
}

ItemOutdoorFacility* facility(int32_t n)
{
    return dynamic_cast<ItemOutdoorFacility*>(item_array.get(n));
}

bool place_ok(const ItemOutdoorFacility& f, int32_t n)
{
    return f.is_place_free(f.interaction_group(n)) && f.pair_free(n);
}

} // namespace

int32_t Unit::choose_pool_spot(int32_t& tile, int32_t& item, int32_t& group, int32_t& interaction,
                               int32_t in_water)
{
    const Floor* fl = floor_of();
    if (!fl)
        return 0;
    const Room* room = room_list.get(room_at_position());
    const Pool* pool = pool_sys.get(room ? room->pool : fl->pool);
    if (!pool)
        return 0;
    int32_t tx = 0, ty = 0;
    pool->cell_to_tile(cell_x, cell_y, tx, ty);
    if (!pool->in_raster(tx, ty))
        return 0;
    const int32_t index = pool->width * ty + tx;
    const PoolTileModel* t = pool->object_at(index);
    if (!t)
        return 0;
    int32_t ox = 0, oy = 0;
    pool->tile_to_cell(tx, ty, ox, oy);
    const int32_t dx = cell_x - ox, dy = cell_y - oy;

    ItemOutdoorFacility* cand[max_candidates];
    int32_t k = 0;
    const auto add = [&](int32_t n) {
        if (ItemOutdoorFacility* f = facility(n); f && k < max_candidates)
            cand[k++] = f;
    };
    if (in_water) {
        // A corner whose slot holds a facility is closed to the water.
        bool edge = false;
        for (int32_t ddy = -1; ddy <= 1 && !edge; ++ddy) {
            for (int32_t ddx = -1; ddx <= 1 && !edge; ++ddx) {
                if (ddx == 0 && ddy == 0)
                    continue;
                bool closed_corner = false;
                for (int32_t i = 0; i < 4; ++i)
                    if (ddx == corner_dx[i] && ddy == corner_dy[i] && t->corner_items[i] != 0)
                        closed_corner = true;
                edge = !closed_corner && pool->is_open_at(tx + ddx, ty + ddy);
            }
        }
        if (t->item && t->shape != closed_to_water && edge)
            add(t->item);
        for (int32_t i = 0; i < 4; ++i)
            if (t->corner_items[i] && pool->is_open_at(tx + corner_dx[i], ty + corner_dy[i]))
                add(t->corner_items[i]);
    } else {
        if (t->item && water_at(pool_tile_res.cells(t->bitmap_of_tile()), t->direction, dx, dy))
            add(t->item);
        static constexpr int32_t variant_turn[4] = {0, 270, 90, 180};
        for (int32_t i = 0; i < 4 && k == 0; ++i)
            if (t->corner_items[i] &&
                water_at(pool_tile_res.cells(t->bitmap_of_corner(i)), variant_turn[i], dx, dy))
                add(t->corner_items[i]);
    }
    int32_t places = 0;
    for (int32_t i = 0; i < k; ++i)
        places += cand[i]->interact_count();
    if (k == 0 || places == 0)
        return 0;
    const int32_t parity = in_water ? 0 : 1;
    const auto take = [&](ItemOutdoorFacility& f, int32_t n) {
        tile = index + 1;
        item = f.number;
        interaction = n;
        group = f.interaction_group(n);
        return 1;
    };
    // The place under the unit goes first, without a draw.
    for (int32_t i = 0; i < k; ++i) {
        for (int32_t n = cand[i]->interact_count(); n >= 1; --n) {
            int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (n % 2 == parity && cand[i]->interact_rect(n, floor, x1, y1, x2, y2) &&
                x1 == cell_x && y1 == cell_y && place_ok(*cand[i], n))
                return take(*cand[i], n);
        }
    }
    struct Pair
    {
        ItemOutdoorFacility* f;
        int32_t n;
    };
    Pair list[max_pairs];
    int32_t m = 0;
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = cand[i]->interact_count() / 2 - 1; j >= 0 && m < max_pairs; --j)
            list[m++] = {cand[i], in_water ? 2 * j + 2 : 2 * j + 1};
    while (m > 0) {
        const int32_t i = misc.random_range(0, m - 1);
        if (place_ok(*list[i].f, list[i].n))
            return take(*list[i].f, list[i].n);
        list[i] = list[m - 1];
        --m;
    }
    return 0;
}

int32_t Unit::pool_exit_cell(int32_t& x, int32_t& y)
{
    const int32_t in_water = movement_mode >= 2 && is_swimming() ? 1 : 0;
    int32_t tile = 0, item = 0, group = 0, n = 0;
    if (!choose_pool_spot(tile, item, group, n, in_water))
        return 0;
    const ItemOutdoorFacility* f = facility(item);
    for (int32_t k = f->interact_count(); k >= 1; --k) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (k != n && f->interaction_group(k) == group &&
            f->interact_rect(k, floor, x1, y1, x2, y2)) {
            x = x1;
            y = y1;
            return 1;
        }
    }
    return 0;
}

void Unit::force_end_pool_interaction()
{
    // Nothing here binds a unit to a pool tile; a binding a saved game
    // brought is let go.
    pool_value[0] = pool_value[1] = pool_value[2] = 0;
}
