// Grid points and world points, the cells an item covers at a position, the
// nearest free placement, surface heights, wall facings and standing.
#include "floors/Floor.h"

#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"

#include "ilib/Angle8.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float pi = 3.14159265f;
constexpr float two_pi = 6.2831853f;

// Directions are compared as whole byte steps, so float error in a stored angle doesn't have to
// match a right angle exactly. The switches below treat 64 steps as a quarter turn.
uint8_t steps_of(float radians)
{
    Angle8 a;
    a.from_radians(radians);
    return a.value();
}

// Grid offsets (lx, ly) from the centre turned by the floor's direction;
// false for a direction off the right angles.
bool turn_out(uint8_t d, float lx, float ly, float& x, float& y)
{
    // At step 64 the offset (16, 0) comes out as (0, 16). In the default case x and y are left
    // unwritten, so the return value must be checked before they are used.
    switch (d) {
    case 0:
        x = lx, y = ly;
        return true;
    case 64:
        x = -ly, y = lx;
        return true;
    case 128:
        x = -lx, y = -ly;
        return true;
    case 192:
        x = ly, y = -lx;
        return true;
    default:
        return false;
    }
}

// The inverse: world offsets back into grid offsets.
bool turn_in(uint8_t d, float dx, float dy, float& lx, float& ly)
{
    // Each case undoes the same case of turn_out: at step 64 the world offset (0, 16) comes back
    // as (16, 0). The two switches must change together, or a point would no longer survive the
    // trip to world and back.
    switch (d) {
    case 0:
        lx = dx, ly = dy;
        return true;
    case 64:
        lx = dy, ly = -dx;
        return true;
    case 128:
        lx = -dx, ly = -dy;
        return true;
    case 192:
        lx = -dy, ly = dx;
        return true;
    default:
        return false;
    }
}

} // namespace

// Takes grid corners, not cell numbers: a cell is 32 world units wide and position is the floor's
// centre, so on a floor 10 cells wide u = 0 lies 160 units to the low side and u = 10 as far to
// the high side. For a direction off the right angles wx and wy keep the caller's values, which is
// how item_cell_rect then leaves pos unmoved.
void Floor::grid_point_to_world(float u, float v, float& wx, float& wy) const
{
    float x = 0.0f;
    float y = 0.0f;
    if (!turn_out(steps_of(direction), 32.0f * u - 16.0f * width, 32.0f * v - 16.0f * height, x, y))
        return;
    wx = position.x + x;
    wy = position.y + y;
}

// The step is 16 units but the centre offset is still 16 * width, so u runs from 0 to 2 * width
// across the floor.
void Floor::half_grid_point_to_world(float u, float v, float& wx, float& wy) const
{
    float x = 0.0f;
    float y = 0.0f;
    if (!turn_out(steps_of(direction), 16.0f * u - 16.0f * width, 16.0f * v - 16.0f * height, x, y))
        return;
    wx = position.x + x;
    wy = position.y + y;
}

// The added half turns a cell's low corner into its centre.
void Floor::grid_to_world(float u, float v, float& wx, float& wy) const
{
    grid_point_to_world(u + 0.5f, v + 0.5f, wx, wy);
}

namespace {

// A cell number of a grid position; a point far off any floor (or none at
// all, from a damaged save) is off the grid rather than a number past int.
int32_t cell_number(float v)
{
    // Flooring before the cast sends -0.3 to cell -1; a bare cast would truncate it to 0 and pull
    // outside points onto the grid. NaN fails both comparisons and also gives -1.
    const float c = std::floor(v);
    return c > -1.0e9f && c < 1.0e9f ? static_cast<int32_t>(c) : -1;
}

} // namespace

// The result is not clamped: a point beside the floor gives a negative number or one at or past
// width or height. On an unturned floor 10 cells wide, a point 150 units to the low side of the
// centre gives (-150 + 160) / 32 = 0.31, so cell 0.
void Floor::world_to_grid(float wx, float wy, int32_t& x, int32_t& y) const
{
    float lx = 0.0f;
    float ly = 0.0f;
    if (!turn_in(steps_of(direction), wx - position.x, wy - position.y, lx, ly))
        return;
    x = cell_number((lx + 16.0f * width) / 32.0f);
    y = cell_number((ly + 16.0f * height) / 32.0f);
}

