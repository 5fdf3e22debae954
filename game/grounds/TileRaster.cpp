/*
 * Lays a grid of square tiles over an owner's rectangle, converts between cells, tiles and world
 * points, and derives the look of tiles from their neighbours. Two layers of object numbers share
 * one index; object_at sees the preview entry first, and the rebuild works on what object_at
 * returns. Changed positions are queued on stack 0, then rebuild_shapes drains the six stacks in
 * ascending order, each stage passing its tiles to a later one. A tile object carries its queued
 * mark until stage 5 pops it, so queueing with once cannot put it on a second stack meanwhile.
 */
#include "grounds/TileRaster.h"

#include "floors/Floor.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"

#include <algorithm>

namespace {

// Rounds down, where plain division would round towards zero. With side 4, -1 and -4 both give -1
// and -5 gives -2; plain division would put -1 in tile 0, inside the raster.
int32_t floor_div(int32_t v, int32_t side)
{
    return v >= 0 ? v / side : -((-v + side - 1) / side);
}

// Side offsets in raster steps.
struct Step
{
    int32_t dx, dy;
};
// The y steps change the row: with width 10, plus_y from index 23 leads to 33 and minus_x to 22.
constexpr Step plus_y{0, 1}, minus_y{0, -1}, minus_x{-1, 0}, plus_x{1, 0};

} // namespace

// Shorthand for the head and the qualified name of the member definitions below; both macros are
// undefined after the last one.
#define TILE_RASTER template <class Self, class Tile, int32_t Side>
#define RASTER TileRaster<Self, Tile, Side>

// ---- raster

TILE_RASTER void RASTER::move_to(int32_t a, int32_t b)
{
    // When is_simple is false, neither the origin nor the size changes and raster_moved is not
    // called.
    if (!self().is_simple())
        return;
    int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    self().owner_bounds(ox, oy, ow, oh);
    // Keeps v's remainder by Side but starts near the owner's edge. With Side 4, v 13 and o 2 the
    // result is 2 + 11 % 4 = 5, and 13 lies exactly two tiles further. For v below o the remainder
    // is zero or negative, so Side is added to stay inside the owner.
    auto align = [](int32_t v, int32_t o) { return o + (v - o) % Side + (v < o ? Side : 0); };
    origin_x = align(a, ox);
    origin_y = align(b, oy);
    // Only whole tiles count: an owner from 2 with width 12 and origin 5 leaves 9 cells, which is
    // 2 tiles of side 4. An owner too small for the shifted origin gives 0, not a negative size.
    width = static_cast<int16_t>(std::max(0, (ox + ow - origin_x) / Side));
    height = static_cast<int16_t>(std::max(0, (oy + oh - origin_y) / Side));
    // Layers always hold width x height entries: empty ones follow the raster.
    if (tile_count == 0 && preview_count == 0)
        new_layers();
    // Called last, so that Self sees the new origin, size and layers.
    self().raster_moved();
}

TILE_RASTER void RASTER::tile_to_cell(int32_t tx, int32_t ty, int32_t& x, int32_t& y) const
{
    x = origin_x + Side * tx;
    y = origin_y + Side * ty;
}

// Both corners are inclusive: with Side 4 and origin 5, tile 1 covers cells 9 to 12.
TILE_RASTER void RASTER::tile_cell_rect(int32_t tx, int32_t ty, int32_t& x1, int32_t& y1,
                                        int32_t& x2, int32_t& y2) const
{
    tile_to_cell(tx, ty, x1, y1);
    x2 = x1 + Side - 1;
    y2 = y1 + Side - 1;
}

TILE_RASTER void RASTER::tile_centre_cell(int32_t tx, int32_t ty, int32_t& x, int32_t& y) const
{
    tile_to_cell(tx, ty, x, y);
    x += Side / 2;
    y += Side / 2;
}

TILE_RASTER void RASTER::cell_to_tile(int32_t x, int32_t y, int32_t& tx, int32_t& ty) const
{
    tx = floor_div(x - origin_x, Side);
    ty = floor_div(y - origin_y, Side);
}

