// The items a room offers a unit: a free item of a class or type, one in a
// room area or of an item set, a door, a seat at a table or the TV a sofa
// faces, and counts of usable items. Each choice is one pass from the end
// of the item list into a fixed candidate array; nothing is reserved.
#include "rooms/Room.h"

#include "floors/Floor.h"
#include "grounds/Pool.h"
#include "grounds/PoolTileRes.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemLeisure.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomArea.h"

#include <cmath>

namespace {

// These caps size the candidate arrays, and a scan stops once its array is full. Items are visited
// from the highest list place down, so with 200 matches only the first 128 met take part in the
// draw.
constexpr int32_t max_candidates = 128;
constexpr int32_t max_doors = 16;
constexpr int32_t max_seats = 10;
constexpr int32_t preferred_class = 43;
constexpr int32_t seat_class = 11;
constexpr int32_t seat_table_type = 64;
constexpr int32_t pool_edge_type = 299;
constexpr int32_t guest_room = 1;
constexpr int32_t guest_area_kind = 16;

// A fixed array of item numbers with a random draw. A result of 0 from pick means no candidate,
// and callers pass it on as "no item".
template <int N> struct Draw
{
    int32_t items[N];
    int32_t count = 0;
    bool full() const { return count >= N; }
    // There is no bounds check here, so a caller must test full() before adding again. The scans
    // do it by returning !c.full() after an add.
    void add(int32_t n) { items[count++] = n; }
    int32_t pick() const { return count ? items[misc.random(count)] : 0; }
    // Only the candidates of the highest cost stay.
    void keep_dearest()
    {
        int32_t best = 0;
        // The flag lets the first candidate set the mark whatever its cost, so the starting 0 in
        // best never competes as a cost.
        bool any = false;
        for (int32_t i = 0; i < count; ++i) {
            const ItemDef* d = item_array.get(items[i])->def();
            const int32_t c = d ? d->cost : 0;
            if (!any || c > best)
                best = c, any = true;
        }
        // Compacts in place and keeps the order. Costs 300, 500, 200, 500 give best 500 and leave
        // the second and fourth items with a count of 2. Writing is safe while reading because k
        // never passes i. An item without a definition counts as cost 0 in both loops.
        int32_t k = 0;
        for (int32_t i = 0; i < count; ++i) {
            const ItemDef* d = item_array.get(items[i])->def();
            if ((d ? d->cost : 0) == best)
                items[k++] = items[i];
        }
        count = k;
    }
};

// Occupied and reserved groups are taken together. With mask 3, occupied 1 and reserved 2 make 3
// and the item is full, while occupied 1 alone leaves it open to another unit. An item without a
// definition is not full; one whose mask is 0 is full as soon as no group bit is set.
bool fully_in_use(const Item& it)
{
    const ItemDef* d = it.def();
    return d && (it.occupied_groups | it.reserved_groups) == d->group_mask;
}

// The billiard tables (types 122 and 123) are busy while a game runs.
bool busy_type(const Item& it)
{
    const int32_t t = it.type_id();
    // The cast is tried for the two types alone. If the object is not an ItemBilliardTable, the
    // null result makes the item not busy.
    const auto* b = t == 122 || t == 123 ? dynamic_cast<const ItemBilliardTable*>(&it) : nullptr;
    return b && b->running != 0;
}

// An empty or null skip list skips nothing, so callers can pass n = 0 with no array.
bool skipped(int32_t item, int32_t n, const int32_t* skip)
{
    if (n <= 0 || !skip)
        return false;
    for (int32_t i = 0; i < n; ++i)
        if (skip[i] == item)
            return true;
    return false;
}

// Visits the room's items from place item_count() down to 1, passing over empty places. The
// visitor returns false to end the scan, so one that rejects an item must return true to go on.
template <class F> void scan_back(const Room& r, F f)
{
    for (int32_t n = r.item_count(); n >= 1; --n)
        if (Item* it = r.get_item(n))
            if (!f(*it))
                return;
}

bool deck(const uint8_t* bitmap, int32_t index)
{
    return bitmap && PoolTileRes::is_kind_2_or_3(bitmap[index]);
}

// The bitmap index of the cell (u, v) of a tile turned by the angle.
int32_t turned_index(int32_t u, int32_t v, int32_t angle)
{
    // The bitmap is 8 by 8, stored row by row, and u and v must lie in 0 to 7 for the index to
    // stay in 0 to 63. The cell u = 2, v = 1 gives 10 unturned, 41 at 90 degrees, 53 at 180 and 22
    // at 270.
    switch (angle) {
    case 90:
        return v + 56 - 8 * u;
    case 180:
        return 63 - u - 8 * v;
    case 270:
        return 7 - v + 8 * u;
    default:
        return u + 8 * v;
    }
}

// An item at the pool's edge reaches the open outside from its first
// interaction position.
bool reaches_open_pool(const Room& r, const Item& it)
{
    const Pool* pool = pool_sys.get(r.pool);
    int32_t x = 0, y = 0, x2 = 0, y2 = 0;
    if (!pool || !it.interact_rect(1, it.floor, x, y, x2, y2))
        return false;
    int32_t tx = 0, ty = 0;
    pool->cell_to_tile(x, y, tx, ty);
    // Must come before object_at, as the index ty * width + tx names the right tile only when both
    // coordinates are inside the raster.
    if (!pool->in_raster(tx, ty))
        return false;
    const PoolTileModel* tile = pool->object_at(ty * pool->width + tx);
    if (!tile)
        return false;
    int32_t ox = 0, oy = 0;
    pool->tile_to_cell(tx, ty, ox, oy);
    // The position's cell within its tile, counted from the tile's first cell; the bitmap lookups
    // below depend on it.
    const int32_t u = x - ox, v = y - oy;
    auto open = [&](int32_t dx, int32_t dy) { return pool->is_open_at(tx + dx, ty + dy); };
    if (tile->item) {
        const uint8_t* b = pool_tile_res.cells(tile->bitmap_of_tile());
        // A tile without a bitmap counts as deck all over. The corner loop below differs: there a
        // missing bitmap means no deck.
        const bool on_deck = !b || deck(b, turned_index(u, v, tile->direction));
        // The four straight neighbours count directly. A diagonal one counts only if its corner
        // holds no item of its own, since an occupied corner is judged by its own bitmap in the
        // loop below.
        if (on_deck && tile->shape != 3 &&
            ((!tile->corner_items[2] && open(-1, -1)) || open(0, -1) ||
             (!tile->corner_items[3] && open(1, -1)) || open(-1, 0) || open(1, 0) ||
             (!tile->corner_items[0] && open(-1, 1)) || open(0, 1) ||
             (!tile->corner_items[1] && open(1, 1))))
            return true;
    }
    // Both tables share the index of corner_items: corner 1, for example, has its bitmap turned by
    // 270 degrees and looks to the neighbour at (+1, +1).
    static constexpr int32_t corner_angle[4] = {0, 270, 90, 180};
    static constexpr int32_t diagonal[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        if (!tile->corner_items[i])
            continue;
        const uint8_t* b = pool_tile_res.cells(tile->bitmap_of_corner(i));
        if (deck(b, turned_index(u, v, corner_angle[i])) && open(diagonal[i][0], diagonal[i][1]))
            return true;
    }
    return false;
}

// The search window of a candidate facing r degrees from its position's cell.
bool facing_window(int32_t r, int32_t x, int32_t y, int32_t& x1, int32_t& y1, int32_t& x2,
                   int32_t& y2)
{
    // The window starts 3 cells ahead, ends 20 cells ahead and reaches 10 cells to either side.
    // For r = 0 and the cell (50, 40) it covers x 30 to 47 and y 30 to 50. Facing 0 looks towards
    // smaller x, 90 towards smaller y, and 180 and 270 the opposite ways.
    switch (r) {
    case 0:
        x1 = x - 20, x2 = x - 3, y1 = y - 10, y2 = y + 10;
        return true;
    case 90:
        x1 = x - 10, x2 = x + 10, y1 = y - 20, y2 = y - 3;
        return true;
    case 180:
        x1 = x + 3, x2 = x + 20, y1 = y - 10, y2 = y + 10;
        return true;
    case 270:
        x1 = x - 10, x2 = x + 10, y1 = y + 3, y2 = y + 20;
        return true;
    default:
        // A candidate turned off the quarter turns faces nothing.
        return false;
    }
}

} // namespace

