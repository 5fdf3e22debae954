// What units and firms ask of a pathway: the cells where guests arrive from
// the street, whether a cell lies on that edge, the tile nearest a position
// and the tiles within walking reach.
#include "grounds/Pathway.h"

#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <climits>
#include <iterator>

// The flags are zeroed before the walk from floor to land to land row, so a failed link leaves all
// four off; border_sides drops the return value and depends on that.
bool Pathway::street_flags(uint8_t flags[4]) const
{
    flags[0] = flags[1] = flags[2] = flags[3] = 0;
    const Floor* f = floor_of();
    const Land* land = f ? land_list.get(f->land_number()) : nullptr;
    const LandRecord* r = land ? land_res.row(land->land_row) : nullptr;
    if (!r)
        return false;
    flags[0] = r->street_0;
    flags[1] = r->street_180;
    flags[2] = r->street_90;
    flags[3] = r->street_270;
    return true;
}

// Offers the outermost cells of the laid tiles along each street border to visit, which chooses by
// mode: 0 draws at random, 1 stops at the first free cell, 2 takes the one nearest the x and y
// passed in. When nothing counts, x, y and direction keep their values.
bool Pathway::find_free_cell(int32_t& x, int32_t& y, int32_t& direction, int32_t mode) const
{
    uint8_t flags[4] = {};
    const Floor* f = floor_of();
    if (!f || !street_flags(flags))
        return false;
    // Taking a cell overwrites x and y, so the distances are measured from these copies.
    const int32_t target_x = x, target_y = y;
    int64_t best = INT64_MAX;
    int32_t count = 0;
    bool done = false;
    auto visit = [&](int32_t cx, int32_t cy, int32_t d) {
        if (done)
            return;
        const FloorGridCell* c = f->get_grid_cell(cx, cy);
        // In mode 2 the cell passed in counts even when blocked, so a start already on a street
        // border is given back at distance 0.
        const bool counts =
            (c && !c->is_blocked()) || (mode == 2 && cx == target_x && cy == target_y);
        if (!counts)
            return;
        ++count;
        bool take = count == 1;
        // A running draw needs no list of cells: with uniform draws below count, the second cell
        // replaces the first with chance 1/2 and the third with 1/3, which leaves each of three at
        // 1/3.
        if (mode == 0 && !take)
            take = misc.random(count) == 0;
        if (mode == 2) {
            const int64_t dx = cx - target_x, dy = cy - target_y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                take = true;
            } else {
                take = false;
            }
        }
        if (take)
            x = cx, y = cy, direction = d;
        if (mode == 1)
            done = true;
    };
    auto base = [&](int32_t tx, int32_t ty) { return tile_entry(tx, ty, false) != 0; };
    if (flags[0])
        for (int32_t ty = 0; ty < height && !done; ++ty)
            if (base(width - 1, ty))
                for (int32_t r = 0; r < 4; ++r)
                    visit(origin_x + 4 * width - 1, origin_y + 4 * ty + r, 180);
    if (flags[1])
        for (int32_t ty = 0; ty < height && !done; ++ty)
            if (base(0, ty))
                for (int32_t r = 0; r < 4; ++r)
                    visit(origin_x, origin_y + 4 * ty + r, 0);
    if (flags[2])
        for (int32_t tx = 0; tx < width && !done; ++tx)
            if (base(tx, height - 1))
                for (int32_t c = 0; c < 4; ++c)
                    visit(origin_x + 4 * tx + c, origin_y + 4 * height - 1, 270);
    if (flags[3])
        for (int32_t tx = 0; tx < width && !done; ++tx)
            if (base(tx, 0))
                for (int32_t c = 0; c < 4; ++c)
                    visit(origin_x + 4 * tx + c, origin_y, 90);
    return count > 0;
}

// Tests the same border lines that find_free_cell walks, and likewise needs a laid tile under the
// cell, but does not ask whether the cell is blocked.
bool Pathway::at_open_edge(int32_t x, int32_t y) const
{
    uint8_t flags[4] = {};
    if (!street_flags(flags))
        return false;
    int32_t tx = 0, ty = 0;
    cell_to_tile(x, y, tx, ty);
    if (!in_raster(tx, ty) || !tile_entry(tx, ty, false))
        return false;
    return (flags[0] && x >= origin_x + 4 * width - 1) || (flags[1] && x <= origin_x) ||
           (flags[2] && y >= origin_y + 4 * height - 1) || (flags[3] && y <= origin_y);
}