// On false wx and wy are left untouched; tile_position depends on this for its defaults.
TILE_RASTER bool RASTER::tile_centre_world(int32_t tx, int32_t ty, float& wx, float& wy) const
{
    const Floor* f = self().floor_of();
    if (!f)
        return false;
    // The centre cell's first corner is the middle of the tile's cells.
    int32_t x = 0, y = 0;
    tile_centre_cell(tx, ty, x, y);
    f->grid_point_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
    return true;
}

TILE_RASTER bool RASTER::tile_corner_world(int32_t tx, int32_t ty, float& wx, float& wy) const
{
    const Floor* f = self().floor_of();
    if (!f)
        return false;
    int32_t x = 0, y = 0;
    tile_to_cell(tx, ty, x, y);
    f->grid_point_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
    return true;
}

// Without a floor the position is the world origin, because the zeros set first survive the failed
// tile_centre_world.
TILE_RASTER void RASTER::tile_position(int32_t tx, int32_t ty, float pos[3]) const
{
    const Floor* f = self().floor_of();
    pos[0] = pos[1] = 0.0f;
    pos[2] = f ? f->position.z : 0.0f;
    tile_centre_world(tx, ty, pos[0], pos[1]);
}

// Looks at the base layer only, so preview tiles do not widen the bounds. The result is in tiles,
// both ends inclusive.
TILE_RASTER bool RASTER::tile_bounds(int32_t& tx1, int32_t& ty1, int32_t& tx2, int32_t& ty2) const
{
    if (tile_count == 0)
        return false;
    // Starts with an inverted rectangle, so the first tile found sets all four sides; tx2 still at
    // -1 means none was found.
    tx1 = width, ty1 = height, tx2 = ty2 = -1;
    for (int32_t ty = 0; ty < height; ++ty)
        for (int32_t tx = 0; tx < width; ++tx)
            if (tiles[size_t(tx + ty * width)]) {
                tx1 = std::min(tx1, tx), ty1 = std::min(ty1, ty);
                tx2 = std::max(tx2, tx), ty2 = std::max(ty2, ty);
            }
    return tx2 >= 0;
}

TILE_RASTER bool RASTER::cell_bounds(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    if (!tile_bounds(tx1, ty1, tx2, ty2))
        return false;
    // The first corner comes from the lowest tile and the last from the highest; the other corner
    // of each is thrown away.
    int32_t unused_x = 0, unused_y = 0;
    tile_cell_rect(tx1, ty1, x1, y1, unused_x, unused_y);
    tile_cell_rect(tx2, ty2, unused_x, unused_y, x2, y2);
    return true;
}

TILE_RASTER int32_t RASTER::tile_at(int32_t index) const
{
    // The size test matters besides slots(): after forget_tiles the layers are empty while width
    // and height still hold.
    if (index < 0 || index >= slots() || size_t(index) >= tiles.size())
        return 0;
    return preview[size_t(index)] ? preview[size_t(index)] : tiles[size_t(index)];
}

TILE_RASTER int32_t RASTER::tile_entry(int32_t tx, int32_t ty, bool use_preview) const
{
    if (!in_raster(tx, ty))
        return 0;
    const size_t i = size_t(tx + ty * width);
    if (i >= tiles.size())
        return 0;
    return use_preview && preview[i] ? preview[i] : tiles[i];
}

TILE_RASTER Tile* RASTER::object_at(int32_t index) const
{
    return Self::tile_list().get(tile_at(index));
}

// Reaches the tile beneath a preview, which object_at would hide; the preview methods use it to
// hide and show that tile.
TILE_RASTER Tile* RASTER::base_at(int32_t index) const
{
    if (index < 0 || size_t(index) >= tiles.size())
        return nullptr;
    return Self::tile_list().get(tiles[size_t(index)]);
}

// The tile outputs are written even when the result is false, so they must not be used then. A
// reversed rectangle also fails.
TILE_RASTER bool RASTER::tile_rect_of(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& tx1,
                                      int32_t& ty1, int32_t& tx2, int32_t& ty2) const
{
    cell_to_tile(x1, y1, tx1, ty1);
    cell_to_tile(x2, y2, tx2, ty2);
    return tx1 >= 0 && ty1 >= 0 && tx2 < width && ty2 < height && tx1 <= tx2 && ty1 <= ty2;
}

// ---- layers