// Only class-11 items that belong to an item set can be refused, and then by the style of the
// set's row. If the set or its row can't be found, the item stays usable; an item number that
// finds no item is not usable.
bool Room::item_usable(int32_t item) const
{
    const Item* it = item_array.get(item);
    if (!it)
        return false;
    if (it->class_id() != seat_class || !it->item_set)
        return true;
    const ItemSet* s = item_set_array.get(it->item_set);
    const ItemSetRow* d = s ? item_set_res.row(s->def_number) : nullptr;
    return !d || (d->style != 'm' && d->style != 167);
}

// With include_areas at 0 only items outside any room area qualify. For class 43 the draw is
// narrowed to the dearest candidates, after the scan, because the highest cost is known only then.
int32_t Room::choose_item_of_class(int32_t item_class, int32_t include_areas) const
{
    Draw<max_candidates> c;
    scan_back(*this, [&](const Item& it) {
        if (!fully_in_use(it) && it.class_id() == item_class && item_usable(it.number) &&
            (include_areas || it.room_area == 0))
            c.add(it.number);
        return !c.full();
    });
    if (item_class == preferred_class)
        c.keep_dearest();
    return c.pick();
}

int32_t Room::find_item_for_unit(int32_t type, int32_t include_areas) const
{
    Draw<max_candidates> c;
    scan_back(*this, [&](const Item& it) {
        if (fully_in_use(it) || it.type_id() != type)
            return true;
        // Items inside a room area are normally refused when include_areas is 0. The exception is
        // a room with type code 1, where items in an area of kind 16 still count.
        if (!include_areas && it.room_area != 0) {
            const LayoutArea* a = layout_area_list.get(it.room_area);
            if (type_code != guest_room || !a || a->kind != guest_area_kind)
                return true;
        }
        if (busy_type(it))
            return true;
        // Type 299 is useful only where its first interaction position gives onto open pool, so
        // this test is added for that type alone.
        if (type == pool_edge_type && !reaches_open_pool(*this, it))
            return true;
        if (item_usable(it.number))
            c.add(it.number);
        return !c.full();
    });
    return c.pick();
}

