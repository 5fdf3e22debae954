// The outdoor items of a place (class 89): snapped to the place's grid of
// 32-unit cells, checked against the land, bought, moved and sold.
#include "grounds/Place.h"

#include "en/GameClock.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "grounds/Land.h"
#include "ilib/Angle8.h"
#include "ilib/Dynarr.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"

#include <cmath>

namespace {

int32_t entry(const Dynarr* list, int32_t n)
{
    // 0 means no item, for a missing list as well as a missing entry, so callers can test the
    // number alone.
    const void* e = list ? list->element(n) : nullptr;
    return e ? *static_cast<const int32_t*>(e) : 0;
}

int32_t price_of(const Item& item)
{
    const ItemDef* d = item.def();
    return d ? d->cost : 0;
}

} // namespace

void Place::create_items()
{
    // An existing list is kept, which lets add_item call this before each purchase.
    if (!items)
        items = std::make_unique<Dynarr>(4, 30);
}

void Place::free_items()
{
    // remove_item takes the entry out of the list, so the walk runs backwards; going forwards,
    // later entries would move down and be skipped. The money is booked here just as for a single
    // sale.
    for (int32_t n = item_count(); n >= 1; --n)
        if (Item* it = item_at(n))
            remove_item(*it);
    items.reset();
}

int32_t Place::item_count() const
{
    return items ? items->count() : 0;
}

Item* Place::item_at(int32_t n) const
{
    const int32_t number = entry(items.get(), n);
    return number ? item_array.get(number) : nullptr;
}

int32_t Place::find_item(int32_t item) const
{
    // The search runs from the end, so the newest entry wins if a number is listed twice.
    for (int32_t n = item_count(); n >= 1; --n)
        if (entry(items.get(), n) == item)
            return n;
    return 0;
}

int32_t Place::item_group(const Item& item)
{
    const Firm* f = firm_list.get(item.firm);
    return f ? f->group : 0;
}

// ---- the grid

void Place::cell_to_world(int32_t cx, int32_t cy, float& wx, float& wy) const
{
    wx = static_cast<float>(cx * item_cell) + box_min.x;
    wy = static_cast<float>(cy * item_cell) + box_min.y;
}

void Place::world_to_cell(float wx, float wy, int32_t& cx, int32_t& cy) const
{
    // floor keeps positions before the box's corner out of cell 0: one unit to the left gives -1,
    // where a plain cast would give 0.
    cx = static_cast<int32_t>(std::floor((wx - box_min.x) / float(item_cell)));
    cy = static_cast<int32_t>(std::floor((wy - box_min.y) / float(item_cell)));
}

void Place::item_geometry(const D3DVECTOR& pos, float heading, float scale, float width,
                          float depth, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2,
                          D3DVECTOR& snapped) const
{
    const uint8_t a = Angle8().from_radians(heading).value();
    const bool straight = a == 0 || a == 128;
    // A footprint under a cell still covers one: an empty rectangle would
    // stand on no cell at all.
    const int32_t fw = std::max(1, static_cast<int32_t>(std::floor(width * scale / item_cell)));
    const int32_t fd = std::max(1, static_cast<int32_t>(std::floor(depth * scale / item_cell)));
    // Width and depth swap at every heading other than steps 0 and 128, so a 3 by 1 footprint
    // covers 1 by 3 cells at a quarter turn.
    const int32_t w = straight ? fw : fd, d = straight ? fd : fw;
    // A position exactly on a grid line needs a definite cell, and the heading picks the side. At
    // 64 units from box_min.x, step 0 looks at 63.9 and takes cell 1, while step 64 looks at 64.1
    // and takes cell 2.
    float nx = -0.1f, ny = -0.1f;
    if (a == 64)
        nx = 0.1f;
    else if (a == 128)
        nx = ny = 0.1f;
    else if (a == 192)
        ny = 0.1f;
    int32_t cx = 0, cy = 0;
    world_to_cell(pos.x + nx, pos.y + ny, cx, cy);
    // Both ends are inclusive. A width of 3 reaches one cell to each side of cx; a width of 2
    // covers cx and cx + 1, so an even size has its extra cell on the higher side.
    x1 = cx - ((w - 1) >> 1), x2 = cx + (w >> 1);
    y1 = cy - ((d - 1) >> 1), y2 = cy + (d >> 1);
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    cell_to_world(x1, y1, ax, ay);
    // The far edge is the start of the cell after x2, y2. Cells 1 to 2 span 32 to 96 units, which
    // centres the item at 64 from the box corner; the height is kept.
    cell_to_world(x2 + 1, y2 + 1, bx, by);
    snapped = {(ax + bx) / 2.0f, (ay + by) / 2.0f, pos.z};
}