// Searches square rings of growing radius round the start and compares squared straight-line
// distances. A start_radius of 1 or more leaves out the start tile and any ring inside that
// radius. On false the outputs are unchanged.
bool Pathway::nearest_tile(int32_t tx, int32_t ty, int32_t& out_tx, int32_t& out_ty,
                           int32_t start_radius) const
{
    auto base = [&](int32_t x, int32_t y) { return in_raster(x, y) && tile_entry(x, y, false); };
    // Ring 0 below has four empty sides, so the start tile is tested here or not at all.
    if (start_radius < 1 && base(tx, ty)) {
        out_tx = tx, out_ty = ty;
        return true;
    }
    int64_t best = -1;
    auto take = [&](int32_t x, int32_t y) {
        if (!base(x, y))
            return;
        const int64_t dx = x - tx, dy = y - ty;
        if (best == -1 || dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            out_tx = x, out_ty = y;
        }
    };
    int32_t limit = width + height;
    for (int32_t r = std::max(start_radius, 0); r <= limit; ++r) {
        // Each side leaves out one end, so a ring's corners are visited once each. The loops clip
        // to the raster, and base rejects what still falls outside.
        if (ty - r >= 0)
            for (int32_t x = std::max(0, tx - r); x < tx + r && x < width; ++x)
                take(x, ty - r);
        if (tx + r < width)
            for (int32_t y = std::max(0, ty - r); y < ty + r && y < height; ++y)
                take(tx + r, y);
        if (ty + r < height)
            for (int32_t x = std::max(0, tx - r + 1); x <= tx + r && x < width; ++x)
                take(x, ty + r);
        if (tx - r >= 0)
            for (int32_t y = std::max(0, ty - r + 1); y <= ty + r && y < height; ++y)
                take(tx - r, y);
        // A ring's corners lie further off than its middle, so a hit does not end the search at
        // once. A tile at offset (3, 3) gives 18 and a limit of 4, and ring 4 may still hold (4,
        // 0) at 16.
        if (best != -1)
            limit = Misc::isqrt(static_cast<int32_t>(std::min<int64_t>(best, INT32_MAX)));
    }
    return best != -1;
}

namespace {

// The tiles in reach of a walk of a few steps lie in a small window round
// the start: a plain breadth-first walk with each tile's steps in a table of
// that window, and each tile's entry read straight from the raster.
constexpr int32_t window_reach = 16;

// The tiles a walk found after its start, the last max_count of them when
// there are more; their number.
template <class Tile>
int32_t hand_out(const Tile* found, int32_t n, int32_t max_count, int32_t* xs, int32_t* ys)
{
    if (n < 2)
        return 0;
    int32_t first = 1, out = n - 1;
    if (max_count < n - 1) {
        // With 10 found and max_count 4, entries 6 to 9 go out; a walk adds tiles in order of
        // steps, so these are the furthest. A negative max_count hands out none.
        first = n - std::max(max_count, 0);
        out = std::max(max_count, 0);
    }
    for (int32_t k = 0; k < out; ++k) {
        xs[k] = found[first + k].x;
        ys[k] = found[first + k].y;
    }
    return out;
}

int32_t reachable_in_window(const Pathway& p, int32_t tx, int32_t ty, int32_t depth,
                            int32_t max_count, int32_t* xs, int32_t* ys)
{
    // 33 by 33: the caller keeps depth to 16 or less, so a walk strays at most 16 from the start
    // and both indices stay within 0 to 32 without a bounds test.
    constexpr int32_t side = 2 * window_reach + 1;
    int8_t steps[side * side];
    std::fill(std::begin(steps), std::end(steps), int8_t{-1});
    struct Tile
    {
        int32_t x, y;
    };
    Tile found[Pathway::reach_nodes];
    const int32_t width = p.width, height = p.height;
    const size_t laid = p.tiles.size();
    const int32_t* entries = p.tiles.data();
    const auto at = [&](int32_t x, int32_t y) -> int8_t& {
        return steps[(y - ty + window_reach) * side + x - tx + window_reach];
    };
    int32_t n = 1;
    found[0] = {tx, ty};
    at(tx, ty) = 0;
    static const int32_t dx[4] = {-1, 1, 0, 0};
    static const int32_t dy[4] = {0, 0, -1, 1};
    for (int32_t taken = 0; taken < n && n < Pathway::reach_nodes; ++taken) {
        const Tile cur = found[taken];
        const int32_t s = at(cur.x, cur.y);
        if (s >= depth)
            continue;
        for (int32_t k = 0; k < 4 && n < Pathway::reach_nodes; ++k) {
            const int32_t x = cur.x + dx[k], y = cur.y + dy[k];
            if (x < 0 || y < 0 || x >= width || y >= height)
                continue;
            const size_t i = size_t(x) + size_t(y) * size_t(width);
            if (i >= laid || entries[i] == 0)
                continue;
            int8_t& seen = at(x, y);
            if (seen >= 0)
                continue;
            // Marking a tile when it is queued, not when it is taken, keeps it from entering found
            // twice by two routes.
            seen = static_cast<int8_t>(s + 1);
            found[n++] = {x, y};
        }
    }
    return hand_out(found, n, max_count, xs, ys);
}

} // namespace