int32_t Room::choose_item_of_type_in_area(int32_t area_kind, int32_t type) const
{
    // One area of the kind is taken and only that one is searched. A result of 0 therefore doesn't
    // show that the room's other areas of this kind have no free item.
    const RoomArea* area = random_area_of_kind(area_kind);
    if (!area)
        return 0;
    Draw<max_candidates> c;
    scan_back(*this, [&](const Item& it) {
        // An item's room_area holds the layout area's number, not the RoomArea's own, so the
        // comparison must go through layout_area.
        if (it.room_area == area->layout_area && !fully_in_use(it) && it.type_id() == type &&
            !busy_type(it) && item_usable(it.number))
            c.add(it.number);
        return !c.full();
    });
    return c.pick();
}

int32_t Room::choose_item_of_class_for_area(int32_t area, int32_t item_class, int32_t n,
                                            const int32_t* skip, int32_t set) const
{
    const RoomArea* a = room_area_list.get(area);
    if (!a)
        return 0;
    // A set number that finds no set drops the set filter instead of leaving no candidates.
    const bool by_set = set != 0 && item_set_array.get(set) != nullptr;
    Draw<max_candidates> c;
    scan_back(*this, [&](const Item& it) {
        if (it.room_area == a->layout_area && !fully_in_use(it) &&
            (!by_set || it.item_set == set) && !skipped(it.number, n, skip) &&
            it.class_id() == item_class && item_usable(it.number))
            c.add(it.number);
        return !c.full();
    });
    if (item_class == preferred_class)
        c.keep_dearest();
    return c.pick();
}