// ---- checks

bool Place::can_add_item(const Item* ghost, const Item* moving) const
{
    const Land* l = get_land();
    if (!ghost || !l || !ItemRes::is_class89(ghost->class_id()))
        return false;
    return l->can_place_item(item_group(*ghost), *ghost, moving);
}

bool Place::can_remove_item(const Item* item) const
{
    const Land* l = get_land();
    // The right to remove is tested with the group of the land's owning firm, not the group of the
    // item's own firm.
    const Firm* owner = l ? firm_list.get(l->owner_firm()) : nullptr;
    return item && owner && l->item_owner_ok(owner->group, *item);
}

// ---- buying, moving, selling

int32_t Place::add_item(const Item& ghost, bool pay)
{
    const int32_t n = item_array.add_item(ghost.def_number);
    Item* it = item_array.get(n);
    if (!it)
        return 0;
    it->firm = ghost.firm;
    it->set_direction(ghost.get_direction());
    it->set_position(ghost.position.x, ghost.position.y, ghost.position.z);
    // The cell rectangle is copied before place_item, so the land is handed an item that already
    // has its cells.
    it->set_rect_fields(ghost.rect_x1, ghost.rect_y1, ghost.rect_x2, ghost.rect_y2);
    const int32_t group = item_group(ghost);
    if (Land* l = get_land())
        l->place_item(group, *it, nullptr);
    create_items();
    items->add(&n);
    it->set_world(ghost.world);
    it->refresh_scene_pos();
    it->request_model();
    // Without pay the item is placed in the same way, but no money moves.
    if (pay)
        if (Group* g = group_list.get(group))
            g->move_money(2, 0, static_cast<float>(price_of(*it)));
    return n;
}

int32_t Place::move_item(Item& item, const Item& ghost)
{
    const int32_t group = item_group(item);
    if (Land* l = get_land()) {
        // The item still has its old rectangle here, so the land has to release it before
        // set_rect_fields below. The new cells are claimed from the ghost.
        l->remove_item(group, item);
        l->place_item(group, ghost, &item);
    }
    highlight_item(item);
    item.set_direction(ghost.get_direction());
    // The item is out of its world for the first set_position and gets the position again after
    // joining the place's world, which is used instead of the ghost's.
    item.set_world(nullptr);
    item.set_position(ghost.position.x, ghost.position.y, ghost.position.z);
    item.set_world(world);
    item.set_position(ghost.position.x, ghost.position.y, ghost.position.z);
    item.set_rect_fields(ghost.rect_x1, ghost.rect_y1, ghost.rect_x2, ghost.rect_y2);
    // An item already picked up before the call passes highlight_item unchanged, but is released
    // here all the same.
    unhighlight_item(item);
    return 1;
}

int32_t Place::remove_item(Item& item)
{
    // Price, day, entry and group are read now because the item must be taken as gone after
    // item_array.remove_item.
    const int32_t price = price_of(item);
    const int32_t day = item.creation_day;
    const int32_t index = find_item(item.number);
    const int32_t group = item_group(item);
    if (Land* l = get_land())
        l->remove_item(group, item);
    item_array.remove_item(item.number);
    // An index of 0 means the item was not listed. That also covers a place without a list, where
    // items is null.
    if (index)
        items->remove(index);
    if (Group* g = group_list.get(group)) {
        g->move_money(0, 2, static_cast<float>(price));
        // On the day of creation the full price stands. On another day half is taken off again, in
        // whole numbers: for a price of 101, first 101 is booked, then 50 removed.
        if (game_clock.day != day)
            g->remove_money(5, static_cast<float>(price / 2));
    }
    return 1;
}

bool Place::highlight_item(Item& item)
{
    // picked_up serves as the highlight state, so the result tells whether this call changed it.
    // Items not listed at this place are refused.
    if (!find_item(item.number) || item.picked_up)
        return false;
    item.set_highlight(true);
    return true;
}

bool Place::unhighlight_item(Item& item)
{
    if (!find_item(item.number) || !item.picked_up)
        return false;
    item.set_highlight(false);
    return true;
}

void Place::request_item_models()
{
    for (int32_t n = 1; n <= item_count(); ++n)
        if (Item* it = item_at(n)) {
            // The world is set before the model is requested, and entries whose item no longer
            // exists are passed over.
            it->set_world(world);
            it->request_model();
        }
}
