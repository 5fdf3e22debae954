// Laying and removing a pool's tiles: the preview build mode drags, its
// commit, the costs booked and the upkeep, the floor cells the tiles mark,
// a room's copy of its layout's pool, a layout's shift and the open test.
#include "grounds/Pool.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "rooms/Room.h"

#include <algorithm>
#include <vector>

// ---- tiles

void Pool::add_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The preview goes first, with its shapes rebuilt, so the new tiles are laid on the pool as it
    // really stands. This happens even when the rectangle below turns out to miss the raster.
    clear_preview_tiles(true);
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    if (!tile_rect_of(x1, y1, x2, y2, tx1, ty1, tx2, ty2))
        return;
    const PoolTileModel::TypeLookups lookups;
    // place_tile_object calls update_upkeep for each tile; while this flag is set, those calls
    // return at once.
    upkeep_held_ = true;
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx) {
            const int32_t index = tx + ty * width;
            // A tile already there keeps its object and only takes the new kind and option below.
            // No cost is booked for it, since booking happens in place_tile_object.
            if (!tiles[size_t(index)]) {
                float pos[3];
                tile_position(tx, ty, pos);
                place_tile_object(new_tile_object(1), index, pos, 0);
            }
            if (PoolTileModel* t = base_at(index)) {
                t->set_kind(kind);
                t->set_option(option);
            }
        }
    // The tiles around the rectangle are queued as well, because their shapes depend on whether
    // they now have a neighbour to join.
    queue_rect(tx1, ty1, tx2, ty2);
    queue_ring(tx1, ty1, tx2, ty2);
    rebuild_shapes();
    // Counted once the new tiles have their models: before it every new
    // tile still shows model 1 and would count as plain.
    upkeep_held_ = false;
    update_upkeep();
    // Comes after the rebuild because the water mask is read from each tile's bitmaps and
    // direction, which the rebuild settles.
    if (on_floor()) {
        show_water_rect(tx1, ty1, tx2, ty2);
        cut_terrain_rect(tx1, ty1, tx2, ty2);
    }
}

void Pool::remove_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    if (!tile_rect_of(x1, y1, x2, y2, tx1, ty1, tx2, ty2))
        return;
    // The slots are emptied before the rebuild, so the ring is shaped without them. The rectangle
    // itself need not be queued, as it has no tiles left to shape.
    each_in_rect(tx1, ty1, tx2, ty2, [this](int32_t i) { clear_tile(i); });
    queue_ring(tx1, ty1, tx2, ty2);
    rebuild_shapes();
    hide_water_rect(tx1, ty1, tx2, ty2);
    restore_terrain_rect(tx1, ty1, tx2, ty2);
}

// Lays a new tile object: replaces what is in the slot, books the cost and sets up the model.
// set_tile_object is the plain counterpart for objects that are only moved to another slot.
void Pool::place_tile_object(int32_t object, int32_t index, const float position[3],
                             int32_t direction)
{
    if (index < 0 || size_t(index) >= tiles.size())
        return;
    int32_t& entry = tiles[size_t(index)];
    // tile_count rises only for a slot that was empty; a replacement leaves it as it is.
    if (entry)
        delete_tile_object(entry);
    else
        ++tile_count;
    // The old entry names a deleted object now: the cost is the new tile's.
    entry = 0;
    // With 0 as the old object the full price is charged, and the tile just deleted earns nothing
    // back.
    if (const int32_t cost = tile_cost_change(0, object); cost > 0)
        book_cost(cost);
    entry = object;
    // The upkeep is summed from the slots, so the new entry must be in place first.
    update_upkeep();
    PoolTileModel* t = pool_tile_list.get(object);
    if (!t)
        return;
    if (on_floor()) {
        bind(*t);
        if (models_built)
            t->activate();
    }
    t->set_position(position[0], position[1], position[2]);
    t->set_direction(direction, true);
    // A tile under a preview tile starts hidden, so that the two do not show at once.
    if (on_floor())
        t->set_shown(preview[size_t(index)] == 0);
}