// Same filters as choose_item_of_class_for_area, but by type, with running billiard tables left
// out and no preference for cost.
int32_t Room::find_item_for_activity(int32_t area, int32_t type, int32_t n, const int32_t* skip,
                                     int32_t set) const
{
    const RoomArea* a = room_area_list.get(area);
    if (!a)
        return 0;
    const bool by_set = set != 0 && item_set_array.get(set) != nullptr;
    Draw<max_candidates> c;
    scan_back(*this, [&](const Item& it) {
        if (it.room_area == a->layout_area && !fully_in_use(it) &&
            (!by_set || it.item_set == set) && !skipped(it.number, n, skip) &&
            it.type_id() == type && !busy_type(it) && item_usable(it.number))
            c.add(it.number);
        return !c.full();
    });
    return c.pick();
}

// Finds an item whose given interaction position looks at the item passed in. The value -1 for
// area, class or type means no restriction, while an area number that finds no area matches
// nothing. There is no draw: the first hit from the end of the list is returned.
int32_t Room::find_facing_item(int32_t item, int32_t position, int32_t area, int32_t item_class,
                               int32_t type) const
{
    const Item* a = item_array.get(item);
    const Floor* f = floor_of();
    if (!a || !f)
        return 0;
    const RoomArea* in = area == -1 ? nullptr : room_area_list.get(area);
    const float floor_degrees = f->direction * 180.0f / 3.14159265f;
    int32_t found = 0;
    scan_back(*this, [&](const Item& it) {
        if (area != -1 && (!in || it.room_area != in->layout_area))
            return true;
        if ((item_class != -1 && it.class_id() != item_class) ||
            (type != -1 && it.type_id() != type))
            return true;
        int32_t x = 0, y = 0, ex = 0, ey = 0;
        if (!it.interact_rect(position, it.floor, x, y, ex, ey))
            return true;
        const float rel = static_cast<float>(it.interact_direction(position)) - floor_degrees;
        // Rounding comes before the cut to an integer because facing_window takes exact quarter
        // turns: 89.99 must become 90, not 89. An item direction of 0 on a floor turned by 90
        // degrees gives -90, and since % keeps the sign, 360 is added to reach 270.
        int32_t r = static_cast<int32_t>(std::lround(rel)) % 360;
        if (r < 0)
            r += 360;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!facing_window(r, x, y, x1, y1, x2, y2))
            return true;
        // Two rectangles overlap when neither lies wholly beyond the other; touching edges count,
        // as all four bounds are inclusive.
        const bool overlaps =
            a->rect_x1 <= x2 && a->rect_x2 >= x1 && a->rect_y1 <= y2 && a->rect_y2 >= y1;
        if (overlaps && it.not_opposite_to(a->number))
            found = it.number;
        return found == 0;
    });
    return found;
}

int32_t Room::find_facing_tv(int32_t item, int32_t, int32_t area) const
{
    // The order of the types is their priority: a hit of type 61 is returned even if a type 51
    // also fits. Interaction position 1 is used whatever the caller passes as second argument.
    for (int32_t type : {61, 51, 63, 339})
        if (const int32_t tv = find_facing_item(item, 1, area, -1, type))
            return tv;
    return 0;
}

// Takes door types 67 to 75 outside the room areas. Use is not tested, so an occupied door can be
// drawn too.
int32_t Room::choose_door() const
{
    Draw<max_doors> c;
    scan_back(*this, [&](const Item& it) {
        const int32_t t = it.type_id();
        if (t >= 67 && t <= 75 && it.room_area == 0)
            c.add(it.number);
        return !c.full();
    });
    return c.pick();
}

