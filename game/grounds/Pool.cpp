#include "grounds/Pool.h"

#include "enfx/Water.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/Angle8.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include <algorithm>

PtrArray pool_array(8, 0, PtrArray::kind_of<Pool>());
PoolSys pool_sys;

void Pool::init()
{
    usage.init(number);
}

void Pool::disturb_water(float x, float y, float z, float angle, float radius, float strength,
                         int32_t shape)
{
    if (Water* w = water_array.get(water)) {
        w->add_droplet({x, y, z}, angle, radius, strength, shape);
    }
}

namespace {

int32_t floor_div8(int32_t v)
{
    return v >= 0 ? v / 8 : -((-v + 7) / 8);
}

void erase_one(std::vector<int32_t>& list, int32_t item)
{
    auto at = std::find(list.begin(), list.end(), item);
    if (at != list.end())
        list.erase(at);
}

} // namespace

void Pool::cell_to_tile(int32_t x, int32_t y, int32_t& tx, int32_t& ty, int32_t& tile_columns,
                        int32_t& tile_rows) const
{
    tx = floor_div8(x - origin_x);
    ty = floor_div8(y - origin_y);
    tile_columns = columns;
    tile_rows = rows;
}

void Pool::tile_to_cell(int32_t tx, int32_t ty, int32_t& x, int32_t& y) const
{
    x = origin_x + 8 * tx;
    y = origin_y + 8 * ty;
}

const PoolTile* Pool::tile_at(int32_t index) const
{
    if (index < 0 || index >= columns * rows || static_cast<size_t>(index) >= tiles.size())
        return nullptr;
    const PoolTile& t = tiles[static_cast<size_t>(index)];
    return t.kind || t.main_item || t.bitmap ? &t : nullptr;
}

bool Pool::is_open_at(int32_t tx, int32_t ty) const
{
    if (tx < 0 || ty < 0 || tx >= columns || ty >= rows)
        return true;
    return tile_at(ty * columns + tx) == nullptr;
}

void Pool::cell_kinds(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, uint8_t* out,
                      int32_t width, int32_t height) const
{
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i) {
            const int32_t tx = tx1 + i / 8;
            const int32_t ty = ty1 + j / 8;
            const PoolTile* t = tx <= tx2 && ty <= ty2 ? tile_at(ty * columns + tx) : nullptr;
            out[j * width + i] = t && t->bitmap ? t->bitmap[(j % 8) * 8 + i % 8] : 0;
        }
}

int64_t Pool::tile_item_costs() const
{
    int64_t sum = 0;
    for (const PoolTile& t : tiles)
        if (const Item* it = item_array.get(t.main_item))
            if (const ItemDef* d = it->def())
                sum += d->cost;
    return sum;
}

void Pool::add_facility(int32_t item)
{
    facilities.push_back(item);
}

void Pool::remove_facility(int32_t item)
{
    erase_one(facilities, item);
}

void Pool::add_edge_item(int32_t item)
{
    edge_items.push_back(item);
}

void Pool::remove_edge_item(int32_t item)
{
    erase_one(edge_items, item);
}

// ---- the raster and the tiles

void Pool::owner_bounds(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const
{
    x = y = w = h = 0;
    if (const Layout* l = layout ? layout_list.get(layout) : nullptr) {
        w = l->width, h = l->height;
    } else if (const Room* r = room ? room_list.get(room) : nullptr) {
        x = r->x, y = r->y, w = r->width, h = r->height;
    } else if (const Floor* f = floor_list.get(floor)) {
        w = f->width, h = f->height;
    }
}

namespace {

template <class F> void each_tile_rect(const Pool& p, F f)
{
    for (int32_t ty = 0; ty < p.rows; ++ty)
        for (int32_t tx = 0; tx < p.columns; ++tx)
            if (p.tile_at(ty * p.columns + tx)) {
                int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                p.tile_cell_rect(tx, ty, x1, y1, x2, y2);
                f(x1, y1, x2, y2);
            }
}

// The tile rectangle of a cell rectangle; false when it leaves the raster.
bool tile_rect(const Pool& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& tx1,
               int32_t& ty1, int32_t& tx2, int32_t& ty2)
{
    int32_t c = 0, r = 0;
    p.cell_to_tile(std::min(x1, x2), std::min(y1, y2), tx1, ty1, c, r);
    p.cell_to_tile(std::max(x1, x2), std::max(y1, y2), tx2, ty2, c, r);
    return tx1 >= 0 && ty1 >= 0 && tx2 < c && ty2 < r;
}

} // namespace

bool Pool::is_simple() const
{
    for (int32_t i = 0; i < columns * rows; ++i)
        if (tile_at(i))
            return false;
    return edge_items.empty();
}

void Pool::move_to(int32_t a, int32_t b)
{
    if (!is_simple())
        return;
    int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    owner_bounds(ox, oy, ow, oh);
    origin_x = ox + (a - ox) % 8 + (a < ox ? 8 : 0);
    origin_y = oy + (b - oy) % 8 + (b < oy ? 8 : 0);
    columns = std::max(0, (ox + ow - origin_x) / 8);
    rows = std::max(0, (oy + oh - origin_y) / 8);
    tiles.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), PoolTile{});
}

