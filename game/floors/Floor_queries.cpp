// The open floor's items by class or type: counts, a random one, a choice
// weighted towards the less used ones, and a free one. Lists are scanned
// from the last entry; a choice keeps at most 128 candidates and draws with
// the game's generator.
#include "floors/Floor.h"

#include "grounds/Pool.h"
#include "grounds/PoolTileRes.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"

#include "ilib/Misc.h"

namespace {

// The matchers take a reference, so the templates below test the pointer for null before calling
// one.
struct ByClass
{
    int32_t id;
    bool operator()(const Item& it) const { return it.class_id() == id; }
};
struct ByType
{
    int32_t id;
    bool operator()(const Item& it) const { return it.type_id() == id; }
};

// With in_sets, an item counts only if its item_set number resolves to a set in item_set_array;
// without it, set membership is ignored.
template <class Match> int32_t count_of(const Floor& f, Match m, bool in_sets)
{
    int32_t n = 0;
    for (int32_t k = f.item_count(); k >= 1; --k) {
        const Item* it = f.get_item(k);
        if (it && m(*it) && (!in_sets || item_set_array.get(it->item_set)))
            ++n;
    }
    return n;
}

// Works in two passes over the same list: the first counts the matches, the second walks to the
// drawn one. Returns 0 when nothing matches.
template <class Match> int32_t random_of(const Floor& f, Match m)
{
    const int32_t c = count_of(f, m, false);
    if (c == 0)
        return 0;
    int32_t k = misc.random(c);
    for (int32_t n = f.item_count(); n >= 1; --n) {
        const Item* it = f.get_item(n);
        // k-- sits last in the condition so that only matching items use it up. With k drawn as 1,
        // the first match lowers it to 0 and the second is returned.
        if (it && m(*it) && k-- == 0)
            return it->number;
    }
    return 0;
}

// Occupied and reserved groups count alike: with mask 7, occupied 3 and reserved 4 make the item
// full. Without a definition the mask is 0, so an item with no group in use also counts as full
// and is never offered as free.
bool fully_used(const Item& it)
{
    const ItemDef* d = it.def();
    const uint32_t all = d ? d->group_mask : 0;
    return (it.occupied_groups | it.reserved_groups) == all;
}

template <class Match> int32_t choose_of(const Floor& f, Match m, int32_t bias)
{
    int32_t numbers[Floor::max_candidates];
    int32_t weights[Floor::max_candidates];
    int32_t n = 0;
    // As the scan runs backwards, matches beyond the 128th are those nearest the start of the
    // list, and they take no part in the choice.
    for (int32_t k = f.item_count(); k >= 1 && n < Floor::max_candidates; --k) {
        Item* it = f.get_item(k);
        if (!it || !m(*it))
            continue;
        numbers[n] = it->number;
        weights[n] = it->usage_weight();
        ++n;
    }
    return Floor::weighted_pick(numbers, weights, n, bias);
}

template <class Match, class Extra> int32_t choose_free_of(const Floor& f, Match m, Extra extra)
{
    int32_t numbers[Floor::max_candidates];
    int32_t n = 0;
    for (int32_t k = f.item_count(); k >= 1 && n < Floor::max_candidates; --k) {
        const Item* it = f.get_item(k);
        if (it && m(*it) && !fully_used(*it) && extra(*it))
            numbers[n++] = it->number;
    }
    return n > 0 ? numbers[misc.random(n)] : 0;
}

} // namespace

// Overwrites the caller's weights with the derived ones, so they can't be reused afterwards. A
// bias of 0, a single candidate or an average that is not positive leads to an even draw; no
// candidates gives 0.
int32_t Floor::weighted_pick(const int32_t* numbers, int32_t* weights, int32_t n, int32_t bias)
{
    if (n <= 0)
        return 0;
    if (bias != 0 && n >= 2) {
        int64_t sum = 0;
        for (int32_t i = 0; i < n; ++i)
            sum += weights[i];
        const int64_t a = sum / n;
        if (a > 0) {
            int64_t total = 0;
            for (int32_t i = 0; i < n; ++i) {
                // Weights below the average gain and those above it lose, in proportion to bias.
                // With bias 50 and weights 0, 10, 20 the average is 10 and the results are 100, 50
                // and 0; the last is raised to 1 so that it keeps a small chance.
                int64_t w = bias * (a - weights[i]) / a + 50;
                if (w < 1)
                    w = 1;
                weights[i] = static_cast<int32_t>(w);
                total += w;
            }
            // Picks the first candidate whose running sum exceeds r. For 100, 50, 1 the total is
            // 151: r from 0 to 99 takes the first, 100 to 149 the second, 150 the third.
            const auto r = static_cast<int64_t>(misc.random_unit() * static_cast<float>(total));
            int64_t running = 0;
            for (int32_t i = 0; i < n; ++i) {
                running += weights[i];
                if (running > r)
                    return numbers[i];
            }
            return 0;
        }
    }
    return numbers[misc.random(n)];
}

int32_t Floor::count_items_of_class(int32_t item_class) const
{
    return count_of(*this, ByClass{item_class}, false);
}

