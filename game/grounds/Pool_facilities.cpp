// The items a pool on a floor keeps: facilities, which must stand in the
// water, on the rim or beside the basin, and are removed from the floor
// when the tiles under them changed so that they no longer stand right;
// and edge items (types 344 and 345), which open the side of the pool they
// face, so that no fence stands there.
#include "grounds/Pool.h"

#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "ilib/Angle8.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"

namespace {

int32_t entry_of(const Dynarr* list, int32_t n)
{
    // A missing list or element reads as 0, which the callers take as no item.
    const void* e = list ? list->element(n) : nullptr;
    return e ? *static_cast<const int32_t*>(e) : 0;
}

// The newest entry of the number; 0 when absent.
int32_t find_entry(const Dynarr* list, int32_t number)
{
    // Entries count from 1, which leaves 0 free to mean absent.
    for (int32_t n = list ? list->count() : 0; n >= 1; --n)
        if (entry_of(list, n) == number)
            return n;
    return 0;
}

// What a cell must be for a facility.
enum class Need
{
    dry_or_water, // not covered by the pool, or water
    water,
    rim,
    covered,
    covered_dry, // covered and not rim: beside the basin
};

// A cell that is merely reserved, as under a preview, does not count as covered.
bool covered(const FloorGridCell& c)
{
    const uint8_t s = c.get(FloorGridCell::pool);
    return s != FloorGridCell::pool_none && s != FloorGridCell::pool_reserved;
}

bool cell_fits(const FloorGridCell* c, Need need)
{
    // A null cell fails every need, so a rectangle that reaches one fails as a whole.
    if (!c)
        return false;
    // In these tests the state pool_deck stands for water and pool_basin for the rim.
    const bool water = c->get(FloorGridCell::pool) == FloorGridCell::pool_deck;
    const bool rim = c->get(FloorGridCell::pool) == FloorGridCell::pool_basin;
    switch (need) {
    case Need::dry_or_water:
        return !covered(*c) || water;
    case Need::water:
        return water;
    case Need::rim:
        return rim;
    case Need::covered:
        return covered(*c);
    case Need::covered_dry:
        return covered(*c) && !rim;
    }
    return false;
}

bool rect_fits(const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Need need)
{
    // An empty rectangle passes without a cell being looked at, so callers that can get one must
    // test for it first.
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x)
            if (!cell_fits(f.get_grid_cell(x, y), need))
                return false;
    return true;
}

} // namespace

// Class 81 counts with any type, while check_facility tests only its types 297 to 305 and lets the
// others stand.
bool Pool::is_facility(const Item& item)
{
    const int32_t c = item.class_id(), t = item.type_id();
    return (c == 3 && t == 6) || (c == 11 && (t == 223 || t == 224)) ||
           (c == 25 && (t == 235 || t == 236)) || c == 81;
}

bool Pool::is_edge_item(const Item& item)
{
    const int32_t t = item.type_id();
    return t == edge_types[0] || t == edge_types[1];
}

bool Pool::add_facility(const Item& item)
{
    if (!on_floor() || !is_facility(item) || !facilities)
        return false;
    // The list holds item numbers, not items. Nothing tests for duplicates: an item added twice
    // has two entries, and remove_facility takes off one a call.
    const int32_t n = item.number;
    facilities->add(&n);
    return true;
}

bool Pool::remove_facility(const Item& item)
{
    if (!on_floor() || !is_facility(item))
        return false;
    const int32_t n = find_entry(facilities.get(), item.number);
    if (!n)
        return false;
    facilities->remove(n);
    return true;
}

Item* Pool::get_facility(int32_t n) const
{
    const int32_t number = entry_of(facilities.get(), n);
    return number ? item_array.get(number) : nullptr;
}

bool Pool::check_facilities()
{
    if (!on_floor())
        return false;
    // Runs from the last entry down, so that an entry dropping out during its check would not move
    // those still to be visited.
    for (int32_t n = facility_count(); n >= 1; --n)
        if (Item* it = get_facility(n))
            check_facility(*it);
    return true;
}