void Pool::tile_cell_rect(int32_t tx, int32_t ty, int32_t& x1, int32_t& y1, int32_t& x2,
                          int32_t& y2) const
{
    tile_to_cell(tx, ty, x1, y1);
    x2 = x1 + 7;
    y2 = y1 + 7;
}

bool Pool::cell_bounds(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    bool any = false;
    each_tile_rect(*this, [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        if (!any)
            x1 = a, y1 = b, x2 = c, y2 = d, any = true;
        x1 = std::min(x1, a), y1 = std::min(y1, b);
        x2 = std::max(x2, c), y2 = std::max(y2, d);
    });
    return any;
}

void Pool::add_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    if (!tile_rect(*this, x1, y1, x2, y2, tx1, ty1, tx2, ty2))
        return;
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx) {
            PoolTile& t = tiles[static_cast<size_t>(ty * columns + tx)];
            t.kind = kind;
            t.option = option;
        }
}

void Pool::remove_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Taking away, the rectangle is cut to the raster.
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    tile_rect(*this, x1, y1, x2, y2, tx1, ty1, tx2, ty2);
    tx1 = std::max(tx1, 0), ty1 = std::max(ty1, 0);
    tx2 = std::min(tx2, columns - 1), ty2 = std::min(ty2, rows - 1);
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx)
            tiles[static_cast<size_t>(ty * columns + tx)] = PoolTile{};
}

void Pool::copy_rotated(const Pool* from, int32_t room_number)
{
    const Floor* f = floor_list.get(floor);
    const Room* room = room_list.get(room_number);
    if (!f || !from || !room)
        return;
    const Pool& source = *from;
    const Room& r = *room;
    int32_t sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float turned = 0.0f;
    source.tile_cell_rect(0, 0, sx1, sy1, sx2, sy2);
    if (r.layout_to_floor(sx1, sy1, sx2, sy2, 0.0f, x1, y1, x2, y2, turned))
        move_to(std::min(x1, x2), std::min(y1, y2));
    if (source.columns * source.rows != columns * rows)
        return;
    Angle8 a;
    a.from_radians(r.direction);
    Angle8 fa;
    fa.from_radians(f->direction);
    const int32_t quarter = static_cast<uint8_t>(a.value() - fa.value()) / 64;
    const int32_t w = source.columns, h = source.rows;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < columns; ++j) {
            const int32_t from = quarter == 1   ? (h - 1 - j) * w + i
                                 : quarter == 2 ? (h - 1 - i) * w + (w - 1 - j)
                                 : quarter == 3 ? j * w + (w - 1 - i)
                                                : i * w + j;
            const PoolTile* t = source.tile_at(from);
            if (!t)
                continue;
            PoolTile& to = tiles[static_cast<size_t>(i * columns + j)];
            to = *t;
            to.angle = (t->angle + 90 * quarter) % 360;
            for (int32_t k = 0; k < 4; ++k) {
                int32_t c = k;
                for (int32_t step = 0; step < quarter; ++step)
                    c = c == 0 ? 2 : c == 1 ? 0 : c == 2 ? 3 : 1;
                to.corners[c] = t->corners[k];
                to.corner_bitmaps[c] = t->corner_bitmaps[k];
            }
        }
}

void Pool::shift(int32_t dx, int32_t dy)
{
    origin_x -= dx;
    origin_y -= dy;
}

void Pool::reserve_floor_cells()
{
    Floor* f = floor_list.get(floor);
    if (!f)
        return;
    each_tile_rect(*this, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        f->clear_pool_state(x1, y1, x2, y2, room != 0);
        f->reserve_pool_area(x1, y1, x2, y2);
    });
}

void Pool::mark_floor_cells()
{
    Floor* f = floor_list.get(floor);
    if (!f)
        return;
    each_tile_rect(*this, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        f->mark_pool_tiles(number, x1, y1, x2, y2);
    });
}

// ---- the pool system

int32_t PoolSys::add_pool(int32_t floor, int32_t layout, int32_t room)
{
    const int32_t n = pool_array.add_new();
    Pool* p = pool_array.get_as<Pool>(n);
    if (!p)
        return 0;
    p->init();
    // One owner kind: a floor (with or without one of its rooms) or a layout.
    const bool on_floor =
        floor != 0 && layout == 0 && floor_list.get(floor) && (room == 0 || room_list.get(room));
    const bool of_layout = floor == 0 && room == 0 && layout != 0 && layout_list.get(layout);
    if (!on_floor && !of_layout)
        return n;
    p->floor = floor, p->layout = layout, p->room = room;
    int32_t x = 0, y = 0, w = 0, h = 0;
    p->owner_bounds(x, y, w, h);
    p->move_to(x, y);
    return n;
}

void PoolSys::remove_pool(int32_t n)
{
    if (pool_array.get(n))
        pool_array.remove(n);
}