int32_t Floor::count_items_of_type(int32_t type) const
{
    return count_of(*this, ByType{type}, false);
}

int32_t Floor::count_set_items_of_class(int32_t item_class) const
{
    return count_of(*this, ByClass{item_class}, true);
}

int32_t Floor::count_set_items_of_type(int32_t type) const
{
    return count_of(*this, ByType{type}, true);
}

int32_t Floor::random_item_number_of_type(int32_t type) const
{
    return random_of(*this, ByType{type});
}

int32_t Floor::random_item_number_of_class(int32_t item_class) const
{
    return random_of(*this, ByClass{item_class});
}

// A positive bias favours items with a low usage weight, a negative one those with a high weight.
int32_t Floor::choose_item_of_type(int32_t type, int32_t bias) const
{
    return choose_of(*this, ByType{type}, bias);
}

int32_t Floor::choose_item_of_class(int32_t item_class, int32_t bias) const
{
    return choose_of(*this, ByClass{item_class}, bias);
}

int32_t Floor::choose_free_item_of_class(int32_t item_class) const
{
    return choose_free_of(*this, ByClass{item_class}, [](const Item&) { return true; });
}

int32_t Floor::choose_free_item_of_type(int32_t type) const
{
    // The pool test applies to type 299 alone, and only while the floor's pool number resolves;
    // otherwise the lambda accepts every item.
    const bool pool_test = type == 299 && pool_sys.get(pool);
    return choose_free_of(*this, ByType{type},
                          [&](const Item& it) { return !pool_test || passes_pool_test(it); });
}

namespace {

// Index of a cell (ox, oy) of a tile bitmap read at one of the four angles.
int32_t turned_index(int32_t angle_quarter, int32_t ox, int32_t oy)
{
    switch (angle_quarter) {
    case 1:
        return 56 + oy - 8 * ox;
    case 2:
        return 63 - ox - 8 * oy;
    case 3:
        return 7 + 8 * ox - oy;
    default:
        return ox + 8 * oy;
    }
}

bool in_bitmap(int32_t i)
{
    return i >= 0 && i < 64;
}

} // namespace

// Passes when the item's interaction cell lies on a kind 2 or 3 part of its pool tile and a
// suitable neighbouring tile is open. The tile's own item is tried first, then its corner items.
bool Floor::passes_pool_test(const Item& item) const
{
    const Pool* p = pool_sys.get(pool);
    if (!p)
        return true;
    int32_t x = 0, y = 0, x2 = 0, y2 = 0;
    if (!item.interact_rect(1, item.floor, x, y, x2, y2))
        return false;
    int32_t tx = 0, ty = 0;
    p->cell_to_tile(x, y, tx, ty);
    // Must come before object_at, which is given a row-by-row index: a tx outside the raster could
    // otherwise name a tile of another row.
    if (!p->in_raster(tx, ty))
        return false;
    const PoolTileModel* tile = p->object_at(ty * p->width + tx);
    if (!tile)
        return false;
    int32_t cx = 0, cy = 0;
    p->tile_to_cell(tx, ty, cx, cy);
    const int32_t ox = x - cx;
    const int32_t oy = y - cy;
    bool open = false;
    bool deck = false;
    if (tile->item) {
        // Stays true if the tile's item has no bitmap, so the whole tile then counts as deck.
        deck = true;
        if (const uint8_t* b = pool_tile_res.cells(tile->bitmap_of_tile())) {
            const int32_t i = turned_index(tile->direction / 90, ox, oy);
            deck = in_bitmap(i) && PoolTileRes::is_kind_2_or_3(b[i]);
        }
        if (deck && tile->shape != 3) {
            struct Near
            {
                int32_t dx, dy, corner;
            };
            // The third value is the corner_items index for a diagonal neighbour, or -1 for a
            // straight one. A diagonal is skipped here if its corner holds an item; the corner
            // loop further down deals with it.
            static const Near near[8] = {{-1, -1, 2}, {0, -1, -1}, {1, -1, 3}, {-1, 0, -1},
                                         {1, 0, -1},  {-1, 1, 0},  {0, 1, -1}, {1, 1, 1}};
            for (const Near& n : near) {
                if (n.corner >= 0 && tile->corner_items[n.corner] != 0)
                    continue;
                if (p->is_open_at(tx + n.dx, ty + n.dy)) {
                    open = true;
                    break;
                }
            }
        }
    }
    if (!open) {
        static const int32_t diag[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        // Quarter turns for reading each corner's bitmap. The corner order matches diag and the
        // corner numbers in near, so the three tables must change together.
        static const int32_t corner_turn[4] = {0, 3, 1, 2};
        for (int32_t i = 0; i < 4 && !open; ++i) {
            const uint8_t* b = pool_tile_res.cells(tile->bitmap_of_corner(i));
            // Unlike the tile's own item, a corner without a bitmap is passed over.
            if (!tile->corner_items[i] || !b)
                continue;
            const int32_t at = turned_index(corner_turn[i], ox, oy);
            if (in_bitmap(at) && PoolTileRes::is_kind_2_or_3(b[at]) &&
                p->is_open_at(tx + diag[i][0], ty + diag[i][1]))
                open = true;
        }
    }
    return open;
}