TILE_RASTER void RASTER::new_layers()
{
    // Overwrites the numbers without deleting any objects, so it must run only when the layers
    // hold none or their objects belong to someone else.
    tiles.assign(static_cast<size_t>(std::max(0, slots())), 0);
    preview.assign(tiles.size(), 0);
    tile_count = preview_count = 0;
    std::fill(std::begin(preview_rect), std::end(preview_rect), -1);
}

// Entries become 0 but the layers keep their size. Unlike clear_tile, this does not call
// tiles_changed.
TILE_RASTER void RASTER::delete_tiles()
{
    for (std::vector<int32_t>* layer : {&preview, &tiles})
        for (int32_t& t : *layer) {
            if (t)
                Self::tile_list().remove(t);
            t = 0;
        }
    tile_count = preview_count = 0;
}

// Leaves the layers with no entries at all, not zeroed ones, so an index within the raster may
// still lie outside them until they are refilled.
TILE_RASTER void RASTER::forget_tiles()
{
    tiles.clear();
    preview.clear();
    tile_count = preview_count = 0;
    for (int i = 0; i < 6; ++i) {
        stacks[i].clear();
        stacks[i].shrink_to_fit();
        stack_count[i] = 0;
    }
}

TILE_RASTER void RASTER::place_preview_object(int32_t object, int32_t index,
                                              const float position[3], int32_t direction)
{
    if (index < 0 || size_t(index) >= preview.size())
        return;
    int32_t& entry = preview[size_t(index)];
    // Replacing a preview deletes the former object and keeps the count; only a previously empty
    // entry raises it.
    if (entry)
        Self::tile_list().remove(entry);
    else
        ++preview_count;
    entry = object;
    Tile* t = Self::tile_list().get(object);
    if (!t)
        return;
    self().bind(*t);
    if (models_built)
        t->activate();
    t->set_position(position[0], position[1], position[2]);
    t->set_direction(direction, true);
    if (Tile* base = base_at(index)) {
        // The base tile stays in its layer and is only hidden, so clear_preview_tile can bring it
        // back.
        base->set_shown(false);
        // The queued mark goes with the tile the rebuild now sees.
        if (base->has_queued_mark()) {
            // pop_tile clears the mark on the object it sees, now the preview. A mark left on the
            // base tile would outlive stage 5, and later queueing with once would skip that tile.
            base->clear_queued_mark();
            t->mark_queued();
        }
    }
}

TILE_RASTER void RASTER::clear_preview_tile(int32_t index)
{
    if (index < 0 || size_t(index) >= preview.size())
        return;
    int32_t& entry = preview[size_t(index)];
    if (entry) {
        Self::tile_list().remove(entry);
        entry = 0;
        --preview_count;
    }
    // Done even when there was no preview entry. The refresh mark queues nothing by itself; it
    // makes model_refresh set the model again when the rebuild next reaches this tile.
    if (Tile* base = base_at(index)) {
        base->mark_refresh();
        base->set_shown(true);
    }
}

// Removes from the base layer only; a preview at the same index stays. tiles_changed runs only if
// a tile was really removed.
TILE_RASTER void RASTER::clear_tile(int32_t index)
{
    if (index < 0 || size_t(index) >= tiles.size())
        return;
    int32_t& entry = tiles[size_t(index)];
    if (!entry)
        return;
    Self::tile_list().remove(entry);
    entry = 0;
    --tile_count;
    self().tiles_changed();
}

// ---- shape rebuild

TILE_RASTER int32_t RASTER::step(int32_t index, int32_t dx, int32_t dy) const
{
    if (width <= 0 || index < 0)
        return -1;
    // Splitting the index into column and row stops a step from wrapping: with width 10, one step
    // right of index 9 is column 10 and gives -1, not index 10 in the next row.
    const int32_t x = index % width + dx, y = index / width + dy;
    return in_raster(x, y) ? x + y * width : -1;
}

