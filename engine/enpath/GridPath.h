// The path grid of one floor: A* over the floor's cells with a budget of node
// expansions per tick, answering a unit's request with at most 500 way
// points. The grid knows no floors: it reads them through four callbacks
// registered once (and, where a floor hands one over, a flat array of its
// cells' flags), and the cell tests of a request read cells through
// GridPath::current, which every caller sets around its searches
// (GridPathScope).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

class Floor;

// The flag word of a floor cell as the path finder sees it.
enum : uint16_t
{
    PATH_CELL_EXISTS = 0x001,
    PATH_CELL_OCCUPIED = 0x002,
    PATH_CELL_RESERVED = 0x004, // never set by a floor; blocks every test that reads it
    PATH_CELL_WALKABLE = 0x008,
    PATH_CELL_POOL_RIM = 0x010,
    PATH_CELL_IN_ROOM = 0x020,
    PATH_CELL_POOL_WATER = 0x080,
    PATH_CELL_PATH_STATE2 = 0x100,
};

// A cell pair; (-1, -1) is unset.
struct GridCell
{
    int16_t x = -1;
    int16_t y = -1;

    bool is_set() const { return x != -1 || y != -1; }
    friend bool operator==(GridCell a, GridCell b) = default;
};

// A region of the coarse layer: connected free cells of one 25 × 25 block.
struct GridPathRegion
{
    int16_t x; // the representative cell
    int16_t y;
    // Contacts with the neighbour region of layer l in direction d at
    // l + 5 × d: d 0 the same block, 1 the block below, 2 the block to the
    // right; kept on the region above or to the left, counted up to 127.
    int8_t links[15];
    uint8_t layer;
};

struct GridPathCell
{
    int16_t x;
    int16_t y;
    GridPathRegion* region; // null unless the coarse layer was built
    uint32_t spare;
};

// The search record of one cell, valid only under its stamp.
struct GridPathNode
{
    GridPathCell* cell;
    float g;
    float h;
    GridPathNode* parent;
    uint8_t closed;
    uint8_t open;
    int32_t stamp;
    int32_t depth;
    int32_t heap_index; // position in the open heap while open
};

// The moves of the grid's open heaps, over entries with a key f: up while
// the parent's key is greater, so equal keys never pass each other; down
// toward the smaller child, the left one on a tie, while its key is
// smaller. place (i, entry) stores an entry and notes where it went.
template <class Entry, class Place>
void gridpath_heap_up(const Entry* heap, int32_t i, const Entry e, Place&& place)
{
    while (i > 0) {
        const int32_t parent = (i - 1) / 2;
        if (!(heap[parent].f > e.f))
            break;
        place(i, heap[parent]);
        i = parent;
    }
    place(i, e);
}

// last, taken from the end, goes down from the top of the heap of size entries.
template <class Entry, class Place>
void gridpath_heap_down(const Entry* heap, int32_t size, const Entry last, Place&& place)
{
    int32_t i = 0;
    for (;;) {
        const int32_t left = 2 * i + 1;
        if (left >= size)
            break;
        int32_t child = left;
        if (left + 1 < size && heap[left + 1].f < heap[left].f)
            child = left + 1;
        if (last.f <= heap[child].f)
            break;
        place(i, heap[child]);
        i = child;
    }
    place(i, last);
}

// The open set of a search: a binary min-heap on g + h that keeps each
// node's position, so a better g moves the node up from where it is, and
// each entry's key beside it. Equal keys never pass each other going up;
// going down the left child wins a tie.
class GridPathHeap
{
public:
    void clear() { entries_.clear(); }
    void reserve(size_t n) { entries_.reserve(n); }
    bool empty() const { return entries_.empty(); }
    void push(GridPathNode* node);
    GridPathNode* pop();
    // The node's g + h fell.
    void update(GridPathNode* node) { up(node->heap_index); }

private:
    struct Entry
    {
        float f;
        GridPathNode* node;
    };
    void up(int32_t i);
    void place(int32_t i, const Entry& e)
    {
        entries_[static_cast<size_t>(i)] = e;
        e.node->heap_index = i;
    }

    std::vector<Entry> entries_;
};

struct GridPathRequest;
struct GridPathStepRule;

