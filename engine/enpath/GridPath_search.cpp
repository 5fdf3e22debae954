// The A* of the path grid. One loop serves two kinds of search state: the
// node records, whose request callbacks see every node (any request), and a
// compact record per cell with the built-in estimate, step cost and passable
// test read inline (a request that names built-in functions on the current
// grid). Both follow the same steps in the same order, so they answer alike.
#include "enpath/GridPath.h"

#include "enpath/GridPathRules.h"
#include "enpath/GridPathTests.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace {

// Stays within int32_t for coordinates from 0 to 32767: the largest sum is 2 * 32767 * 32767 =
// 2147352578.
int32_t distance_sq(GridCell a, GridCell b)
{
    const int32_t dx = a.x - b.x;
    const int32_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The node records and the request's callbacks.
struct NodeSpace
{
    using Node = GridPathNode*;

    std::vector<GridPathNode>& nodes;
    GridPathHeap& heap;
    const GridPathRequest& request;
    int32_t stamp;

    // A record left from an earlier search is reset when fetched. Its cell pointer is kept, as it
    // belongs to the grid and not to one search.
    Node at(int32_t index)
    {
        GridPathNode* n = &nodes[static_cast<size_t>(index)];
        if (n->stamp != stamp)
            *n = {n->cell, 0.0f, 0.0f, nullptr, 0, 0, stamp, 0, -1};
        return n;
    }
    // What the walk back from an end reads.
    struct Walk
    {
        using Node = GridPathNode*;
        static constexpr Node none = nullptr;
        static GridCell cell(Node n) { return {n->cell->x, n->cell->y}; }
        static bool has_cell(Node n) { return n->cell != nullptr; }
        static Node parent(Node n) { return n->parent; }
    };
    static Walk walk() { return {}; }

    // The callbacks may read any node they are given: reset when collected.
    static void touch(Node) {}
    static GridCell cell(Node n) { return {n->cell->x, n->cell->y}; }
    static float& g(Node n) { return n->g; }
    static float& h(Node n) { return n->h; }
    static Node parent(Node n) { return n->parent; }
    // depth is the number of steps from the start, whose own depth is 0 after the reset. p must
    // not be null.
    static void set_parent(Node n, Node p)
    {
        n->parent = p;
        n->depth = p->depth + 1;
    }
    static bool is_open(Node n) { return n->open != 0; }
    static bool is_closed(Node n) { return n->closed != 0; }
    static void set_open(Node n, bool on) { n->open = on ? 1 : 0; }
    static void set_closed(Node n, bool on) { n->closed = on ? 1 : 0; }

    // The three callbacks are called unchecked, so a request that comes this way must have them
    // set.
    float estimate(Node from, Node goal) { return request.heuristic(*from, *goal, request); }
    float step_cost(Node from, Node to) { return request.step_cost(*from, *to, request); }
    bool passable(Node from, Node to) { return request.passable(*from, *to, request); }

    void push(Node n) { heap.push(n); }
    Node pop() { return heap.pop(); }
    void update(Node n) { heap.update(n); }
    bool empty() const { return heap.empty(); }
};

// Cell flags from the array a floor handed over, or through its callback.
struct ArrayFlags
{
    const uint16_t* flags;
    int32_t width;
    // Row by row: with width 100, cell (3, 2) is entry 2 * 100 + 3 = 203.
    uint16_t operator()(int32_t x, int32_t y) const { return flags[y * width + x]; }
};

struct CallbackFlags
{
    const GridPath* grid;
    uint16_t operator()(int32_t x, int32_t y) const { return grid->cell_flags(x, y); }
};

// The compact cell records with the built-in functions inlined. One cell
// wide walkers under a plain square rule (the common case) test one cell.
// The heap lives in an array of one entry per cell, the most it can hold.
template <class Flags, bool one_cell> struct CellSpace
{
    using Node = int32_t;
    using Cell = GridPath::SearchCell;
    using Entry = GridPath::CellEntry;
    static constexpr uint32_t open_bit = 1;
    static constexpr uint32_t closed_bit = 2;

    Cell* cells;
    Entry* heap;
    // Position of an open cell in heap. The entry of a popped cell goes stale, so update() is
    // valid just for a cell whose open bit is set.
    int32_t* heap_pos;
    const GridPathRequest& request;
    const GridPathStepRule& rule;
    Flags flags;
    int32_t width;
    int32_t height;
    int32_t half;
    uint32_t stamp;
    // With half 0, the exempt area around src is this single cell.
    int32_t src_index;
    GridPathRule square_rule;
    bool exempt_start;
    // Starting at 0 puts entries of earlier searches out of reach, so the heap array needs no
    // clearing.
    int32_t heap_size = 0;

    // A cell is reset when first stepped onto: the built-in tests read no
    // search state, so the cells they refuse are never written.
    Node at(int32_t index) { return index; }
    // Must run before g, h, parent or state of a cell is read in this search; at() hands out the
    // number without a reset. run_search calls it right after the passable test.
    void touch(Node n)
    {
        Cell& c = cells[n];
        if (c.stamp != stamp) {
            c.stamp = stamp;
            c.g = 0.0f;
            c.h = 0.0f;
            c.parent = -1;
            c.state = 0;
        }
    }
    GridCell cell(Node n) const { return {cells[n].x, cells[n].y}; }
    struct Walk
    {
        using Node = int32_t;
        static constexpr Node none = -1;
        const Cell* cells;
        GridCell cell(Node n) const { return {cells[n].x, cells[n].y}; }
        static bool has_cell(Node) { return true; }
        Node parent(Node n) const { return cells[n].parent; }
    };
    Walk walk() const { return {cells}; }
    float& g(Node n) { return cells[n].g; }
    float& h(Node n) { return cells[n].h; }
    Node parent(Node n) const { return cells[n].parent; }
    void set_parent(Node n, Node p) { cells[n].parent = p; }
    bool is_open(Node n) const { return (cells[n].state & open_bit) != 0; }
    bool is_closed(Node n) const { return (cells[n].state & closed_bit) != 0; }
    void set_open(Node n, bool on) { set_bit(n, open_bit, on); }
    void set_closed(Node n, bool on) { set_bit(n, closed_bit, on); }
    void set_bit(Node n, uint32_t bit, bool on)
    {
        const uint32_t s = cells[n].state;
        cells[n].state = on ? s | bit : s & ~bit;
    }

    // gridpath_distance
    float estimate(Node from, Node goal) const
    {
        const int32_t dx = cells[from].x - cells[goal].x;
        const int32_t dy = cells[from].y - cells[goal].y;
        return std::sqrt(static_cast<float>(dx * dx + dy * dy));
    }
    // The flag array is numbered like the cells, so the index serves directly; the callback needs
    // coordinates.
    uint16_t flags_of(Node n) const
    {
        if constexpr (std::is_same_v<Flags, ArrayFlags>)
            return flags.flags[n];
        else
            return flags(cells[n].x, cells[n].y);
    }
    // gridpath_step_cost: a step of this search is never diagonal.
    float step_cost(Node, Node to) const
    {
        float cost = 1.0f;
        if (flags_of(to) & PATH_CELL_PATH_STATE2)
            cost *= 2.0f;
        return cost;
    }
    // The one-cell form looks at neither from nor the other parts of the rule, so run_cell_search
    // picks it just for rules that do not need them.
    bool passable(Node from, Node to)
    {
        if constexpr (one_cell) {
            if (exempt_start && to == src_index)
                return true;
            return square_rule.holds(flags_of(to));
        } else {
            return gridpath_step_passes(rule, flags, width, height, cell(from), cell(to), request,
                                        half);
        }
    }

    // The open heap as GridPathHeap keeps it, over cell numbers.
    void place(int32_t i, Entry e)
    {
        heap[i] = e;
        heap_pos[e.cell] = i;
    }
    // The key is worked out again from g + h, because the one stored in the entry is out of date
    // once a cheaper route is found.
    void up(int32_t i)
    {
        const int32_t n = heap[i].cell;
        gridpath_heap_up(heap, i, Entry{cells[n].g + cells[n].h, n},
                         [this](int32_t k, const Entry& e) { place(k, e); });
    }
    // The 0.0f is a filler: up() takes just the cell number from this entry and computes the real
    // key.
    void push(Node n)
    {
        heap[heap_size] = {0.0f, n};
        up(heap_size++);
    }
    // Needs a non-empty heap. The last entry is copied out before the heap shrinks, then sinks
    // from the top; with one entry there is nothing to reorder.
    Node pop()
    {
        const Node top = heap[0].cell;
        const Entry last = heap[--heap_size];
        if (heap_size > 0)
            gridpath_heap_down(heap, heap_size, last,
                               [this](int32_t k, const Entry& e) { place(k, e); });
        return top;
    }
    // Moves an entry upward, so it suits a key that has dropped. run_search calls it after
    // lowering g, while the cell's estimate to the goal stays the same.
    void update(Node n) { up(heap_pos[n]); }
    bool empty() const { return heap_size == 0; }
};

} // namespace