void Floor::world_to_half_grid(float wx, float wy, int32_t& x, int32_t& y) const
{
    float lx = 0.0f;
    float ly = 0.0f;
    if (!turn_in(steps_of(direction), wx - position.x, wy - position.y, lx, ly))
        return;
    x = cell_number((lx + 16.0f * width) / 16.0f);
    y = cell_number((ly + 16.0f * height) / 16.0f);
}

namespace {

// The item's counts of cells (or half cells) along x and y for its angle
// relative to the floor. An item narrower than a cell still takes the one
// it stands in: with none its rectangle would end before it starts.
void counts_for(uint8_t floor_dir, float angle, float scale, float sx, float sy, float unit,
                int32_t& nx, int32_t& ny)
{
    // The cast wraps the difference into one byte: an item at step 0 on a floor at 192 gives 64, a
    // quarter turn, so its sizes swap. Every angle other than 0 or 128 takes the swapped branch.
    const uint8_t rel = static_cast<uint8_t>(steps_of(angle) - floor_dir);
    const bool straight = rel == 0 || rel == 128;
    const auto count = [&](float size) {
        // Partial cells are dropped: size 70 at scale 1 with unit 32 is 2.19, so 2 cells.
        return std::max(1, static_cast<int32_t>(std::floor(size * scale / unit)));
    };
    nx = count(straight ? sx : sy);
    ny = count(straight ? sy : sx);
}

// The position moved 0.1 towards the grid's low corner.
void nudge_low(uint8_t d, float& x, float& y)
{
    // An item with an even count is centred on a cell border, where flooring would pick the upper
    // cell, while span expects the lower of the middle two. The signs differ by direction because
    // the shift is made in world axes but must lower both grid coordinates.
    switch (d) {
    case 0:
        x -= 0.1f, y -= 0.1f;
        break;
    case 64:
        x += 0.1f, y -= 0.1f;
        break;
    case 128:
        x += 0.1f, y += 0.1f;
        break;
    case 192:
        x -= 0.1f, y += 0.1f;
        break;
    default:
        break;
    }
}

// Both ends are inclusive, and mid is the centre of the range as a grid corner coordinate. With c
// = 5, n = 3 gives cells 4 to 6 and mid 5.5; n = 4 gives cells 4 to 7 and mid 6.
void span(int32_t c, int32_t n, int32_t& lo, int32_t& hi, float& mid)
{
    if (n % 2 != 0) {
        lo = c - n / 2, hi = c + n / 2;
        mid = static_cast<float>(c) + 0.5f;
    } else {
        lo = c - n / 2 + 1, hi = c + n / 2;
        mid = static_cast<float>(c) + 1.0f;
    }
}

} // namespace

// Besides filling the rectangle, this snaps pos.x and pos.y to its centre; pos.z is untouched. A
// snapped position stays put when passed again: two cells centred on border 3 are nudged into cell
// 2, span gives 2 to 3, and mid is 3 again. The rectangle may reach off the grid.
void Floor::item_cell_rect(D3DVECTOR& pos, float angle, float scale, float sx, float sy,
                           int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    const uint8_t d = steps_of(direction);
    int32_t nx = 0;
    int32_t ny = 0;
    counts_for(d, angle, scale, sx, sy, 32.0f, nx, ny);
    float px = pos.x;
    float py = pos.y;
    nudge_low(d, px, py);
    int32_t cx = 0;
    int32_t cy = 0;
    world_to_grid(px, py, cx, cy);
    float u = 0.0f;
    float v = 0.0f;
    span(cx, nx, x1, x2, u);
    span(cy, ny, y1, y2, v);
    grid_point_to_world(u, v, pos.x, pos.y);
}

void Floor::item_half_cell_rect(D3DVECTOR& pos, float angle, float scale, float sx, float sy,
                                float& x1, float& y1, float& x2, float& y2)
{
    const uint8_t d = steps_of(direction);
    int32_t nx = 0;
    int32_t ny = 0;
    counts_for(d, angle, scale, sx, sy, 16.0f, nx, ny);
    float px = pos.x;
    float py = pos.y;
    nudge_low(d, px, py);
    int32_t cx = 0;
    int32_t cy = 0;
    world_to_half_grid(px, py, cx, cy);
    int32_t a = 0, b = 0, c = 0, e = 0;
    float u = 0.0f;
    float v = 0.0f;
    span(cx, nx, a, b, u);
    span(cy, ny, c, e, v);
    half_grid_point_to_world(u, v, pos.x, pos.y);
    // Half cell numbers become cell units, and the float division keeps the halves: half cells 3
    // to 4 give 1.5 to 2.0. The upper value is the low edge of the last half cell, not its far
    // edge.
    x1 = a / 2.0f, x2 = b / 2.0f, y1 = c / 2.0f, y2 = e / 2.0f;
}