// Puts an existing object into a slot without booking a cost or touching its position, direction
// or model.
void Pool::set_tile_object(int32_t object, int32_t index)
{
    if (index < 0 || size_t(index) >= tiles.size())
        return;
    int32_t& entry = tiles[size_t(index)];
    if (entry)
        delete_tile_object(entry);
    else
        ++tile_count;
    entry = object;
    update_upkeep();
}

int32_t Pool::tile_cost_change(int32_t old_object, int32_t new_object) const
{
    // No object costs 0, so an empty slot turned to water costs water_cost, and plain turned to
    // water costs water_cost less plain_cost. Removal or a cheaper tile gives zero or less, which
    // the callers do not book.
    auto cost = [](int32_t n) {
        const PoolTileModel* t = n ? pool_tile_list.get(n) : nullptr;
        return !t ? 0 : t->is_water_tile() ? water_cost : plain_cost;
    };
    return cost(new_object) - cost(old_object);
}

void Pool::book_cost(int32_t amount) const
{
    const Floor* f = floor_of();
    Firm* firm = f ? firm_list.get(f->firm) : nullptr;
    if (!firm)
        return;
    // The amount goes through both the group's money and the firm's accounts. A firm without a
    // group still books its own part; a floor without a firm books nothing.
    if (Group* g = group_list.get(firm->group))
        g->move_money(2, 0, static_cast<float>(amount));
    firm->move_between_accounts(2, 0, static_cast<float>(amount));
}

void Pool::update_upkeep()
{
    if (upkeep_held_)
        return;
    // Summed afresh rather than adjusted, so it cannot drift however tiles come and go. A pool
    // without tiles ends at 0.
    upkeep = 0;
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    if (!tile_bounds(tx1, ty1, tx2, ty2))
        return;
    each_in_rect(tx1, ty1, tx2, ty2, [this](int32_t i) {
        if (const PoolTileModel* t = object_at(i))
            upkeep += t->is_water_tile() ? water_upkeep : plain_upkeep;
    });
}

int64_t Pool::tile_item_costs() const
{
    int64_t sum = 0;
    for (int32_t i = 0; i < slots(); ++i)
        if (const PoolTileModel* t = base_at(i))
            sum += t->item_costs();
    return sum;
}

// ---- preview

void Pool::show_preview_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2)
{
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    // Worked out before the old preview goes but acted on after it, so dragging to a place outside
    // the raster still takes the old preview away.
    const bool inside = tile_rect_of(x1, y1, x2, y2, tx1, ty1, tx2, ty2);
    // The old tiles are only queued here; the rebuild below then handles the old and the new
    // rectangle in one go.
    clear_preview_tiles(false);
    if (!inside)
        return;
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx) {
            // Preview objects live in their own layer beside the real tiles. The price difference
            // is booked in commit_preview_tile, not here.
            const int32_t object = new_tile_object(1);
            float pos[3];
            tile_position(tx, ty, pos);
            place_preview_object(object, tx + ty * width, pos, 0);
            if (PoolTileModel* t = pool_tile_list.get(object)) {
                t->set_kind(kind);
                t->set_option(option);
            }
        }
    queue_rect(tx1, ty1, tx2, ty2);
    rebuild_shapes();
    reserve_preview_cells(tx1, ty1, tx2, ty2);
    cut_terrain_rect(tx1, ty1, tx2, ty2);
    // Kept for clear_preview_tiles and commit_preview_tiles, which find the preview by this
    // rectangle alone.
    preview_rect[0] = tx1, preview_rect[1] = ty1, preview_rect[2] = tx2, preview_rect[3] = ty2;
}