// Writes the path into result from end back toward src, so points[0] is the farthest point; src
// itself is left out. With extra_goal, goal goes in ahead of end. Returns whether points were
// dropped.
template <class Walk>
bool GridPath::push_walk(Walk space, GridPathResult& result, typename Walk::Node end, GridCell src,
                         bool extra_goal, GridCell goal)
{
    // Count the walk first: past 500 points the far end is dropped, so the
    // unit walks the part nearest to it and plans again from there.
    using Node = typename Walk::Node;
    // A path has no more steps than the grid has cells, so this bound also ends a walk whose
    // parents form a loop.
    const size_t bound = nodes_.size();
    // Both passes share this condition, so the length counted is the length written.
    auto walks = [&](Node n, size_t steps) {
        return n != Walk::none && Walk::has_cell(n) && !(space.cell(n) == src) && steps < bound;
    };
    size_t length = extra_goal ? 1 : 0;
    size_t steps = 0;
    for (Node n = end; walks(n, steps); n = space.parent(n), ++steps)
        ++length;
    // With room for 500 points, a length of 620 gives skip 120, and the 500 nearest src remain. An
    // extra goal is part of that length and is the first to be dropped, leaving 119 to skip on the
    // walk.
    size_t skip = length > GridPathResult::max_points ? length - GridPathResult::max_points : 0;
    const bool cut = skip > 0;
    if (extra_goal) {
        if (skip > 0)
            --skip;
        else
            result.push_back(goal, 0);
    }
    steps = 0;
    for (Node n = end; walks(n, steps); n = space.parent(n), ++steps) {
        if (skip > 0) {
            --skip;
            continue;
        }
        result.push_back(space.cell(n), 0);
    }
    // Marks the farthest point kept, where the path stops short of its end.
    if (cut && result.count > 0)
        result.points[0].recalc = 1;
    return cut;
}