// Null cells are skipped, so a part off the grid doesn't block; staying inside the floor has to be
// checked separately. An empty rectangle counts as free.
bool Floor::rect_is_free(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            const FloorGridCell* c = get_grid_cell(x, y);
            if (c && !c->is_free())
                return false;
        }
    return true;
}

// Searches growing rings around (x, y) for the closest placement by squared distance between low
// corners. The placement at (x, y) itself is never tried, and out_x and out_y are written only on
// success.
bool Floor::nearest_free_cell(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& out_x,
                              int32_t& out_y, int32_t) const
{
    if (!cells || w < 1 || h < 1)
        return false;
    // Ring offsets start past these extents, so each candidate clears the w x h rectangle at (x,
    // y): for w = 2 the side columns of ring 1 stand at x - 2 and x + 2.
    const int32_t a = w - 1;
    const int32_t b = h - 1;
    int64_t limit = int64_t(width) + height;
    bool found = false;
    int64_t best = 0;
    int32_t bx = 0;
    int32_t by = 0;
    // All w x h cells from (px, py) free; the first one is tested by the caller.
    auto whole_free = [&](int32_t px, int32_t py) {
        for (int32_t j = 0; j <= b; ++j) {
            const FloorGridCell* c = get_grid_cell(px, py + j);
            // The pointer steps along a row instead of looking up each cell, so it relies on the
            // placement lying wholly on the grid.
            for (int32_t i = 0; i <= a; ++i, ++c)
                if (!c->is_free())
                    return false;
        }
        return true;
    };
    auto consider = [&](int32_t px, int32_t py) {
        const int64_t dx = px - x;
        const int64_t dy = py - y;
        const int64_t d = dx * dx + dy * dy;
        // On equal distance the earlier candidate stays, so the order in which the sides are
        // walked decides ties.
        if (found && d >= best)
            return;
        // The lookup is used without a null check because the loops below pass only placements
        // inside the grid.
        if (!get_grid_cell(px, py)->is_free() || !whole_free(px, py))
            return;
        found = true, best = d, bx = px, by = py;
    };
    for (int64_t ring = 1; ring <= limit; ++ring) {
        const int32_t i = static_cast<int32_t>(ring);
        // The upper side runs through x + a + i: no other side reaches that
        // corner of the ring, and a lone placement there must be found too.
        for (int side = 0; side < 2; ++side) {
            const int32_t py = side == 0 ? y - b - i : y + b + i;
            if (py < 0 || py + b >= height)
                continue;
            // The lower side stops one short since the right-hand column below begins at that
            // corner.
            const int32_t end = side == 0 ? x + a + i : x + a + i + 1;
            for (int32_t px = std::max(0, x - a - i); px < end && px + a < width; ++px)
                consider(px, py);
        }
        for (int side = 0; side < 2; ++side) {
            const int32_t px = side == 0 ? x - a - i : x + a + i;
            if (px < 0 || px + a >= width)
                continue;
            for (int32_t py = std::max(0, y - b - i); py < y + b + i && py + b < height; ++py)
                consider(px, py);
        }
        // The first hit need not be the nearest, as ring corners lie farther out than the middles
        // of the next sides. For a single cell, a hit at offset (3, 3) has squared distance 18, so
        // the limit becomes 4 and ring 4 can still offer (4, 0) with 16. Later rings can't be
        // nearer.
        if (found)
            limit = std::min<int64_t>(limit, Misc::isqrt(static_cast<int32_t>(best)));
        // A ring entirely off the grid on every side ends the search.
        if (y - b - i < 0 && y + b + i + b >= height && x - a - i < 0 && x + a + i + a >= width)
            break;
    }
    if (!found)
        return false;
    out_x = bx;
    out_y = by;
    return true;
}