void Pool::clear_preview_tiles(bool rebuild_now)
{
    // A first value of -1 means there is no preview.
    if (preview_rect[0] != -1) {
        const int32_t tx1 = preview_rect[0], ty1 = preview_rect[1];
        const int32_t tx2 = preview_rect[2], ty2 = preview_rect[3];
        each_in_rect(tx1, ty1, tx2, ty2, [this](int32_t i) { clear_preview_tile(i); });
        // Queued after the preview tiles are gone, so that the real tiles beneath and around them
        // are shaped without them.
        queue_rect(tx1, ty1, tx2, ty2);
        queue_ring(tx1, ty1, tx2, ty2);
        if (rebuild_now)
            rebuild_shapes();
        release_preview_cells(tx1, ty1, tx2, ty2);
        // Not a plain restore: the preview may have covered real tiles, and the ground under those
        // must stay cut.
        refresh_terrain_rect(tx1, ty1, tx2, ty2);
    }
    std::fill(std::begin(preview_rect), std::end(preview_rect), -1);
}

// Moves the preview objects into the real layer, with no rebuild here: they bring the look they
// got in show_preview_tiles.
void Pool::commit_preview_tiles()
{
    if (preview_rect[0] != -1) {
        const int32_t tx1 = preview_rect[0], ty1 = preview_rect[1];
        const int32_t tx2 = preview_rect[2], ty2 = preview_rect[3];
        // Holds back the recount that each tile would set off, so the upkeep is summed once for
        // the whole rectangle.
        upkeep_held_ = true;
        each_in_rect(tx1, ty1, tx2, ty2, [this](int32_t i) { commit_preview_tile(i); });
        upkeep_held_ = false;
        update_upkeep();
        if (on_floor()) {
            show_water_rect(tx1, ty1, tx2, ty2);
            cut_terrain_rect(tx1, ty1, tx2, ty2);
        }
    }
    std::fill(std::begin(preview_rect), std::end(preview_rect), -1);
}

void Pool::commit_preview_tile(int32_t index)
{
    if (index < 0 || size_t(index) >= tiles.size())
        return;
    const int32_t object = preview[size_t(index)];
    // Must come before the old tile is deleted, because its price is read from the object. Only
    // the difference is charged, and a cheaper tile gives nothing back.
    if (const int32_t cost = tile_cost_change(tiles[size_t(index)], object); cost > 0)
        book_cost(cost);
    // The old tile goes whether or not a preview object takes its place, so this is only for slots
    // inside the preview.
    if (int32_t& entry = tiles[size_t(index)]; entry) {
        delete_tile_object(entry);
        entry = 0;
        --tile_count;
    }
    if (object) {
        tiles[size_t(index)] = object;
        ++tile_count;
        --preview_count;
        // The slot is emptied without deleting the object, which now belongs to the real layer;
        // left in both, it would be deleted twice.
        preview[size_t(index)] = 0;
    }
    update_upkeep();
}

// ---- reshaping

