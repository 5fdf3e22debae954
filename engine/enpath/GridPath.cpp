/*
 * Holds the path grid's cells and search nodes, the edits on finished paths and the checks around
 * a search. Grid size and cell flags come from callbacks shared by all grids, so these must be set
 * before rebuild(), and rebuild() must run before find_path(). Paths are stored goal end first, so
 * a walker takes its next point off the back. find_path() rejects unusable requests, runs the
 * search and marks where a path that stops short should be planned again.
 */
#include "enpath/GridPath.h"

#include "enpath/GridMap.h"
#include "enpath/GridPathTests.h"

#include <algorithm>
#include <ostream>

namespace {

// One set of callbacks serves every grid in the program; the floor passed to them tells the grids
// apart.
GridPath::WidthCallback width_callback = nullptr;
GridPath::HeightCallback height_callback = nullptr;
GridPath::SpareCallback spare_callback = nullptr;
GridPath::FlagsCallback flags_callback = nullptr;

// 32 bits are enough for cells inside a grid: with coordinates from 0 to 32767 the sum is at most
// 2147352578. Cells with large negative coordinates could overflow it.
int32_t distance_sq(GridCell a, GridCell b)
{
    const int32_t dx = a.x - b.x;
    const int32_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

GridPath* GridPath::current = nullptr;

// The defaults put no limit on cost or nodes and ask for a path one cell wide that ends on the
// goal itself.
void GridPathRequest::reset()
{
    src = {};
    dst = {};
    width = 1;
    max_cost = 0xFFFFFFFFu;
    radius = 0;
    node_limit = 0xFFFFFFFFu;
    heuristic = gridpath_distance;
    step_cost = gridpath_step_cost;
    passable = gridpath_walkable;
    passable_region = gridpath_region_any;
}

void GridPathResult::reset()
{
    request.reset();
    for (GridPathPoint& p : points)
        p = {-1, -1, 0};
    count = 0;
    last_recalc = 0;
}

// Cheaper than reset(): the request stays, and old points remain in the array past count, where
// they must not be read.
void GridPathResult::clear()
{
    count = 0;
    last_recalc = 0;
}

// Removes the point nearest the start and keeps its recalc mark in last_recalc, where it can still
// be read after the point is gone. An empty path gives (-1, -1).
GridPathPoint GridPathResult::pop_back()
{
    if (count == 0)
        return {-1, -1, 0};
    const GridPathPoint p = points[--count];
    last_recalc = p.recalc;
    return p;
}

void GridPathResult::dump(std::ostream& out) const
{
    out << "src:\t(" << request.src.x << "," << request.src.y << ")\tdst:\t(" << request.dst.x
        << "," << request.dst.y << ")\twidth:\t" << request.width << '\n';
    // The points are packed: their fields are read by value.
    for (uint32_t i = 0; i < count; ++i) {
        const int x = points[i].x;
        const int y = points[i].y;
        out << "x:\t" << x << "\ty:\t" << y << "\trecalc:\t" << int{points[i].recalc} << '\n';
    }
}

// Replaces positions a to b of other, counted from the start, with this whole path. With 10 points
// in other, a = 3, b = 6 and 4 points here, the result is 3 + 4 + 3 = 10 points.
void GridPathResult::splice(GridPathResult& out, const GridPathResult& other, uint32_t a,
                            uint32_t b) const
{
    // Built as a walk from the start, then stored goal end first.
    std::vector<GridPathPoint> walk;
    for (uint32_t i = 0; i < a && i < other.count; ++i)
        walk.push_back(other.point_from_end(i));
    for (uint32_t i = 0; i < count; ++i) {
        GridPathPoint p = point_from_end(i);
        // The last inserted point, where the walk returns to the other path, is marked for
        // planning again.
        if (i + 1 == count)
            p.recalc = 1;
        walk.push_back(p);
    }
    for (uint32_t i = b + 1; i < other.count; ++i)
        walk.push_back(other.point_from_end(i));

    // Built in a local result, so out may be this path or other without spoiling the input.
    GridPathResult joined;
    joined.request = other.request;
    // The narrower width is taken, as the joined path promises no more room than its tighter part.
    joined.request.width = std::min(request.width, other.request.width);
    joined.clear();
    // Past 500 the points nearest the start are kept.
    const size_t keep = std::min<size_t>(walk.size(), max_points);
    // Pushed from the far end back, so the goal end lands at index 0 again.
    for (size_t i = keep; i-- > 0;)
        joined.push_back(walk[i].cell(), walk[i].recalc);
    out = joined;
}

// Shifts another unit's path to fit this request, which must be set beforehand. The goal point
// moves by the difference of the goals and the rest by that of the starts: with differences of 3
// and 2 cells in x, the goal moves 3 and the others 2. other must be a different object, because
// clear() empties this one first.
void GridPathResult::offset_copy(const GridPathResult& other)
{
    const int32_t last_dx = request.dst.x - other.request.dst.x;
    const int32_t last_dy = request.dst.y - other.request.dst.y;
    const int32_t dx = request.src.x - other.request.src.x;
    const int32_t dy = request.src.y - other.request.src.y;
    const GridMap* map = GridMap::current;
    clear();
    for (uint32_t i = 0; i < other.count; ++i) {
        int32_t x = other.points[i].x + (i == 0 ? last_dx : dx);
        int32_t y = other.points[i].y + (i == 0 ? last_dy : dy);
        // The shift can push points over the edge; they are pulled back to the border cells when a
        // map exists.
        if (map && map->created()) {
            x = std::clamp<int32_t>(x, 0, map->width() - 1);
            y = std::clamp<int32_t>(y, 0, map->height() - 1);
        }
        push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)}, other.points[i].recalc);
    }
}