// Picks the need from class and type, tests the footprint and then the places where the item is
// used, and takes the item off the floor if one fails. The result is 1 on every path, so it does
// not tell whether the item stayed.
int32_t Pool::check_facility(Item& item)
{
    Floor* f = floor_of();
    if (!f)
        return 1;
    const int32_t c = item.class_id(), t = item.type_id();
    const bool in_room = item.room != 0;
    // In a room the item may also stand on cells the pool does not cover; elsewhere every cell
    // under it must be water.
    const Need room_or_water = in_room ? Need::dry_or_water : Need::water;
    Need need = Need::dry_or_water;
    bool checked = true;
    if ((c == 3 && t == 6) || (c == 11 && (t == 223 || t == 224)))
        need = room_or_water;
    else if (c == 25 && t == 235)
        need = Need::dry_or_water;
    else if (c == 25 && t == 236)
        need = Need::rim;
    else if (c == 81 && (t == 297 || t == 298 || t == 299 || t == 304))
        // Without footprint codes every cell asks for water.
        need = Need::water;
    else if (c == 81 && (t == 300 || t == 303))
        need = Need::water;
    else if (c == 81 && t == 301)
        need = Need::dry_or_water;
    else if (c == 81 && t == 302)
        need = Need::rim;
    else if (c == 81 && t == 305)
        need = room_or_water;
    else if (c == 3 || c == 11 || c == 25 || c == 81)
        return 1; // a type the pool does not check
    else
        checked = false;
    bool ok = true;
    // The footprint: the item's cell rectangle (the items carry no
    // per-cell footprint codes).
    if (checked)
        ok = rect_fits(*f, item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2, need);
    const ItemDef* d = item.def();
    // For these three types a good footprint is not enough: the cells of each interaction must fit
    // too, apart from those of kind 4.
    if (ok && d && ((c == 3 && t == 6) || (c == 11 && (t == 223 || t == 224)))) {
        for (int32_t n = item.interact_count(); n >= 1 && ok; --n) {
            if (d->interaction_is_kind4(n))
                continue;
            // Preset as an empty rectangle, so that one left unfilled fails the test below.
            int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
            // An interaction with no rectangle on this floor fails the item. The empty case must
            // be caught here because rect_fits would pass it.
            if (!item.interact_rect(n, f->number, x1, y1, x2, y2) || x2 < x1 || y2 < y1) {
                ok = false;
                break;
            }
            ok = rect_fits(*f, x1, y1, x2, y2, in_room ? Need::dry_or_water : Need::covered_dry);
        }
    }
    if (!ok)
        f->remove_item(item);
    return 1;
}

bool Pool::add_edge_item(const Item& item)
{
    if (!on_floor() || !is_edge_item(item) || !edge_items)
        return false;
    const int32_t n = item.number;
    edge_items->add(&n);
    int32_t tx = 0, ty = 0;
    // The new entry is the last, so count() is its number. The tile in front, not the one under
    // the item, has a side to open, and it is reshaped only if the raster holds it.
    if (edge_item_front(edge_items->count(), tx, ty) && in_raster(tx, ty)) {
        queue_tile(0, tx + ty * width, true);
        rebuild_shapes();
    }
    return true;
}

bool Pool::remove_edge_item(const Item& item)
{
    if (!on_floor() || !is_edge_item(item))
        return false;
    const int32_t n = find_entry(edge_items.get(), item.number);
    if (!n)
        return false;
    edge_items->remove(n);
    return true;
}

Item* Pool::get_edge_item(int32_t n) const
{
    const int32_t number = entry_of(edge_items.get(), n);
    return number ? item_array.get(number) : nullptr;
}

// The item's tile is the one that holds the first corner of its rectangle; the item's size plays
// no part.
bool Pool::edge_item_tile(int32_t n, int32_t& tx, int32_t& ty) const
{
    const Item* it = get_edge_item(n);
    if (!it)
        return false;
    cell_to_tile(it->rect_x1, it->rect_y1, tx, ty);
    return true;
}

bool Pool::edge_item_front(int32_t n, int32_t& tx, int32_t& ty) const
{
    const Item* it = get_edge_item(n);
    if (!it || !edge_item_tile(n, tx, ty))
        return false;
    // A full turn is 256 steps, so 64 is a quarter: an item on tile (5, 3) with direction 64 has
    // (5, 2) in front. A direction between the quarters leaves the item's own tile as the result.
    switch (Angle8().from_radians(it->get_direction()).value()) {
    case 0:
        --tx;
        break;
    case 64:
        --ty;
        break;
    case 128:
        ++tx;
        break;
    case 192:
        ++ty;
        break;
    default:
        break;
    }
    return true;
}

// Returns the entry's number in the list, not the item's number; of several items on one tile the
// last entry wins.
int32_t Pool::edge_item_at(int32_t tx, int32_t ty) const
{
    for (int32_t n = edge_item_count(); n >= 1; --n) {
        int32_t x = 0, y = 0;
        if (edge_item_tile(n, x, y) && x == tx && y == ty)
            return n;
    }
    return 0;
}

bool Pool::edge_item_faces(int32_t tile, int32_t nx, int32_t ny) const
{
    const int32_t n = edge_item_at(nx, ny);
    int32_t fx = 0, fy = 0;
    // The raster test must come before the index is compared: in a raster 10 wide, a front at (10,
    // 0) would give 10, the index of tile (0, 1).
    return n && edge_item_front(n, fx, fy) && in_raster(fx, fy) && fx + fy * width == tile;
}
