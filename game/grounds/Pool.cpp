#include "grounds/Pool.h"

#include "enfx/Water.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"

#include <algorithm>

PtrArray pool_array(8, 0, PtrArray::kind_of<Pool>());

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
    return t.main_item || t.bitmap ? &t : nullptr;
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