void GridPath::set_grid_callback_a(WidthCallback callback)
{
    width_callback = callback;
}

void GridPath::set_grid_callback_b(HeightCallback callback)
{
    height_callback = callback;
}

void GridPath::set_grid_callback_c(SpareCallback callback)
{
    spare_callback = callback;
}

void GridPath::set_grid_callback_d(FlagsCallback callback)
{
    flags_callback = callback;
}

int32_t GridPath::width_cells() const
{
    return width_callback ? width_callback(floor_) : 0;
}

int32_t GridPath::height_cells() const
{
    return height_callback ? height_callback(floor_) : 0;
}

uint16_t GridPath::callback_flags(int32_t x, int32_t y) const
{
    uint16_t word = 0;
    if (flags_callback) {
        // The callback may fill the local word or return a pointer to its own, so the value is
        // copied out before word goes. With no callback or a null answer the flags are 0, which
        // reads as a cell that does not exist.
        if (const uint16_t* p = flags_callback(&word, floor_, x, y))
            return *p;
    }
    return 0;
}

GridPath::~GridPath()
{
    free_regions();
}

void GridPath::rebuild()
{
    // The regions point into the cells.
    free_regions();
    cells_.clear();
    // A missing callback or a negative size gives an empty grid, which find_path() then turns
    // down.
    height_ = std::max(0, height_cells());
    width_ = std::max(0, width_cells());
    cells_.reserve(static_cast<size_t>(width_) * height_);
    // Row by row, as cell_at() expects: in a grid 10 wide, cell (3,2) is at index 2 * 10 + 3 = 23.
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x)
            cells_.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), nullptr, 0});
    nodes_.clear();
    nodes_.reserve(cells_.size());
    // Nodes point into cells_, so that vector must not grow or be reordered until the next
    // rebuild.
    for (GridPathCell& c : cells_)
        nodes_.push_back({&c, 0.0f, 0.0f, nullptr, 0, 0, 0, 0, -1});
    heap_.clear();
    // Room for one entry per node is set aside here, so pushes within that number do not allocate.
    heap_.reserve(nodes_.size());
    closed_count_ = 0;
    search_cells_.clear();
    search_cells_.reserve(cells_.size());
    for (const GridPathCell& c : cells_)
        search_cells_.push_back({0, 0.0f, 0.0f, -1, c.x, c.y, 0});
    heap_pos_.assign(cells_.size(), -1);
    cell_heap_.assign(cells_.size(), CellEntry{0.0f, 0});
}

bool GridPath::contains(GridCell cell) const
{
    return cell.x >= 0 && cell.y >= 0 && cell.x < width_ && cell.y < height_;
}

GridPathCell* GridPath::cell_at(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || cells_.empty())
        return nullptr;
    return &cells_[static_cast<size_t>(y) * width_ + x];
}

void GridPath::clip_box(int32_t x, int32_t y, int32_t r, GridCell& lo, GridCell& hi) const
{
    clip_box_to(width_, height_, x, y, r, lo, hi);
}

