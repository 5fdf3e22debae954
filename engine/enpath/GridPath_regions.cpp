/*
 * Splits the grid into square blocks, flood-fills the open cells of each block into connected
 * regions, and searches from region to region for a coarse route. build_regions gives a region a
 * slot, block number times block_layers plus layer, and that one number indexes both regions_ and
 * region_nodes_. While filling, it counts the cell pairs where two regions touch, and
 * search_regions later compares those counts with the request's width. Regions have to be built
 * before a search, because a src or dst cell without a region ends it with an empty result.
 */
#include "enpath/GridMap.h"
#include "enpath/GridPath.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Steps between two cells when a diagonal counts the same as a straight step: (10, 10) to (35, 18)
// is max(25, 8) = 25.
int32_t chebyshev(const GridPathCell& a, const GridPathCell& b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// Reads the map rather than the path grid, so GridMap::current must be set before build_regions
// runs. Without a map, or without a map cell at x, y, the cell stays outside the regions.
bool region_candidate(int32_t x, int32_t y)
{
    const GridMap* map = GridMap::current;
    const GridMapCell* c = map ? map->cell(x, y) : nullptr;
    return c && !(c->flags_b & GridMap::no_region_bit);
}

// The fill's neighbour order.
constexpr int fill_dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Diagonals count as neighbours, so two cells that touch at a corner fall into one region.
constexpr int fill_dy[8] = {1, 1, 0, -1, -1, -1, 0, 1};

} // namespace

// regions_ owns the regions. The cells' pointers must be nulled along with the delete:
// build_regions takes a non-null one as a cell already claimed, and it would point at freed
// memory.
void GridPath::free_regions()
{
    for (GridPathRegion* r : regions_)
        delete r;
    regions_.clear();
    region_nodes_.clear();
    region_heap_.clear();
    for (GridPathCell& c : cells_)
        c.region = nullptr;
}

// Null both for a slot out of range and for a layer its block did not fill.
GridPathRegion* GridPath::region_in_slot(int32_t slot) const
{
    if (slot < 0 || static_cast<size_t>(slot) >= regions_.size())
        return nullptr;
    return regions_[slot];
}

// x, y must be a cell of that region, since the block comes from the cell and the layer from the
// region. With 4 blocks across, a cell in block column 1, row 2 lies in block 2 * 4 + 1 = 9, and
// layer 3 there is slot 9 * block_layers + 3.
int32_t GridPath::slot_of(int32_t x, int32_t y, const GridPathRegion& region) const
{
    return ((y / block_size) * blocks_across() + x / block_size) * block_layers + region.layer;
}

// Finds the one counter a pair of regions shares, whichever way round the slots are given. The
// lower layer keeps it within a block, the upper block for vertical neighbours, the left block for
// horizontal ones. The groups start at links[0], links[5] and links[10] and are indexed by the
// other region's layer: a region and layer 2 of the block to its right share links[12] of the left
// one.
int8_t* GridPath::link_entry(int32_t slot_a, int32_t slot_b) const
{
    GridPathRegion* a = region_in_slot(slot_a);
    GridPathRegion* b = region_in_slot(slot_b);
    if (!a || !b || a == b)
        return nullptr;
    const int32_t across = blocks_across();
    const int32_t block_a = slot_a / block_layers, block_b = slot_b / block_layers;
    const int32_t ax = block_a % across, ay = block_a / across;
    const int32_t bx = block_b % across, by = block_b / across;
    if (block_a == block_b)
        return a->layer < b->layer ? &a->links[b->layer] : &b->links[a->layer];
    if (ax == bx && by == ay + 1)
        return &a->links[b->layer + 5];
    if (ax == bx && ay == by + 1)
        return &b->links[a->layer + 5];
    if (ay == by && bx == ax + 1)
        return &a->links[b->layer + 10];
    if (ay == by && ax == bx + 1)
        return &b->links[a->layer + 10];
    return nullptr; // blocks touching at a corner, or apart
}

// Pairs without a counter read as 0, like regions that do not touch. Counters stop at 127, so a
// request wider than that finds no link it can use.
int32_t GridPath::region_contacts(int32_t slot_a, int32_t slot_b) const
{
    const int8_t* e = link_entry(slot_a, slot_b);
    return e ? *e : 0;
}