// A* over four neighbours. src and dst must lie on the grid, which search() has checked. The loop
// ends on arrival, an empty heap, a cost above max_cost or a spent budget; the last three fall
// through to a partial path toward the cell that scored best.
template <class Space>
void GridPath::run_search(Space s, const GridPathRequest& request, GridPathResult& result)
{
    using Node = typename Space::Node;
    const Node start = s.at(request.src.y * width_ + request.src.x);
    const Node goal = s.at(request.dst.y * width_ + request.dst.x);
    // Both need the reset before their fields are used, because at() does not do it for the
    // compact records.
    s.touch(start);
    s.touch(goal);
    s.g(start) = 0.0f;
    s.h(start) = s.estimate(start, goal) * 1.002f;

    // spent_ adds up the expansions of successive searches. Once they near tick_budget, a search
    // still gets least_budget: were the budget 2000, the least 150 and 1900 spent, the allowance
    // would be 150, not 100.
    const int32_t allowance = std::max(least_budget, tick_budget - spent_);
    // Compared as unsigned, so a node_limit above the int32_t range is cut to tick_budget instead
    // of turning negative. A node_limit of 0 leaves a budget of 0, and the loop does not run.
    const uint32_t cap = request.node_limit < static_cast<uint32_t>(tick_budget)
                             ? request.node_limit
                             : static_cast<uint32_t>(tick_budget);
    const int32_t budget = static_cast<int32_t>(std::min<int64_t>(allowance, cap));
    Node best = start;
    // best's g + 8 h, kept as it changes.
    float best_key = s.g(best) + 8.0f * s.h(best);
    int32_t expansions = 0;
    int32_t closed = 0;
    // Squared in 64 bits, so a large radius cannot overflow. Radius 0 accepts dst alone.
    const int64_t radius_sq = static_cast<int64_t>(request.radius) * request.radius;
    const float max_cost = static_cast<float>(request.max_cost);
    const GridCell dst = request.dst;
    const int32_t width = width_;
    const int32_t height = height_;

    s.push(start);
    s.set_open(start, true);
    while (!s.empty() && expansions < budget) {
        const Node cur = s.pop();
        s.set_open(cur, false);
        const GridCell at = s.cell(cur);
        // Tested when the cell is popped, not when first reached, so a cheaper route found while
        // it waited still counts. If src already qualifies, the result has no points but does get
        // width -1.
        if (at == dst || distance_sq(at, dst) <= radius_sq) {
            closed_count_ = closed;
            push_walk(s.walk(), result, cur, request.src, false, {});
            result.request = request;
            // From here on the copied request reports the outcome: cells expanded, cell reached,
            // width -1 for arrival, and the cost with its fraction cut. Stopping 3 cells short
            // after 10 steps gives 10 + 3.003, stored as 13.
            result.request.node_limit = static_cast<uint32_t>(expansions);
            result.request.dst = at;
            result.request.width = -1;
            result.request.max_cost = static_cast<uint32_t>(s.g(cur) + s.h(cur));
            spent_ += expansions;
            return;
        }
        // Estimates are slightly enlarged, so max_cost needs some slack: at 100 cells from dst the
        // start's estimate is 100.2, and a max_cost of 100 ends the search before a cell is
        // expanded.
        if (s.g(cur) + s.h(cur) > max_cost)
            break;

        // Up, right, down, left; cells off the grid are left out.
        const int32_t index = at.y * width + at.x;
        Node around[4];
        int count = 0;
        if (at.y > 0)
            around[count++] = s.at(index - width);
        if (at.x + 1 < width)
            around[count++] = s.at(index + 1);
        if (at.y + 1 < height)
            around[count++] = s.at(index + width);
        if (at.x > 0)
            around[count++] = s.at(index - 1);
        const Node cur_parent = s.parent(cur);
        const float cur_g = s.g(cur);
        for (int j = 0; j < count; ++j) {
            const Node n = around[j];
            if (n == cur_parent || !s.passable(cur, n))
                continue;
            s.touch(n);
            const float g = cur_g + s.step_cost(cur, n);
            // A freshly reset cell has g 0, so the open and closed flags are what tell it from one
            // already reached. At equal cost the earlier parent stays.
            if (s.g(n) <= g && (s.is_open(n) || s.is_closed(n)))
                continue;
            s.set_parent(n, cur);
            s.g(n) = g;
            // The factor settles ties in favour of the cell nearer the goal: 15 steps done with 5
            // to go gives 20.005, while 5 done with 15 to go gives 20.015.
            s.h(n) = s.estimate(n, goal) * 1.001f;
            const float key = s.g(n) + 8.0f * s.h(n);
            // best itself got cheaper, so its cached key must follow; a stale one would let a
            // worse cell replace it.
            if (n == best)
                best_key = key;
            else if (key < best_key) {
                best = n;
                best_key = key;
            }
            // A cheaper route reopens the cell. It may then be expanded again, so expansions can
            // exceed closed.
            if (s.is_closed(n)) {
                s.set_closed(n, false);
                --closed;
            }
            // g and h are already written here, as both heap calls derive the cell's key from
            // them.
            if (s.is_open(n)) {
                s.update(n);
            } else {
                s.set_open(n, true);
                s.push(n);
            }
        }
        s.set_closed(cur, true);
        ++closed;
        ++expansions;
    }

    closed_count_ = closed;
    spent_ += expansions;
    // Each expansion ends by closing its cell, so zero means nothing was expanded. The request is
    // not copied into the result in this case.
    if (closed_count_ == 0) {
        result.request.node_limit = static_cast<uint32_t>(expansions);
        result.request.max_cost = 0;
        return;
    }
    result.request = request;
    // No reached cell scored better than the start, so there is no path worth giving.
    if (best == start) {
        result.request.node_limit = static_cast<uint32_t>(expansions);
        result.request.max_cost = 0;
        return;
    }
    const GridCell best_at = s.cell(best);
    result.request.dst = best_at;
    // True when the tick's allowance, not node_limit, stopped the search. With allowance 300 and
    // node_limit 1000 it stops at 300 and counts; with node_limit 200 it stops at 200 and does
    // not. The path then keeps the requested dst and carries it as an extra point beyond best.
    const bool tick_ran_out = !(best_at == request.dst) && expansions >= allowance;
    if (tick_ran_out)
        result.request.dst = request.dst;
    push_walk(s.walk(), result, best, request.src, tick_ran_out, request.dst);
    result.request.node_limit = static_cast<uint32_t>(expansions);
    // A search that stopped within its allowance is marked halfway: 9 points mark
    // point_from_end(4). One that used it up is marked at the far end, given at least 3 points.
    if (result.count > 0) {
        if (expansions < allowance)
            result.point_from_end(result.count / 2).recalc = 1;
        else if (result.count >= 3)
            result.points[0].recalc = 1;
    }
    result.request.max_cost = static_cast<uint32_t>(s.g(best) + s.h(best));
}