bool GridPath::square_free(int32_t x, int32_t y, int32_t h) const
{
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        return false;
    GridCell lo, hi;
    clip_box(x, y, h, lo, hi);
    for (int32_t cy = lo.y; cy <= hi.y; ++cy)
        for (int32_t cx = lo.x; cx <= hi.x; ++cx) {
            const uint16_t f = cell_flags(cx, cy);
            // Cells that do not exist are passed over and do not block; an existing one must be
            // walkable and unoccupied.
            if ((f & PATH_CELL_EXISTS) && (!(f & PATH_CELL_WALKABLE) || (f & PATH_CELL_OCCUPIED)))
                return false;
        }
    return true;
}

GridCell GridPath::nearest_free_cell(GridCell cell, int32_t h, int32_t max_ring) const
{
    return nearest_in_rings(cell, max_ring,
                            [&](int32_t cx, int32_t cy) { return square_free(cx, cy, h); });
}

// Gives 2 when something unwalkable lies within 1 cell, 4 when within 2, else 5. A blocked
// diagonal neighbour has d = 2, which fails the first pass (2 > 1) and is caught by the second (2
// <= 4), giving 4.
int32_t GridPath::clearance(int32_t x, int32_t y) const
{
    GridCell lo, hi;
    clip_box(x, y, 3, lo, hi);
    for (int32_t radius = 1; radius <= 2; ++radius)
        for (int32_t cx = lo.x; cx <= hi.x; ++cx)
            for (int32_t cy = lo.y; cy <= hi.y; ++cy) {
                const uint16_t f = cell_flags(cx, cy);
                // Tested without the distance, so a cell in the box that does not exist gives 2 on
                // the first pass.
                if (!(f & PATH_CELL_EXISTS))
                    return 2 * radius;
                const int32_t d = (cx - x) * (cx - x) + (cy - y) * (cy - y);
                if (d <= radius * radius && !(f & PATH_CELL_WALKABLE))
                    return 2 * radius;
            }
    return 5;
}

GridPathNode* GridPath::get_node(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= nodes_.size())
        return nullptr;
    return node_at(index);
}

void GridPathHeap::up(int32_t i)
{
    // The key is worked out afresh from g + h, so call this after lowering a node's cost, not
    // before.
    const Entry e{entries_[i].node->g + entries_[i].node->h, entries_[i].node};
    gridpath_heap_up(entries_.data(), i, e, [this](int32_t k, const Entry& x) { place(k, x); });
}

void GridPathHeap::push(GridPathNode* node)
{
    // The 0 is a placeholder; up() replaces it with the real key.
    entries_.push_back({0.0f, node});
    up(static_cast<int32_t>(entries_.size()) - 1);
}

// The heap must not be empty. The last entry is taken off the end and sifted down from the root to
// fill the gap.
GridPathNode* GridPathHeap::pop()
{
    GridPathNode* top = entries_.front().node;
    // Marks the node as no longer in the heap.
    top->heap_index = -1;
    const Entry last = entries_.back();
    entries_.pop_back();
    if (!entries_.empty())
        gridpath_heap_down(entries_.data(), static_cast<int32_t>(entries_.size()), last,
                           [this](int32_t k, const Entry& x) { place(k, x); });
    return top;
}

// An unset end, or a goal outside the grid, leaves an empty result. A start outside the grid also
// makes the start the result's goal.
void GridPath::find_path(const GridPathRequest& request, GridPathResult& result)
{
    result.clear();
    if (!request.src.is_set() || !request.dst.is_set())
        return;
    if (!contains(request.src) || nodes_.empty()) {
        result.request.dst = request.src;
        return;
    }
    if (!contains(request.dst))
        return;

    search(request, result);

    const int64_t radius_sq = static_cast<int64_t>(request.radius) * request.radius;
    if (result.is_valid() && result.count >= 2 &&
        distance_sq(result.points[0].cell(), request.dst) > radius_sq) {
        // A path ending farther than radius from the goal is marked two thirds along and at its
        // last point. With 9 points k is 18 / 3 - 1 = 5, the sixth from the start; with 2 points k
        // is 0 and nothing is marked.
        const uint32_t k = (2 * result.count) / 3 - 1;
        if (k > 0 && k < result.count) {
            result.point_from_end(k).recalc = 1;
            result.points[0].recalc = 1;
        }
    }
    // A found path takes over the requested goal, even where its points stop short of it; a failed
    // search keeps the whole request.
    if (result.is_valid())
        result.request.dst = request.dst;
    else
        result.request = request;
}