// Starts from nothing and works block by block: gather the candidates, flood them into regions,
// then pick a representative cell for each. Coordinates are narrowed to int16_t, so the grid's
// sides must fit that range.
void GridPath::build_regions()
{
    free_regions();
    const int32_t across = blocks_across();
    const int32_t down = blocks_down();
    const size_t slots = static_cast<size_t>(across) * down * block_layers;
    regions_.assign(slots, nullptr);
    region_nodes_.assign(slots, GridPathNode{nullptr, 0.0f, 0.0f, nullptr, 0, 0, 0, 0, -1});
    region_heap_.reserve(slots);

    std::vector<GridCell> candidates;
    std::vector<GridCell> members;
    for (int32_t by = 0; by < down; ++by)
        for (int32_t bx = 0; bx < across; ++bx) {
            const int32_t x0 = bx * block_size, y0 = by * block_size;
            const int32_t x1 = std::min(width_, x0 + block_size);
            const int32_t y1 = std::min(height_, y0 + block_size);
            if (x1 - x0 == 1 || y1 - y0 == 1)
                continue; // a block one cell thin has no regions
            candidates.clear();
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x)
                    if (region_candidate(x, y))
                        candidates.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
            const int32_t block = by * across + bx;
            int32_t layer = 0;
            // Candidates left over when the layers run out keep a null region, so no region search
            // can start or end on them. Seeds come off the back of a row-by-row list, so filling
            // begins at the candidate with the highest y, then the highest x.
            while (!candidates.empty() && layer < block_layers) {
                const GridCell seed = candidates.back();
                candidates.pop_back();
                GridPathCell* seed_cell = cell_at(seed.x, seed.y);
                // An earlier fill of this block already took the seed; no layer is used up.
                if (!seed_cell || seed_cell->region)
                    continue;
                auto* region = new GridPathRegion{};
                region->layer = static_cast<uint8_t>(layer);
                const int32_t slot = block * block_layers + layer;
                regions_[slot] = region;
                ++layer;

                seed_cell->region = region;
                members.assign(1, seed);
                // members is the fill's queue and also the finished list. It grows inside the
                // loop, hence the index and the copy in at: a push_back may move the storage.
                for (size_t q = 0; q < members.size(); ++q) {
                    const GridCell at = members[q];
                    for (int k = 0; k < 8; ++k) {
                        const int32_t nx = at.x + fill_dx[k], ny = at.y + fill_dy[k];
                        GridPathCell* n = cell_at(nx, ny);
                        if (!n)
                            continue;
                        const bool in_block = nx >= x0 && nx < x1 && ny >= y0 && ny < y1;
                        if (!n->region) {
                            if (in_block && region_candidate(nx, ny)) {
                                n->region = region;
                                members.push_back(
                                    {static_cast<int16_t>(nx), static_cast<int16_t>(ny)});
                            }
                        } else if (n->region != region) {
                            // The neighbour's region was completed earlier, and its own fill saw
                            // this cell unclaimed, so a touching pair is counted once. Two facing
                            // rows of 3 cells give 2 + 3 + 2 = 7 contacts, diagonals included. The
                            // test against 127 keeps the int8_t from overflowing.
                            if (int8_t* e = link_entry(slot, slot_of(nx, ny, *n->region));
                                e && *e < 127)
                                ++*e;
                        }
                    }
                }

                // The representative: the mean cell when it is the region's,
                // else the region's cell nearest to it.
                int64_t sx = 0, sy = 0;
                for (GridCell m : members) {
                    sx += m.x;
                    sy += m.y;
                }
                const int32_t mx = static_cast<int32_t>(sx / static_cast<int64_t>(members.size()));
                const int32_t my = static_cast<int32_t>(sy / static_cast<int64_t>(members.size()));
                GridCell rep = members.front();
                const GridPathCell* mean = cell_at(mx, my);
                // The mean can fall outside a bent region. The U of (0,0), (0,1), (0,2), (1,2),
                // (2,2), (2,1), (2,0) has sums 7 and 8 over 7 cells, so its mean is (1, 1), not a
                // member. Several members lie at squared distance 1, and the strict comparison
                // below keeps the first in fill order, (2, 1).
                if (mean && mean->region == region && mx >= x0 && mx < x1 && my >= y0 && my < y1) {
                    rep = {static_cast<int16_t>(mx), static_cast<int16_t>(my)};
                } else {
                    int64_t nearest = INT64_MAX;
                    for (GridCell m : members) {
                        const int64_t d = static_cast<int64_t>(m.x - mx) * (m.x - mx) +
                                          static_cast<int64_t>(m.y - my) * (m.y - my);
                        if (d < nearest) {
                            nearest = d;
                            rep = m;
                        }
                    }
                }
                region->x = rep.x;
                region->y = rep.y;
                region_nodes_[slot].cell = cell_at(rep.x, rep.y);
            }
        }
}

// Resets a record on its first use in a search, which spares clearing the whole array each time.
// The cell that build_regions stored is carried over.
GridPathNode* GridPath::region_node(int32_t slot)
{
    if (slot < 0 || static_cast<size_t>(slot) >= region_nodes_.size() || !regions_[slot])
        return nullptr;
    GridPathNode* n = &region_nodes_[slot];
    if (n->stamp != region_stamp_)
        *n = {n->cell, 0.0f, 0.0f, nullptr, 0, 0, region_stamp_, 0, -1};
    return n;
}