// Both walks go breadth first and hold at most reach_nodes tiles with the start, so xs and ys need
// room for the smaller of max_count and 255. The start itself needs no laid tile.
int32_t Pathway::reachable_tiles(int32_t tx, int32_t ty, int32_t depth, int32_t max_count,
                                 int32_t* xs, int32_t* ys) const
{
    if (!in_raster(tx, ty))
        return 0;
    if (depth <= window_reach)
        return reachable_in_window(*this, tx, ty, depth, max_count, xs, ys);
    struct Node
    {
        int32_t x, y;
        uint8_t allowed; // bits: previous column, next column, previous row, next row
        int32_t steps;
        int32_t parent;
    };
    Node nodes[reach_nodes];
    // Tile to node, so that each neighbour is looked up once rather than
    // against every node so far.
    constexpr int32_t size = 2 * reach_nodes;
    struct Seen
    {
        // node is -2 for a free slot, -1 for one claimed but not yet numbered, and otherwise an
        // index into nodes; x and y mean nothing while it is -2.
        int32_t x[size], y[size], node[size];
        Seen() { std::fill(std::begin(node), std::end(node), -2); }
        int32_t& slot(int32_t tx, int32_t ty)
        {
            uint32_t h = (uint32_t(tx) * 73856093u ^ uint32_t(ty) * 19349663u) & (size - 1);
            // Probing ends because a slot is claimed only for the start or for a tile that becomes
            // a node, so at most 256 of the 512 are taken.
            while (node[h] != -2 && (x[h] != tx || y[h] != ty))
                h = (h + 1) & (size - 1);
            if (node[h] == -2)
                x[h] = tx, y[h] = ty, node[h] = -1;
            return node[h];
        }
    } seen;
    // Nothing is lost here: 256 nodes cannot form a path longer than 255 steps.
    depth = std::min(depth, reach_nodes);
    int32_t n = 1;
    nodes[0] = {tx, ty, 0x0F, 0, -1};
    seen.slot(tx, ty) = 0;
    static const int32_t dx[4] = {-1, 1, 0, 0};
    static const int32_t dy[4] = {0, 0, -1, 1};
    static const uint8_t back[4] = {1, 0, 3, 2};
    for (int32_t taken = 0; taken < n && n < reach_nodes; ++taken) {
        const Node cur = nodes[taken];
        if (cur.steps >= depth)
            continue;
        for (int32_t s = 0; s < 4; ++s) {
            if (!(cur.allowed & (1u << s)))
                continue;
            const int32_t x = cur.x + dx[s], y = cur.y + dy[s];
            if (!in_raster(x, y) || !tile_entry(x, y, false))
                continue;
            // The bit that leads back is cleared so the parent is not looked up again: a step to
            // the previous column, s = 0, clears bit 1 and leaves 0x0D.
            const Node offer{x, y, static_cast<uint8_t>(0x0F & ~(1u << back[s])), cur.steps + 1,
                             taken};
            int32_t& slot = seen.slot(x, y);
            const int32_t found = slot;
            if (found >= 0) {
                if (offer.steps < nodes[found].steps) {
                    nodes[found] = offer;
                    if (found <= taken) {
                        // Its descendants are counted again from it.
                        bool changed = true;
                        for (int32_t pass = 0; changed && pass < n; ++pass) {
                            changed = false;
                            for (int32_t k = 0; k < n; ++k) {
                                const int32_t p = nodes[k].parent;
                                if (p >= 0 && nodes[k].steps != nodes[p].steps + 1 && k != found) {
                                    nodes[k].steps = nodes[p].steps + 1;
                                    changed = true;
                                }
                            }
                        }
                    }
                }
            } else if (n < reach_nodes) {
                // slot refers into the table, so this numbers the claimed entry, and later lookups
                // of the tile find the node.
                slot = n;
                nodes[n++] = offer;
            }
            if (n >= reach_nodes)
                break;
        }
    }
    return hand_out(nodes, n, max_count, xs, ys);
}