TILE_RASTER void RASTER::queue_tile(int32_t stage, int32_t index, bool once)
{
    // Stages outside 0 to 5 are dropped silently, which also covers the 7 that variant_stage_of
    // returns for an empty position.
    if (stage < 0 || stage > 5)
        return;
    Tile* t = object_at(index);
    if (!t)
        return;
    // Without once the mark is neither tested nor set: the rebuild uses that to hand on a tile
    // which is already marked.
    if (once) {
        if (t->has_queued_mark())
            return;
        t->mark_queued();
    }
    std::vector<int32_t>& s = stacks[stage];
    // stack_count is the real height; the vector is only room for it and does not shrink on a pop.
    if (stack_count[stage] >= static_cast<int32_t>(s.size()))
        s.resize(s.size() + 16, 0);
    s[size_t(stack_count[stage]++)] = index;
}

TILE_RASTER int32_t RASTER::pop_tile(int32_t stage)
{
    if (stage < 0 || stage > 5 || stack_count[stage] <= 0)
        return -1;
    const int32_t index = stacks[stage][size_t(--stack_count[stage])];
    // The mark goes before stage 5 does its work, so anything that work triggers can queue the
    // tile afresh.
    if (stage == 5)
        if (Tile* t = object_at(index))
            t->clear_queued_mark();
    return index;
}

TILE_RASTER void RASTER::queue_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx)
            if (in_raster(tx, ty))
                queue_tile(0, tx + ty * width, true);
}

TILE_RASTER void RASTER::queue_ring(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    for (int32_t ty = ty1; ty <= ty2; ++ty) {
        if (in_raster(tx1 - 1, ty))
            queue_tile(0, tx1 - 1 + ty * width, true);
        if (in_raster(tx2 + 1, ty))
            queue_tile(0, tx2 + 1 + ty * width, true);
    }
    for (int32_t tx = tx1; tx <= tx2; ++tx) {
        if (in_raster(tx, ty1 - 1))
            queue_tile(0, tx + (ty1 - 1) * width, true);
        if (in_raster(tx, ty2 + 1))
            queue_tile(0, tx + (ty2 + 1) * width, true);
    }
}

TILE_RASTER void RASTER::queue_neighbours(int32_t index)
{
    for (Step s : {minus_x, plus_x, minus_y, plus_y})
        if (const int32_t n = step(index, s.dx, s.dy); n >= 0)
            queue_tile(0, n, true);
}

// Chooses the stage that decides the variant. Kind-5 corners go to stage 2 because stage 3 reads
// their result through special_at; kind 4 corners and T pieces of kind 4 or 5 wait for it in stage
// 3. The shape must be set before this is asked.
TILE_RASTER int32_t RASTER::variant_stage_of(int32_t index) const
{
    const Tile* t = object_at(index);
    if (!t)
        return 7;
    const bool kind_4_or_5 = t->kind == 4 || t->kind == 5;
    if ((t->shape == 5 && kind_4_or_5) || (t->shape == 4 && t->kind == 4))
        return 3;
    if (t->shape == 4 && t->kind == 5)
        return 2;
    return 1;
}

TILE_RASTER void RASTER::propagate_variant(int32_t stage, int32_t index)
{
    if (stage < 0 || stage > 2)
        return;
    for (Step s : {minus_x, plus_x, minus_y, plus_y}) {
        const int32_t n = step(index, s.dx, s.dy);
        const Tile* t = n >= 0 ? object_at(n) : nullptr;
        if (!t)
            continue;
        const int32_t r = variant_stage_of(n);
        // The stages run upwards only, so a neighbour whose own stage is already drained is not
        // sent back. During stage 2 a plain neighbour has stage 1: it goes to stage 4 if it has
        // corner flags, as its corner pieces may depend on this variant, and is otherwise left
        // alone.
        if (r >= stage)
            queue_tile(r, n, true);
        else if (t->has_corner_flags())
            queue_tile(4, n, true);
    }
}

