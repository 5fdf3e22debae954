// The place items on a land: each covers a rectangle of floor-grid cells,
// counted on the land cells under it; only the owning group's cells free
// of firms and of other items take one.
#include "grounds/Land.h"

#include "firms/Group.h"
#include "grounds/Place.h"
#include "items/Item.h"

namespace {

// Land cells, both ends included.
struct CellRect
{
    int32_t i0, j0, i1, j1;
};

CellRect cells_of(const Item& item)
{
    CellRect r{};
    Land::grid_to_cells(item.rect_x1, item.rect_y1, r.i0, r.j0);
    Land::grid_to_cells(item.rect_x2, item.rect_y2, r.i1, r.j1);
    return r;
}

} // namespace

bool Land::can_place_item(int32_t group, const Item& item, const Item* ignored) const
{
    if (!group_list.get(group))
        return false;
    const CellRect r = cells_of(item);
    // Checked before the cells are read; a reversed rectangle is refused too, since the loops
    // below would otherwise pass it unseen.
    if (r.i0 < 0 || r.j0 < 0 || r.i1 >= width || r.j1 >= height || r.i0 > r.i1 || r.j0 > r.j1)
        return false;
    for (int32_t j = r.j0; j <= r.j1; ++j)
        for (int32_t i = r.i0; i <= r.i1; ++i) {
            const LandCell* c = get_cell(i, j);
            // The cell holds 8 bits of the number: group 300 is compared as 44.
            if (!c || c->group != (group & 0xFF))
                return false;
        }
    if (rect_hits_firm(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2))
        return false;
    const Place* p = get_place();
    for (int32_t n = p ? p->item_count() : 0; n >= 1; --n) {
        const Item* o = p->item_at(n);
        // The item itself is known by address, the ignored one by number, so a copy of it is
        // skipped too.
        if (!o || o == &item || (ignored && o->number == ignored->number))
            continue;
        // Edges count: an item ending at 10 overlaps one starting at 10, but not one starting at
        // 11.
        if (item.rect_x1 <= o->rect_x2 && item.rect_x2 >= o->rect_x1 &&
            item.rect_y1 <= o->rect_y2 && item.rect_y2 >= o->rect_y1)
            return false;
    }
    return true;
}

bool Land::place_item(int32_t group, const Item& item, const Item* ignored)
{
    if (!can_place_item(group, item, ignored))
        return false;
    const CellRect r = cells_of(item);
    // A count, not a flag, because several small items can share one land cell. The test above has
    // shown that the cells exist.
    for (int32_t j = r.j0; j <= r.j1; ++j)
        for (int32_t i = r.i0; i <= r.i1; ++i)
            ++get_cell(i, j)->items;
    return true;
}

bool Land::item_owner_ok(int32_t group, const Item& item) const
{
    return group_list.get(group) && Place::item_group(item) == group;
}

void Land::remove_item(int32_t group, const Item& item)
{
    if (!item_owner_ok(group, item))
        return;
    // The item must still have the rectangle it was placed with, or other cells are counted down.
    const CellRect r = cells_of(item);
    for (int32_t j = r.j0; j <= r.j1; ++j)
        for (int32_t i = r.i0; i <= r.i1; ++i)
            if (LandCell* c = get_cell(i, j); c && c->items > 0)
                --c->items;
}