void Pool::copy_rotated(const Pool* source, int32_t room_number)
{
    const Room* r = room_number ? room_list.get(room_number) : nullptr;
    // Both pools need the same number of slots, or the indices worked out below could run past the
    // source's raster.
    if (!on_floor() || !source || !r || source == this || source->slots() != slots())
        return;
    clear_preview_tiles(true);
    int32_t sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    source->tile_cell_rect(0, 0, sx1, sy1, sx2, sy2);
    float turned = 0.0f;
    // The origin follows from the source's first tile, carried through the room's placing. A turn
    // can swap the corners, hence the smaller of each pair.
    if (r->layout_to_floor(sx1, sy1, sx2, sy2, 0.0f, x1, y1, x2, y2, turned))
        move_to(std::min(x1, x2), std::min(y1, y2));
    const uint8_t rel = r->relative_direction();
    if (rel % 64 != 0 || source->slots() != slots())
        return;
    // For example, a relative direction of 192 gives three quarter turns and 270 degrees.
    const int32_t q = rel / 64, rot = 90 * q;
    const int32_t w2 = source->width, h2 = source->height;
    for (int32_t i = 0; i < height; ++i)
        for (int32_t j = 0; j < width; ++j) {
            // Each target place asks which source tile lands on it. With one quarter turn and a
            // source 3 wide and 2 high, target (0, 0) reads index (2 - 1 - 0) * 3 + 0 = 3, the
            // first tile of the source's second row.
            int32_t from = 0;
            switch (q) {
            case 0:
                from = i * w2 + j;
                break;
            case 1:
                from = (h2 - 1 - j) * w2 + i;
                break;
            case 2:
                from = (h2 - 1 - i) * w2 + (w2 - 1 - j);
                break;
            default:
                from = j * w2 + (w2 - 1 - i);
                break;
            }
            const PoolTileModel* s = source->base_at(from);
            // A gap in the source is skipped, so whatever this pool has at that place stays.
            if (!s)
                continue;
            const int32_t index = j + i * width;
            const int32_t object = new_tile_object(s->tile_number);
            float pos[3];
            tile_position(j, i, pos);
            // Placing books the tile's cost as for a newly laid one. Directions wrap: 270 turned
            // by 180 gives 90.
            place_tile_object(object, index, pos, (s->direction + rot) % 360);
            PoolTileModel* t = pool_tile_list.get(object);
            if (!t)
                continue;
            t->set_kind(s->kind);
            t->set_shape(s->shape);
            t->set_variant(s->variant);
            t->set_option(s->option);
            // Each quarter turn takes corner 0 to 2, 1 to 0, 2 to 3, 3 to 1.
            static const int32_t turn[4] = {2, 0, 3, 1};
            // The corner step is applied once per quarter turn: with two turns corner 0 goes to 2
            // and then to 3.
            for (int32_t c = 0; c < 4; ++c) {
                int32_t to = c;
                for (int32_t k = 0; k < q; ++k)
                    to = turn[to];
                t->set_corner(to, s->corner_codes[c]);
            }
            // The copied look is final.
            t->clear_refresh_mark();
            show_water_tile(index);
            cut_terrain_tile(index);
        }
}

void Pool::shift(int32_t dx, int32_t dy)
{
    // Saved because moving the pool and making new layers change them, while the old layers are
    // still indexed by the old width.
    const int32_t old_w = width, old_x = origin_x, old_y = origin_y;
    int32_t bx1 = 0, by1 = 0, bx2 = width - 1, by2 = height - 1;
    tile_bounds(bx1, by1, bx2, by2);
    // The layers are taken out whole, so the objects live on in these two lists while the pool
    // gets new, empty ones.
    std::vector<int32_t> old = std::move(tiles), old_preview = std::move(preview);
    tiles.clear();
    preview.clear();
    tile_count = preview_count = 0;
    water_link.release();
    // This also clears terrain_built, so the terrain cuts asked for below wait until
    // collect_terrain_sectors has found the ground again and cuts under every tile itself.
    free_terrain_sectors();
    int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    owner_bounds(ox, oy, ow, oh);
    move_to(ox, oy);
    new_layers();
    move_to(old_x - dx, old_y - dy);
    // The part of the move that the origin did not take up is made good in whole tiles of 8 cells:
    // a wanted origin of 24 against an actual 8 gives 2, so column 0 goes to column 2.
    const int32_t ddx = (old_x - dx - origin_x) / 8, ddy = (old_y - dy - origin_y) / 8;
    for (int32_t i = by1; i <= by2; ++i)
        for (int32_t j = bx1; j <= bx2; ++j) {
            int32_t& t = old[size_t(j + i * old_w)];
            if (!t)
                continue;
            // Tiles whose place the new raster lacks go, not carried along.
            if (!in_raster(j + ddx, i + ddy)) {
                delete_tile_object(t);
                t = 0;
                continue;
            }
            const int32_t index = j + ddx + (i + ddy) * width;
            // The tile is carried over, not bought, so this must not go through place_tile_object,
            // which books a cost.
            set_tile_object(t, index);
            // Cleared so that the sweep at the end does not delete an object that is in use again.
            t = 0;
            if (on_floor()) {
                show_water_tile(index);
                cut_terrain_tile(index);
            }
        }
    // Old preview objects and whatever lay outside the bounds go.
    for (std::vector<int32_t>* layer : {&old, &old_preview})
        for (int32_t t : *layer)
            if (t)
                delete_tile_object(t);
    for (int i = 0; i < 6; ++i)
        stack_count[i] = 0;
}

// ---- open test