// Depends only on the kinds around the tile, never on their shapes, so the order in which stage 0
// pops tiles does not change the result. Shapes by joined sides: 1 none, 2 one, 3 two opposite, 4
// two adjacent, 5 three, 6 all four.
TILE_RASTER void RASTER::shape_of(int32_t index, uint8_t& shape, int32_t& direction,
                                  uint8_t corners[4]) const
{
    uint8_t border[4] = {};
    self().border_sides(border);
    // 1: a joining tile; 2: a joining side beyond the raster; 0: neither.
    auto side = [&](Step s, uint8_t beyond) -> int {
        const int32_t n = step(index, s.dx, s.dy);
        if (n < 0)
            return beyond ? 2 : 0;
        const Tile* t = object_at(n);
        return t && Self::connects(t->kind) ? 1 : 0;
    };
    // border_sides fills its flags in the order +x, -x, +y, -y, hence the indices here.
    const int py = side(plus_y, border[2]), my = side(minus_y, border[3]);
    const int mx = side(minus_x, border[1]), px = side(plus_x, border[0]);
    auto diagonal_free = [&](int32_t dx, int32_t dy) {
        const int32_t n = step(index, dx, dy);
        const Tile* t = n >= 0 ? object_at(n) : nullptr;
        return !(t && Self::connects(t->kind));
    };
    // A corner piece needs real joining tiles on both sides and none on the diagonal between them;
    // a side that joins beyond the raster (2) does not count. The order of the four corners is the
    // one stage 4 uses in its notch table.
    corners[0] = py == 1 && mx == 1 && diagonal_free(-1, 1);
    corners[1] = py == 1 && px == 1 && diagonal_free(1, 1);
    corners[2] = my == 1 && mx == 1 && diagonal_free(-1, -1);
    corners[3] = my == 1 && px == 1 && diagonal_free(1, -1);
    const bool a_py = py != 0, a_my = my != 0, a_mx = mx != 0, a_px = px != 0;
    direction = 0;
    switch (a_py + a_my + a_mx + a_px) {
    case 0:
        shape = 1;
        break;
    case 1:
        shape = 2;
        direction = a_px ? 0 : a_py ? 90 : a_mx ? 180 : 270;
        break;
    case 2:
        if ((a_mx && a_px) || (a_my && a_py)) {
            shape = 3;
            direction = a_px ? 0 : 90;
        } else {
            shape = 4;
            // With +x and -y joined the direction is 0, with +x and +y it is 90. The arms lambda
            // in rebuild_shapes decodes the same numbers, so both must change together.
            direction = a_px && a_my ? 0 : a_px && a_py ? 90 : a_mx && a_py ? 180 : 270;
        }
        break;
    case 3:
        shape = 5;
        // A T piece is named by its missing side: -x gives 0, -y 90, +x 180 and +y 270.
        direction = !a_mx ? 0 : !a_my ? 90 : !a_px ? 180 : 270;
        break;
    default:
        shape = 6;
        break;
    }
}

// A side is open when no tile of whatever kind lies there, unlike shape_of, which asks for joining
// kinds, and no item faces it. item_faces is asked for positions outside the raster too.
TILE_RASTER void RASTER::fence_sides(int32_t index, bool& minus_x_, bool& plus_x_, bool& plus_y_,
                                     bool& minus_y_) const
{
    const int32_t tx = width > 0 ? index % width : 0, ty = width > 0 ? index / width : 0;
    auto open = [&](Step s) {
        const int32_t x = tx + s.dx, y = ty + s.dy;
        if (in_raster(x, y) && tile_at(x + y * width) != 0)
            return false;
        return !self().item_faces(index, x, y);
    };
    minus_x_ = open(minus_x);
    plus_x_ = open(plus_x);
    plus_y_ = open(plus_y);
    minus_y_ = open(minus_y);
}

// The one variant that changes neighbours of other stages: a kind-5 corner that stage 2 gave
// variant 2. An index of -1 is allowed and gives false.
TILE_RASTER bool RASTER::special_at(int32_t index) const
{
    const Tile* t = index >= 0 ? object_at(index) : nullptr;
    return t && t->kind == 5 && t->shape == 4 && t->variant == 2;
}

TILE_RASTER void RASTER::model_refresh(int32_t index, uint8_t variant)
{
    Tile* t = object_at(index);
    if (!t)
        return;
    // Only a marked tile gets its model set again. A model number of 0 keeps the present model,
    // but the item is still turned, since stage 0 stored the direction without turning it.
    if (t->has_refresh_mark()) {
        if (const int32_t m = Self::model_number(t->kind, t->shape, variant))
            t->set_model(m);
        t->set_direction(t->direction, true);
    }
    // Tiles with corner flags go through stage 4; the rest lose leftover corner pieces here and go
    // straight to fences.
    int32_t next = 4;
    if (!t->has_corner_flags()) {
        for (int32_t i = 0; i < 4; ++i)
            if (t->corner_code(i))
                t->set_corner(i, 0);
        next = 5;
    }
    queue_tile(next, index, false);
}