using GridPathCost = float (*)(const GridPathNode& from, const GridPathNode& to,
                               const GridPathRequest& request);
using GridPathTest = bool (*)(const GridPathNode& from, const GridPathNode& to,
                              const GridPathRequest& request);

struct GridPathRequest
{
    GridCell src;
    GridCell dst;
    int32_t width;
    uint32_t max_cost;
    int32_t radius;
    uint32_t node_limit; // 3000 and above mean 3000
    GridPathCost heuristic;
    GridPathCost step_cost;
    GridPathTest passable;
    GridPathTest passable_region;

    GridPathRequest() { reset(); }
    void reset();
};

#pragma pack(push, 1)
struct GridPathPoint
{
    int16_t x;
    int16_t y;
    uint8_t recalc;

    GridCell cell() const { return {x, y}; }
};
#pragma pack(pop)
static_assert(sizeof(GridPathPoint) == 5);

// Way points are stored from the goal end: points[0] is the last point of
// the walk, points[count - 1] the first step after the start.
struct GridPathResult
{
    static constexpr uint32_t max_points = 500;

    GridPathRequest request;
    GridPathPoint points[max_points];
    uint32_t count;
    uint8_t last_recalc;

    GridPathResult() { reset(); }
    void reset();
    void clear();
    // False when the result is full: a walk never holds more than 500 points.
    bool push_back(GridCell cell, uint8_t recalc)
    {
        if (count >= max_points)
            return false;
        points[count++] = {cell.x, cell.y, recalc};
        return true;
    }
    uint32_t size() const { return count; }
    GridPathPoint& point_from_end(uint32_t i) { return points[count - 1 - i]; }
    const GridPathPoint& point_from_end(uint32_t i) const { return points[count - 1 - i]; }
    bool is_valid() const { return count > 0 && request.width != 0; }
    bool ends_at_goal() const { return count > 0 && points[0].cell() == request.dst; }
    GridPathPoint pop_back();
    GridPathPoint last_point() const { return points[count - 1]; }
    bool has_last_recalc() const { return last_recalc != 0 && request.dst.is_set(); }

    void dump(std::ostream& out) const;
    // out = the other path's positions 0 .. a - 1, this path, then the other
    // path's positions b + 1 onward; the request is the other's with the
    // smaller width.
    void splice(GridPathResult& out, const GridPathResult& other, uint32_t a, uint32_t b) const;

    // Clears this result and fills it with the other's walk moved onto this
    // result's cells: its last point by the difference of the two dst
    // cells, the others by that of the two src cells, clamped to the value
    // grid (GridMap::current) when there is one.
    void offset_copy(const GridPathResult& other);

    // Straightens the walk in place with the request's passable test.
    void smooth(const GridPathRequest& request);
};

class GridPath
{
public:
    using WidthCallback = int32_t (*)(Floor* floor);
    using HeightCallback = int32_t (*)(Floor* floor);
    using SpareCallback = int32_t (*)(Floor* floor, int32_t, int32_t, int32_t, int32_t, int32_t);
    using FlagsCallback = uint16_t* (*)(uint16_t* out, Floor* floor, int32_t x, int32_t y);

    static constexpr int32_t tick_budget = 3000;
    static constexpr int32_t least_budget = 30;

    static void set_grid_callback_a(WidthCallback callback);
    static void set_grid_callback_b(HeightCallback callback);
    static void set_grid_callback_c(SpareCallback callback);
    static void set_grid_callback_d(FlagsCallback callback);

    // The grid that cell tests, line tests and the coarse layer read.
    static GridPath* current;

    GridPath() = default;
    virtual ~GridPath();
    GridPath(const GridPath&) = delete;
    GridPath& operator=(const GridPath&) = delete;

    void set_floor(Floor* floor) { floor_ = floor; }
    // A floor that keeps its cells' path flags as one array of
    // width_cells() × height_cells() words, row by row (the word of (x, y)
    // at y × width + x), may hand it over beside its callbacks; null takes
    // it back. Cells of the grid are then read from the array and callback d
    // serves only cells outside it. The array must hold exactly what
    // callback d answers, stay valid while handed over, and be handed over
    // again when it moves; a floor of another size rebuilds the grid first.
    void set_cell_flag_array(const uint16_t* flags) { flag_array_ = flags; }
    const uint16_t* cell_flag_array() const { return flag_array_; }
    void rebuild();