int32_t Room::choose_door_in_area(int32_t layout_area) const
{
    Draw<max_doors> c;
    scan_back(*this, [&](const Item& it) {
        const int32_t t = it.type_id();
        // Layout area 0 accepts doors anywhere in the room, including those inside areas, which
        // choose_door leaves out. The argument is compared directly, so it must be a layout area
        // number.
        if (t >= 67 && t <= 75 && (layout_area == 0 || it.room_area == layout_area))
            c.add(it.number);
        return !c.full();
    });
    return c.pick();
}

namespace {

// The set's class-11 members that are not in use, at most ten.
void free_seats(const Item& table, Draw<max_seats>& out)
{
    const ItemSet* s = table.item_set ? item_set_array.get(table.item_set) : nullptr;
    if (!s)
        return;
    for (int32_t m : s->items) {
        const Item* seat = m ? item_array.get(m) : nullptr;
        // The loop runs on past a full array, so the full() test in the condition is what keeps
        // add within bounds.
        if (seat && seat->class_id() == seat_class && !seat->is_in_use() && !out.full())
            out.add(seat->number);
    }
}

} // namespace

int32_t Room::choose_seat_table() const
{
    Draw<max_seats> c;
    scan_back(*this, [&](const Item& it) {
        if (it.type_id() == seat_table_type && it.item_set) {
            Draw<max_seats> seats;
            free_seats(it, seats);
            // A table enters the draw once, however many free seats it has.
            if (seats.count)
                c.add(it.number);
        }
        return !c.full();
    });
    return c.pick();
}

// Draws the table first and then one of its seats, so chances are even per table, not per seat. If
// one table has one free seat and another has four, the single seat comes up as often as the other
// four together.
int32_t Room::choose_free_seat() const
{
    const Item* table = item_array.get(choose_seat_table());
    if (!table)
        return 0;
    Draw<max_seats> seats;
    free_seats(*table, seats);
    return seats.pick();
}

// The counts take items in use as well; only class or type, item_usable and, where given, the area
// decide.
int32_t Room::count_items_of_class(int32_t item_class) const
{
    int32_t n = 0;
    scan_back(*this, [&](const Item& it) {
        n += it.class_id() == item_class && item_usable(it.number) ? 1 : 0;
        return true;
    });
    return n;
}

int32_t Room::count_usable_items_of_type(int32_t type) const
{
    int32_t n = 0;
    scan_back(*this, [&](const Item& it) {
        n += it.type_id() == type && item_usable(it.number) ? 1 : 0;
        return true;
    });
    return n;
}

int32_t Room::count_usable_items_of_type_in_area(int32_t area_kind, int32_t type) const
{
    // Where several areas share the kind, the count covers the one returned here, so two calls may
    // differ with no change to the items.
    const RoomArea* a = random_area_of_kind(area_kind);
    return a ? count_usable_items_of_type_in_area_no(a->number, type) : 0;
}

int32_t Room::count_usable_items_of_class_in_area_no(int32_t area, int32_t item_class) const
{
    const RoomArea* a = room_area_list.get(area);
    if (!a)
        return 0;
    int32_t n = 0;
    scan_back(*this, [&](const Item& it) {
        n += it.room_area == a->layout_area && it.class_id() == item_class && item_usable(it.number)
                 ? 1
                 : 0;
        return true;
    });
    return n;
}

int32_t Room::count_usable_items_of_type_in_area_no(int32_t area, int32_t type) const
{
    const RoomArea* a = room_area_list.get(area);
    if (!a)
        return 0;
    int32_t n = 0;
    scan_back(*this, [&](const Item& it) {
        n += it.room_area == a->layout_area && it.type_id() == type && item_usable(it.number) ? 1
                                                                                              : 0;
        return true;
    });
    return n;
}