// A* over region records. Reaching the goal region gives the route with request.width set to -1,
// and no points when src and dst share a region. Passing the cost limit gives a route to the best
// region so far; a heap that runs dry gives an empty result.
void GridPath::search_regions(const GridPathRequest& request, GridPathResult& result)
{
    result.clear();
    if (region_stamp_ == std::numeric_limits<int32_t>::max()) {
        // As the cells' stamp: every region record stale, then from 1.
        for (GridPathNode& n : region_nodes_)
            n.stamp = 0;
        region_stamp_ = 0;
    }
    ++region_stamp_;
    region_heap_.clear();
    region_closed_ = 0;
    if (!contains(request.src) || !contains(request.dst))
        return;
    const GridPathCell* src = cell_at(request.src.x, request.src.y);
    const GridPathCell* dst = cell_at(request.dst.x, request.dst.y);
    if (!src->region || !dst->region)
        return;
    const int32_t start_slot = slot_of(src->x, src->y, *src->region);
    const int32_t goal_slot = slot_of(dst->x, dst->y, *dst->region);
    GridPathNode* start = region_node(start_slot);
    GridPathNode* goal = region_node(goal_slot);
    start->g = 0.0f;
    start->h = static_cast<float>(std::max(std::abs(start->cell->x - goal->cell->x + 1) / 25,
                                           std::abs(start->cell->y - goal->cell->y + 1) / 25));
    GridPathNode* best = start;
    // In 64 bits: a cost limit near the top of its range must not wrap.
    const double limit = static_cast<double>(request.max_cost) + 50.0;

    // Points run from the far end back, without the start. This also copies the request, so fields
    // that report the outcome must be changed after the call.
    auto push_regions = [&](GridPathNode* end) {
        for (GridPathNode* n = end; n && n != start; n = n->parent)
            result.push_back({n->cell->x, n->cell->y}, 0);
        result.request = request;
    };

    const int32_t across = blocks_across();
    const int32_t down = blocks_down();
    region_heap_.push(start);
    start->open = 1;
    bool over_limit = false;
    while (!region_heap_.empty()) {
        GridPathNode* cur = region_heap_.pop();
        cur->open = 0;
        if (cur == goal) {
            push_regions(cur);
            result.request.width = -1;
            return;
        }
        if (static_cast<double>(cur->g) + cur->h > limit) {
            over_limit = true;
            break;
        }
        // Records lie in slot order, so the position in the vector is the slot.
        const int32_t cur_slot = static_cast<int32_t>(cur - region_nodes_.data());
        const int32_t block = cur_slot / block_layers;
        const int32_t bx = block % across, by = block / across;
        // The same block, then right, below, left and above.
        const int32_t nbx[5] = {bx, bx + 1, bx, bx - 1, bx};
        const int32_t nby[5] = {by, by, by + 1, by, by - 1};
        for (int d = 0; d < 5; ++d) {
            if (nbx[d] < 0 || nby[d] < 0 || nbx[d] >= across || nby[d] >= down)
                continue;
            for (int32_t layer = 0; layer < block_layers; ++layer) {
                const int32_t slot = (nby[d] * across + nbx[d]) * block_layers + layer;
                GridPathNode* n = region_node(slot);
                if (!n || n == cur || n == cur->parent ||
                    !request.passable_region(*cur, *n, request))
                    continue;
                const float g = cur->g + static_cast<float>(chebyshev(*cur->cell, *n->cell));
                if ((n->open || n->closed) && !(n->g > g))
                    continue;
                if (region_contacts(cur_slot, slot) < request.width)
                    continue;
                n->parent = cur;
                n->g = g;
                n->h = static_cast<float>(chebyshev(*n->cell, *goal->cell));
                // Closeness to the goal weighs eight times the cost spent: g 60 with h 10 scores
                // 140 and beats g 20 with h 30, which scores 260.
                if (n->g + 8.0f * n->h < best->g + 8.0f * best->h)
                    best = n;
                // A cheaper way into a finished region puts it back in the heap, so its neighbours
                // get the lower cost too.
                if (n->closed) {
                    n->closed = 0;
                    --region_closed_;
                }
                if (n->open) {
                    region_heap_.update(n);
                } else {
                    n->open = 1;
                    region_heap_.push(n);
                }
            }
        }
        cur->closed = 1;
        ++region_closed_;
    }
    if (over_limit && best != start) {
        push_regions(best);
        result.request.dst = {best->cell->x, best->cell->y};
    }
}
