// The pool tile's item: its swimmers' places, the pool it belongs to with
// that pool's price and usage, and its tile number.
#include "items/ItemOutdoorFacility.h"

#include "floors/Floor.h"
#include "grounds/Pool.h"
#include "ilib/File.h"
#include "rooms/Room.h"

#include <cstdio>
#include <cstring>

namespace {

bool place_in_range(int32_t n)
{
    return n >= 1 && n <= ItemOutdoorFacility::max_places;
}

uint32_t place_bit(int32_t n)
{
    // Places 1..32 map to bits 0..31, so place 3 gives 4 and place 32 gives 0x80000000. Any other
    // n would shift by a negative count or by the full width, which C++ leaves undefined, so
    // callers test the range or loop inside it first.
    return 1u << (n - 1);
}

} // namespace

ItemOutdoorFacility::~ItemOutdoorFacility()
{
    // When deinit has already run, claimed_groups is zero here, so no cell is given back a second
    // time.
    ItemOutdoorFacility::deinit();
}

void ItemOutdoorFacility::deinit()
{
    Item::deinit();
    Floor* f = floor_of();
    for (int32_t g = 1; g <= max_places; ++g) {
        if ((claimed_groups & place_bit(g)) == 0) {
            continue;
        }
        // A group's claim covers the run of positions of that group at the
        // end of the list.
        for (int32_t n = interact_count(); f && n >= 1 && interaction_group(n) == g; --n) {
            // With positions of groups 1, 1, 2, 2, group 2 gives back positions 4 and 3 and stops
            // at position 2.
            int32_t x1 = 0;
            int32_t y1 = 0;
            int32_t x2 = -1;
            int32_t y2 = -1;
            if (interact_rect(n, floor, x1, y1, x2, y2)) {
                f->release_cells(x1, y1, x2, y2);
            }
        }
        // The bit is cleared even when there is no floor to give cells back to, so the claim
        // cannot be released later.
        claimed_groups &= ~place_bit(g);
    }
}

bool ItemOutdoorFacility::is_place_free(int32_t n) const
{
    // The range test has to come first: it keeps an invalid n away from the shift in place_bit.
    return place_in_range(n) && (place_mask & place_bit(n)) == 0;
}

bool ItemOutdoorFacility::is_place_taken(int32_t n) const
{
    return place_in_range(n) && (place_mask & place_bit(n)) != 0;
}

void ItemOutdoorFacility::free_place(int32_t n)
{
    if (place_in_range(n)) {
        place_mask &= ~place_bit(n);
    }
}

bool ItemOutdoorFacility::pair_free(int32_t n) const
{
    const Floor* f = floor_of();
    if (!f || !place_in_range(n)) {
        return false;
    }
    // Odd places pair upwards and even ones downwards: 5 gives 6, 6 gives 5. Since 32 is even, the
    // partner of a valid place is valid too.
    const int32_t partner = n % 2 == 1 ? n + 1 : n - 1;
    for (int32_t p : {n, partner}) {
        int32_t x1 = 0;
        int32_t y1 = 0;
        int32_t x2 = 0;
        int32_t y2 = 0;
        // A place without a position, or starting off the grid, has no free cell.
        if (!interact_rect(p, floor, x1, y1, x2, y2)) {
            return false;
        }
        // Only the cell at the first corner is tested, not the rest of the rectangle.
        const FloorGridCell* c = f->get_grid_cell(x1, y1);
        if (!c || c->get(FloorGridCell::item_cover) || c->get(FloorGridCell::item_block)) {
            return false;
        }
    }
    return true;
}

int32_t ItemOutdoorFacility::pool_number() const
{
    // A room decides alone: if its pool is 0 the result is 0, and the floor is not asked.
    if (const Room* r = room_of()) {
        return r->pool;
    }
    const Floor* f = floor_of();
    return f ? f->pool : 0;
}

Pool* ItemOutdoorFacility::pool() const
{
    return pool_sys.get(pool_number());
}

UsageRecord* ItemOutdoorFacility::linked_object()
{
    Pool* p = pool();
    return p ? p->usage.get() : nullptr;
}

int32_t ItemOutdoorFacility::price()
{
    const Pool* p = pool();
    return p ? p->price : 0;
}

int32_t ItemOutdoorFacility::set_price(int32_t value)
{
    Pool* p = pool();
    if (!p) {
        return 0;
    }
    // The price lives in the pool, so the change shows on every tile that resolves to the same
    // pool.
    p->price = value;
    return 1;
}

void ItemOutdoorFacility::set_number(int32_t n, bool refresh)
{
    // Only the low eight bits are kept: 255 stays 255, while 256 becomes 0.
    tile_number = static_cast<uint8_t>(n);
    if (refresh) {
        refresh_appearance();
    }
}

void ItemOutdoorFacility::refresh_appearance()
{
    char key[16];
    std::snprintf(key, sizeof key, "%d", tile_number);
    apply_texture_change(1, key);
    apply_texture_change(2, key);
}

int ItemOutdoorFacility::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    // Bytes 0..3 hold the place mask, 4..7 the claimed groups and 8 the tile number; load must use
    // the same layout.
    uint8_t block[block_size] = {};
    std::memcpy(block, &place_mask, 4);
    std::memcpy(block + 4, &claimed_groups, 4);
    block[8] = tile_number;
    return file.write(block, block_size) ? 1 : 0;
}

int ItemOutdoorFacility::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    // The fields are assigned only after the whole block was read, so a short read leaves them
    // unchanged.
    if (!file.read(block, block_size)) {
        return 0;
    }
    std::memcpy(&place_mask, block, 4);
    std::memcpy(&claimed_groups, block + 4, 4);
    tile_number = block[8];
    return 1;
}