// Each stage drains its stack completely before the next starts, because later stages read what
// earlier ones settled: shapes from stage 0, then variants from stages 1 and 2. Moving a stage
// would make it read old values.
TILE_RASTER void RASTER::rebuild_shapes()
{
    if (width <= 0)
        return;
    auto tile = [this](int32_t index) { return index >= 0 ? object_at(index) : nullptr; };
    // The two arms and the diagonal of a corner piece's notch by its direction.
    auto arms = [&](int32_t i, int32_t direction, int32_t& a, int32_t& b, int32_t& d) {
        switch (direction) {
        case 0:
            a = step(i, 1, 0), b = step(i, 0, -1), d = step(i, 1, -1);
            break;
        case 90:
            a = step(i, 0, 1), b = step(i, 1, 0), d = step(i, 1, 1);
            break;
        case 180:
            a = step(i, -1, 0), b = step(i, 0, 1), d = step(i, -1, 1);
            break;
        default:
            a = step(i, 0, -1), b = step(i, -1, 0), d = step(i, -1, -1);
            break;
        }
    };

    // Stage 0: shapes and directions.
    for (int32_t i; (i = pop_tile(0)) >= 0;) {
        Tile* t = object_at(i);
        if (!t)
            continue;
        if (Self::connects(t->kind)) {
            uint8_t shape = 0, corners[4] = {};
            int32_t direction = 0;
            shape_of(i, shape, direction, corners);
            // Must compare before the new values are stored, or a change would never show.
            // Neighbours already queued keep their mark and are skipped, so the spread ends.
            if (shape != t->shape || direction != t->direction)
                queue_neighbours(i);
            t->set_shape(shape);
            t->set_direction(direction, false);
            for (int32_t n = 0; n < 4; ++n)
                t->set_corner_flag(n, corners[n]);
        } else {
            for (int32_t n = 0; n < 4; ++n)
                t->set_corner_flag(n, 0);
            // shape_of yields 1 to 6, so 0 is a shape it never gave; such a tile makes its
            // neighbours look again.
            if (t->shape == 0)
                queue_neighbours(i);
        }
        queue_tile(variant_stage_of(i), i, false);
    }
    // Stage 1: the plain variant.
    for (int32_t i; (i = pop_tile(1)) >= 0;) {
        Tile* t = object_at(i);
        if (!t)
            continue;
        // Spreads only on a change, so a tile that comes round again with variant 1 queues nobody.
        if (t->variant != 1)
            propagate_variant(1, i);
        t->set_variant(1);
        model_refresh(i, 1);
    }
    // Stage 2: kind-5 corners.
    for (int32_t i; (i = pop_tile(2)) >= 0;) {
        Tile* t = object_at(i);
        if (!t)
            continue;
        int32_t a = -1, b = -1, d = -1;
        arms(i, t->direction, a, b, d);
        const Tile *ta = tile(a), *tb = tile(b), *td = tile(d);
        auto arm_fits = [](const Tile* m) {
            return m && (m->kind == 4 || m->kind == 5) && m->shape != 2 && m->shape != 3;
        };
        auto corner5 = [](const Tile* m) { return m && m->kind == 5 && m->shape == 4; };
        uint8_t v = 1;
        // Variant 2 needs both arms of kind 4 or 5 that are neither ends nor straights, plus a
        // filled diagonal. A diagonal of kind 2 or 3 is enough only if neither arm is itself a
        // kind-5 corner. No variant is read here, so the order of popping does not matter.
        if (arm_fits(ta) && arm_fits(tb) && td &&
            (td->kind == 4 || td->kind == 5 ||
             ((td->kind == 2 || td->kind == 3) && !corner5(ta) && !corner5(tb))))
            v = 2;
        if (v != t->variant)
            propagate_variant(2, i);
        t->set_variant(v);
        model_refresh(i, v);
    }
    // Stage 3: kind-4 corners and kind-4/5 T pieces.
    for (int32_t i; (i = pop_tile(3)) >= 0;) {
        Tile* t = object_at(i);
        if (!t)
            continue;
        uint8_t v = 1;
        if (t->shape == 4) {
            int32_t a = -1, b = -1, d = -1;
            arms(i, t->direction, a, b, d);
            // Both arms special give 2, only the first 3, only the second 4, none 1.
            v = special_at(a) ? (special_at(b) ? 2 : 3) : special_at(b) ? 4 : 1;
        } else if (t->shape == 5) {
            // The two ends of the T's bar, by direction. Direction 0 lacks -x, so its bar runs
            // from +y to -y and its stem points to +x.
            static const Step cross[4][2] = {
                {plus_y, minus_y}, {minus_x, plus_x}, {minus_y, plus_y}, {plus_x, minus_x}};
            const int32_t q = t->direction / 90 & 3;
            const int32_t c = step(i, cross[q][0].dx, cross[q][0].dy);
            const int32_t d = step(i, cross[q][1].dx, cross[q][1].dy);
            // One special end counts the other way round than for corners: only the first gives 4,
            // only the second 3.
            v = special_at(c) ? (special_at(d) ? 2 : 4) : special_at(d) ? 3 : 1;
        }
        // No propagation here: special_at tests kind-5 corners, which this stage does not handle,
        // so no neighbour's choice depends on this variant.
        t->set_variant(v);
        model_refresh(i, v);
    }
    // Stage 4: corner pieces.
    for (int32_t i; (i = pop_tile(4)) >= 0;) {
        Tile* t = object_at(i);
        if (!t)
            continue;
        for (int32_t n = 0; n < 4; ++n) {
            if (!t->corner_flags[n]) {
                t->set_corner(n, 0);
                continue;
            }
            // The two sides next to each corner, in the order of shape_of's corners; which side
            // comes first decides between corner kinds 5 and 4 below.
            static const Step notch[4][2] = {
                {minus_x, plus_y}, {plus_y, plus_x}, {minus_y, minus_x}, {plus_x, minus_y}};
            const int32_t p = step(i, notch[n][0].dx, notch[n][0].dy);
            const int32_t q = step(i, notch[n][1].dx, notch[n][1].dy);
            auto plain_corner3 = [&](int32_t k) {
                const Tile* m = tile(k);
                return m && m->shape == 4 && m->kind == 3 && m->variant == 1;
            };
            int32_t g = 2;
            // The first match wins. For corner 0, special tiles on both -x and +y give 3, only -x
            // gives 5, only +y gives 4; a plain kind-3 corner counts only when neither is special.
            if (special_at(p) && special_at(q))
                g = 3;
            else if (special_at(p))
                g = 5;
            else if (special_at(q))
                g = 4;
            else if (plain_corner3(p) || plain_corner3(q))
                g = 1;
            // A corner model of 0 leaves the corner piece that is there.
            if (const int32_t m = Self::corner_model(t->kind, g))
                t->set_corner(n, m);
        }
        queue_tile(5, i, false);
    }
    // Stage 5: fences, then what a changed tile does more.
    for (int32_t i; (i = pop_tile(5)) >= 0;) {
        Tile* t = object_at(i);
        if (!t)
            continue;
        // Fence numbers differ from the order of fence_sides: 0 is +y, 1 is -y, 2 is -x and 3 is
        // +x. With fences off, existing ones are left as they are.
        if (self().fences_on()) {
            bool mx = false, px = false, py = false, my = false;
            fence_sides(i, mx, px, py, my);
            t->set_fence(2, mx);
            t->set_fence(3, px);
            t->set_fence(0, py);
            t->set_fence(1, my);
        }
        if (!t->has_refresh_mark())
            continue;
        t->clear_refresh_mark();
        // Tests the base layer, so a preview tile over an empty position causes no further
        // refresh.
        if (tiles[size_t(i)])
            self().refresh_tile(i);
    }
}

#undef RASTER
#undef TILE_RASTER

// The member bodies live in this source file, so other units can link only to the rasters
// instantiated here; a new Self needs its own line. Pathway tiles are 4 cells wide, pool tiles 8.
template class TileRaster<Pathway, PathTileModel, 4>;
template class TileRaster<Pool, PoolTileModel, 8>;