    int32_t width_cells() const;
    int32_t height_cells() const;
    uint16_t cell_flags(int32_t x, int32_t y) const
    {
        if (flag_array_ && x >= 0 && y >= 0 && x < width_ && y < height_)
            return flag_array_[static_cast<size_t>(y) * static_cast<size_t>(width_) + x];
        return callback_flags(x, y);
    }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool contains(GridCell cell) const;
    // The cell record of (x, y); null outside the grid.
    GridPathCell* cell_at(int32_t x, int32_t y);

    void clip_box(int32_t x, int32_t y, int32_t r, GridCell& lo, GridCell& hi) const;
    bool square_free(int32_t x, int32_t y, int32_t h) const;
    GridCell nearest_free_cell(GridCell cell, int32_t h, int32_t max_ring) const;
    // 2 × radius for the first radius (1, then 2) that meets a missing or
    // unwalkable cell in the 7 × 7 box around the cell, 5 when none does.
    int32_t clearance(int32_t x, int32_t y) const;

    // A request that names the built-in estimate, step cost and a built-in
    // passable test, run on GridPath::current, is searched over compact
    // cell records with those functions inlined; any other request calls
    // its functions with the node records. Both answer alike.
    void search(const GridPathRequest& request, GridPathResult& result);
    void find_path(const GridPathRequest& request, GridPathResult& result);
    void new_frame() { spent_ = 0; }
    int32_t expansions_spent() const { return spent_; }

    // The coarse layer: blocks of 25 × 25 cells, at most 5 regions each,
    // built from GridMap::current's blocking flags, and an A* over them
    // that answers one way point (a representative cell) a region.
    static constexpr int32_t block_size = 25;
    static constexpr int32_t block_layers = 5;
    void build_regions();
    void search_regions(const GridPathRequest& request, GridPathResult& result);
    // The region in a slot (block × 5 + layer), or none.
    GridPathRegion* region_in_slot(int32_t slot) const;
    int32_t blocks_across() const { return (width_ + block_size - 1) / block_size; }
    int32_t blocks_down() const { return (height_ + block_size - 1) / block_size; }
    // Contacts between the regions of two slots; 0 when they do not touch.
    int32_t region_contacts(int32_t slot_a, int32_t slot_b) const;

    // The node of a cell index, reset when it carries an older stamp. The
    // node records keep the state of searches through the request's
    // callbacks; those with built-in functions keep theirs apart.
    GridPathNode* get_node(int32_t index);

    // Visits the cell records under a straight line between two cells, in
    // world units (64 a cell, a cell's centre at 64 × cell + 32), from one
    // cell-border crossing to the next.
    template <class Visit> void line_walk_world(GridCell from, GridCell to, Visit&& visit);

    // The compact search record of one cell and an open-heap entry over
    // cell numbers, for the searches with built-in functions.
    struct SearchCell
    {
        uint32_t stamp;
        float g;
        float h;
        int32_t parent; // cell number, -1 none
        int16_t x;
        int16_t y;
        uint32_t state; // 1 open, 2 closed
    };
    struct CellEntry
    {
        float f;
        int32_t cell;
    };

private:
    // The node of an index known to be inside the grid.
    GridPathNode* node_at(int32_t index)
    {
        GridPathNode* n = &nodes_[index];
        if (n->stamp != stamp_)
            *n = {n->cell, 0.0f, 0.0f, nullptr, 0, 0, stamp_, 0, -1};
        return n;
    }
    uint16_t callback_flags(int32_t x, int32_t y) const;
    void free_regions();
    int32_t slot_of(int32_t x, int32_t y, const GridPathRegion& region) const;
    int8_t* link_entry(int32_t slot_a, int32_t slot_b) const;
    GridPathNode* region_node(int32_t slot);
    // The search loop over either kind of search state.
    template <class Space>
    void run_search(Space space, const GridPathRequest& request, GridPathResult& result);
    template <class Flags>
    void run_cell_search(Flags flags, const GridPathStepRule& rule, const GridPathRequest& request,
                         GridPathResult& result);
    // Pushes the walk that ends at `end`, its far end first, cut to the
    // 500 points nearest the start; true when it had to be cut.
    template <class Walk>
    bool push_walk(Walk walk, GridPathResult& result, typename Walk::Node end, GridCell src,
                   bool extra_goal, GridCell goal);

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<GridPathCell> cells_;
    std::vector<GridPathNode> nodes_;
    int32_t stamp_ = 0;
    GridPathHeap heap_;
    int32_t closed_count_ = 0;
    std::vector<GridPathRegion*> regions_;
    std::vector<GridPathNode> region_nodes_; // cell: the representative cell's record
    int32_t region_stamp_ = 0;
    GridPathHeap region_heap_;
    int32_t region_closed_ = 0;
    int32_t spent_ = 0;
    Floor* floor_ = nullptr;
    const uint16_t* flag_array_ = nullptr;
    std::vector<SearchCell> search_cells_;
    std::vector<int32_t> heap_pos_;    // a cell's place in cell_heap_ while open
    std::vector<CellEntry> cell_heap_; // one entry a cell: the most the heap holds
};