bool Pool::is_open_at(int32_t tx, int32_t ty) const
{
    // Outside the raster there is no water to close a place in, so it counts as open.
    if (!in_raster(tx, ty))
        return true;
    return flood_reaches_border(tx + ty * width);
}

// Searches from the tile through everything that is not a water tile. True once the raster's
// border is reached; false if water closes the place in or the start is itself a water tile.
bool Pool::flood_reaches_border(int32_t index) const
{
    const int32_t n = slots();
    if (index < 0 || index >= n)
        return true;
    // Marks and pending positions sized by the raster: a large land's
    // pool has more than a fixed few.
    std::vector<uint8_t> marked(size_t(n), 0);
    std::vector<int32_t> pending{index};
    while (!pending.empty()) {
        const int32_t at = pending.back();
        pending.pop_back();
        // A tile can be pending more than once, as several neighbours may add it; the mark drops
        // the repeats.
        if (marked[size_t(at)])
            continue;
        marked[size_t(at)] = 1;
        const PoolTileModel* t = object_at(at);
        if (t && t->is_water_tile())
            continue;
        const int32_t x = at % width, y = at / width;
        // Leaving at the border comes before the neighbours are taken, and the steps below rely on
        // it: only inner tiles get that far, so all four neighbours lie in the raster.
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
            return true;
        for (int32_t next : {at - 1, at + 1, at - width, at + width})
            if (!marked[size_t(next)])
                pending.push_back(next);
    }
    return false;
}

// ---- floor cells

void Pool::mark_tile_cells(int32_t index)
{
    Floor* f = floor_of();
    if (!f || index < 0 || index >= slots())
        return;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    tile_cell_rect(index % width, index / width, x1, y1, x2, y2);
    f->mark_pool_tiles(number, x1, y1, x2, y2);
}

void Pool::reserve_floor_cells()
{
    Floor* f = floor_of();
    if (!f)
        return;
    for (int32_t tx = 0; tx < width; ++tx)
        for (int32_t ty = 0; ty < height; ++ty) {
            if (!tile_at_xy(tx, ty))
                continue;
            int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            tile_cell_rect(tx, ty, x1, y1, x2, y2);
            // The old state is cleared before the cells are reserved. This turns the cells of laid
            // tiles into reserved ones; mark_floor_cells goes the other way.
            f->clear_pool_state(x1, y1, x2, y2, true);
            f->reserve_pool_area(x1, y1, x2, y2);
        }
}

void Pool::mark_floor_cells()
{
    Floor* f = floor_of();
    if (!f)
        return;
    for (int32_t tx = 0; tx < width; ++tx)
        for (int32_t ty = 0; ty < height; ++ty) {
            if (!tile_at_xy(tx, ty))
                continue;
            int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            tile_cell_rect(tx, ty, x1, y1, x2, y2);
            // The reservation is lifted first, then the cells are marked with this pool's number.
            f->release_pool_area(x1, y1, x2, y2, true);
            f->mark_pool_tiles(number, x1, y1, x2, y2);
        }
}

void Pool::reserve_preview_cells(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    set_cells_reserved(tx1, ty1, tx2, ty2, true);
}

void Pool::release_preview_cells(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    set_cells_reserved(tx1, ty1, tx2, ty2, false);
}

void Pool::set_cells_reserved(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, bool reserve)
{
    Floor* f = floor_of();
    if (!f)
        return;
    // The first tile gives the near corner and the last tile the far one, so the first must not
    // lie beyond the last.
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, unused = 0;
    tile_cell_rect(tx1, ty1, x1, y1, unused, unused);
    tile_cell_rect(tx2, ty2, unused, unused, x2, y2);
    if (reserve)
        f->reserve_pool_area(x1, y1, x2, y2);
    else
        f->release_pool_area(x1, y1, x2, y2, room != 0);
    // The floor is rebuilt after either change, so that it shows the new state of the cells.
    f->rebuild_area(x1, y1, x2, y2);
    // A room in the scene shows its new cells at once.
    if (Room* r = room ? room_list.get(room) : nullptr; r && r->shown)
        r->rebuild();
}