// Chooses the search form once, so the loop does not test it per cell. The braces fill CellSpace
// in the order of its fields, so reordering those fields means changing both lists.
template <class Flags>
void GridPath::run_cell_search(Flags flags, const GridPathStepRule& rule,
                               const GridPathRequest& request, GridPathResult& result)
{
    const int32_t half = gridpath_half_size(request);
    const uint32_t stamp = static_cast<uint32_t>(stamp_);
    const int32_t src = request.src.y * width_ + request.src.x;
    // Each of these conditions names something the one-cell test leaves out: a wider square, the
    // from square, the off-path rule and the block limit.
    if (half == 0 && rule.square && !rule.both && !rule.off_path && !rule.same_blocks)
        run_search(CellSpace<Flags, true>{search_cells_.data(), cell_heap_.data(), heap_pos_.data(),
                                          request, rule, flags, width_, height_, half, stamp, src,
                                          rule.square_rule, rule.exempt_start},
                   request, result);
    else
        run_search(CellSpace<Flags, false>{search_cells_.data(), cell_heap_.data(),
                                           heap_pos_.data(), request, rule, flags, width_, height_,
                                           half, stamp, src, rule.square_rule, rule.exempt_start},
                   request, result);
}

// The result is cleared and the stamp moved on before the early returns, so a refused request
// leaves an empty result and a closed count of 0.
void GridPath::search(const GridPathRequest& request, GridPathResult& result)
{
    result.clear();
    ++stamp_;
    heap_.clear();
    closed_count_ = 0;
    if (!request.dst.is_set())
        return;
    // A cell outside the grid has no node: nothing to search.
    if (!contains(request.src) || !contains(request.dst) || nodes_.empty())
        return;

    // The built-in functions read GridPath::current: inline only over it.
    GridPathStepRule rule;
    // gridpath_step_rule comes last because it fills rule. If one of these tests fails, the
    // callbacks serve the whole request; the two kinds of record are not mixed within a search.
    if (current == this && request.heuristic == gridpath_distance &&
        request.step_cost == gridpath_step_cost && gridpath_step_rule(request.passable, rule)) {
        if (flag_array_)
            run_cell_search(ArrayFlags{flag_array_, width_}, rule, request, result);
        else
            run_cell_search(CallbackFlags{this}, rule, request, result);
        return;
    }
    run_search(NodeSpace{nodes_, heap_, request, stamp_}, request, result);
}