// The square of half-size r around (x, y), clipped to a grid of w × h cells.
inline void clip_box_to(int32_t w, int32_t h, int32_t x, int32_t y, int32_t r, GridCell& lo,
                        GridCell& hi)
{
    lo.x = static_cast<int16_t>(x - r < 0 ? 0 : x - r);
    lo.y = static_cast<int16_t>(y - r < 0 ? 0 : y - r);
    hi.x = static_cast<int16_t>(x + r > w - 1 ? w - 1 : x + r);
    hi.y = static_cast<int16_t>(y + r > h - 1 ? h - 1 : y + r);
}

// The ring order of a nearest-free-cell search, shared by both grids: the
// first cell around `at` (rings 0 to max_ring) for which free_at holds.
template <class FreeAt> GridCell nearest_in_rings(GridCell at, int32_t max_ring, FreeAt&& free_at)
{
    const int32_t x = at.x;
    const int32_t y = at.y;
    auto found = [&](int32_t cx, int32_t cy, GridCell& out) {
        if (!free_at(cx, cy))
            return false;
        out = {static_cast<int16_t>(cx), static_cast<int16_t>(cy)};
        return true;
    };
    GridCell out{};
    for (int32_t i = 0; i <= max_ring; ++i) {
        for (int32_t j = 0; j <= i; ++j)
            if (found(x + j, y - i, out) || found(x - j, y - i, out))
                return out;
        for (int32_t k = y - i + 1; k <= y + i - 1; ++k)
            if (found(x + i, k, out) || found(x - i, k, out))
                return out;
        for (int32_t j = 0; j <= i; ++j)
            if (found(x + j, y + i, out) || found(x - j, y + i, out))
                return out;
    }
    return {};
}

// Sets GridPath::current for a scope and puts the previous one back.
class GridPathScope
{
public:
    explicit GridPathScope(GridPath* grid) : saved_(GridPath::current) { GridPath::current = grid; }
    ~GridPathScope() { GridPath::current = saved_; }
    GridPathScope(const GridPathScope&) = delete;
    GridPathScope& operator=(const GridPathScope&) = delete;

private:
    GridPath* saved_;
};

template <class Visit> void GridPath::line_walk_world(GridCell from, GridCell to, Visit&& visit)
{
    constexpr int32_t cell_size = 64;
    const double x0 = from.x * cell_size + cell_size / 2;
    const double y0 = from.y * cell_size + cell_size / 2;
    const double dx = (to.x - from.x) * cell_size;
    const double dy = (to.y - from.y) * cell_size;
    int32_t cx = from.x;
    int32_t cy = from.y;
    const int32_t step_x = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    const int32_t step_y = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    if (GridPathCell* c = cell_at(cx, cy))
        visit(*c);
    while (cx != to.x || cy != to.y) {
        // The next border along each axis, as a fraction of the line.
        const double tx = step_x ? ((cx + (step_x > 0 ? 1 : 0)) * cell_size - x0) / dx : 2.0;
        const double ty = step_y ? ((cy + (step_y > 0 ? 1 : 0)) * cell_size - y0) / dy : 2.0;
        if (tx <= ty)
            cx += step_x;
        if (ty <= tx)
            cy += step_y;
        if (GridPathCell* c = cell_at(cx, cy))
            visit(*c);
    }
}