// Items are numbered from 1 and walked from the last down, so where several surfaces cover the
// cell the highest numbered one gives the height. With no match, or off the grid, the result is
// the floor's own height.
float Floor::surface_height_at(int32_t x, int32_t y) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c)
        return position.z;
    auto surface_of = [&](const Item* it) -> bool {
        if (!it || !rect_holds(it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2, x, y))
            return false;
        const ItemTypeRow* t = item_res.type_row(it->type_id());
        return t && (t->flags & 0x04) != 0;
    };
    // A cell in a room is looked up only through the rooms holding it, never through the floor's
    // own item list.
    if (c->get(FloorGridCell::in_room) != 0) {
        for (int32_t n = room_count(); n >= 1; --n) {
            const Room* r = get_room(n);
            if (!r || !r->holds_cell(x, y))
                continue;
            for (int32_t k = r->item_count(); k >= 1; --k) {
                const Item* it = r->get_item(k);
                if (surface_of(it))
                    return position.z + it->def()->tall;
            }
        }
    } else {
        for (int32_t n = item_count(); n >= 1; --n) {
            const Item* it = get_item(n);
            if (surface_of(it))
                return position.z + it->def()->tall;
        }
    }
    return position.z;
}

// Gives a wall or window cell a facing towards an open neighbour, preferring a side whose range
// holds the given angle. If no range matches, the last open side found stands. The result is not
// wrapped, so it can exceed a full turn.
bool Floor::wall_facing_for_angle(int32_t x, int32_t y, float angle, float& facing) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c || (!c->is_wall() && !c->is_window()))
        return false;
    // The ranges in the table are relative to the floor, so the angle is brought into 0 up to a
    // full turn first.
    float r = angle - direction;
    while (r < 0.0f)
        r += two_pi;
    while (r >= two_pi)
        r -= two_pi;
    struct Side
    {
        int32_t dx, dy;
        float facing, lo, hi;
        bool always;
    };
    static const Side sides[4] = {{0, 1, 1.5708f, 3.1416f, 6.2832f, false},
                                  {0, -1, 4.7124f, 0.0f, 3.1416f, false},
                                  {1, 0, 0.0f, 1.5708f, 4.7124f, false},
                                  {-1, 0, 3.1416f, 0.0f, 0.0f, true}};
    bool any = false;
    for (const Side& s : sides) {
        const FloorGridCell* n = get_grid_cell(x + s.dx, y + s.dy);
        // A neighbour off the grid counts as open here, unlike in wall_facing_open_side.
        if (n && (n->is_wall() || n->is_window()))
            continue;
        facing = s.facing + direction;
        any = true;
        if (s.always || (r >= s.lo && r <= s.hi))
            return true;
    }
    return any;
}

// There is no early exit, so with several suitable sides the last in the table wins: open at both
// -x and +y gives 4.7124 plus the direction. For the same side these facings are half a turn from
// those in wall_facing_for_angle, so the tables are not interchangeable.
bool Floor::wall_facing_open_side(int32_t x, int32_t y, float& facing) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c || !c->is_wall())
        return false;
    const bool in_area = c->get(FloorGridCell::area_cover) != 0;
    struct Side
    {
        int32_t dx, dy;
        float facing;
    };
    static const Side sides[4] = {{-1, 0, 0.0f}, {1, 0, pi}, {0, -1, 1.5708f}, {0, 1, 4.7124f}};
    bool any = false;
    for (const Side& s : sides) {
        const FloorGridCell* n = get_grid_cell(x + s.dx, y + s.dy);
        if (!n || n->is_wall() || n->is_window())
            continue;
        // A wall under area_cover looks for a room cell outside that cover; other walls look for a
        // cell outside the rooms.
        const bool ok =
            in_area ? n->get(FloorGridCell::in_room) != 0 && n->get(FloorGridCell::area_cover) == 0
                    : n->get(FloorGridCell::in_room) == 0;
        if (ok) {
            facing = s.facing + direction;
            any = true;
        }
    }
    return any;
}

// The cell and its four direct neighbours must be standable; diagonals are not checked. Null cells
// are skipped, so the grid's edge doesn't prevent standing, and a position wholly off the grid
// returns true.
bool Floor::can_stand_at(int32_t x, int32_t y) const
{
    static constexpr int32_t dx[5] = {0, 1, -1, 0, 0};
    static constexpr int32_t dy[5] = {0, 0, 0, 1, -1};
    for (int i = 0; i < 5; ++i) {
        const FloorGridCell* c = get_grid_cell(x + dx[i], y + dy[i]);
        if (c && !c->is_standable())
            return false;
    }
    return true;
}
