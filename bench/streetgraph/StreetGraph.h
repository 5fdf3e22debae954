// A seeded street graph for the road-graph benchmarks: a jittered square
// grid of crossings, some blocks missing a side and a few diagonal short
// cuts, as a PathNodesp and as a plain adjacency list; and a textbook A* over
// the adjacency with the road search's step costs and estimate.
#pragma once

#include "enpath/PathNodesp.h"

#include <cstdint>
#include <queue>
#include <random>
#include <vector>

namespace streetgraph {

struct Arc
{
    // 0-based index of the crossing at the far end; its node number in PathNodesp is one higher.
    int32_t to;
    int32_t cost;
};

// The same streets in two forms. Entry i of arcs and of component belongs to node i + 1 of nodes,
// and a search result is comparable between the forms only while they stay in step.
struct Graph
{
    PathNodesp nodes;
    std::vector<std::vector<Arc>> arcs;
    std::vector<int32_t> component;
};

// side × side crossings 100 apart, moved up to 30 each way; each grid side
// is kept with 90 %, a diagonal added with 5 %.
inline void make(Graph& g, int32_t side, uint32_t seed)
{
    // The seed fixes the graph for a given standard library; the engine is fully specified, but
    // the distributions may differ between libraries.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> jitter(-30.0f, 30.0f);
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    g.nodes.init_lists();
    const int32_t n = side * side;
    g.arcs.assign(static_cast<size_t>(n), {});
    for (int32_t i = 0; i < n; ++i) {
        // The rest of the header reaches crossing i as node i + 1, so nodes must be added in index
        // order to freshly initialised lists.
        PathNode* node = g.nodes.get_node(g.nodes.add_node());
        node->position = {static_cast<float>(100 * (i % side)) + jitter(rng),
                          static_cast<float>(100 * (i / side)) + jitter(rng), 0.0f};
        node->radius = 5;
        node->box_from_radius();
    }
    // Adds one street to both forms. The cost is measured once and stored in both directions, so
    // the adjacency list is symmetric.
    auto join = [&](int32_t a, int32_t b) {
        PathNode* na = g.nodes.get_node(a + 1);
        PathNode* nb = g.nodes.get_node(b + 1);
        g.nodes.add_link(na, nb);
        const int32_t cost = ground_distance_int(na->position, nb->position);
        g.arcs[static_cast<size_t>(a)].push_back({b, cost});
        g.arcs[static_cast<size_t>(b)].push_back({a, cost});
    };
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const int32_t i = x + side * y;
            // The border test comes first, so no random number is drawn for a missing neighbour.
            // Reordering these conditions changes the graph that a seed gives.
            if (x + 1 < side && chance(rng) < 0.9f)
                join(i, i + 1);
            if (y + 1 < side && chance(rng) < 0.9f)
                join(i, i + side);
            if (x + 1 < side && y + 1 < side && chance(rng) < 0.05f)
                join(i, i + side + 1);
        }
    g.component.assign(static_cast<size_t>(n), -1);
    int32_t label = 0;
    // Labels connected parts breadth first. A crossing gets its label when queued, not when taken
    // out, so it enters the queue once.
    for (int32_t s = 0; s < n; ++s) {
        if (g.component[static_cast<size_t>(s)] >= 0)
            continue;
        std::queue<int32_t> q;
        q.push(s);
        g.component[static_cast<size_t>(s)] = label;
        while (!q.empty()) {
            const int32_t v = q.front();
            q.pop();
            for (const Arc& a : g.arcs[static_cast<size_t>(v)])
                if (g.component[static_cast<size_t>(a.to)] < 0) {
                    g.component[static_cast<size_t>(a.to)] = label;
                    q.push(a.to);
                }
        }
        ++label;
    }
}

// Start and goal indexes (0-based) in one connected part.
inline std::vector<std::pair<int32_t, int32_t>> pairs(const Graph& g, size_t count, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> pick(0, static_cast<int32_t>(g.arcs.size()) - 1);
    std::vector<std::pair<int32_t, int32_t>> out;
    // Draws until enough pairs pass, so some part must hold at least two crossings, or the loop
    // does not end. A pair may occur twice.
    while (out.size() < count) {
        const int32_t a = pick(rng), b = pick(rng);
        if (a != b && g.component[static_cast<size_t>(a)] == g.component[static_cast<size_t>(b)])
            out.emplace_back(a, b);
    }
    return out;
}

// Binary heap with indexed decrease-key; step costs and the estimate are the
// road search's integer ground distances; no budget.
class TextbookAStar
{
public:
    struct Answer
    {
        int64_t cost = -1; // -1 when unreachable
        // Vertices taken from the heap and expanded; the goal itself is not counted.
        int64_t expansions = 0;
    };

    // Keeps a reference, so the graph must outlive this object and must not gain crossings
    // afterwards: the arrays are sized here.
    explicit TextbookAStar(const Graph& g)
        : g_(g), cost_(g.arcs.size()), key_(g.arcs.size()), where_(g.arcs.size(), -1),
          stamp_(g.arcs.size(), 0)
    {}

    Answer search(int32_t start, int32_t goal)
    {
        // A new search number makes the per-vertex entries of earlier searches stale at once,
        // without clearing the arrays.
        ++search_;
        heap_.clear();
        const D3DVECTOR target = position(goal);
        touch(start);
        cost_[static_cast<size_t>(start)] = 0;
        key_[static_cast<size_t>(start)] = ground_distance_int(position(start), target);
        push(start);
        Answer answer;
        while (!heap_.empty()) {
            const int32_t v = pop();
            // Tested on removal rather than on insertion, as a cheaper way to the goal may still
            // turn up while it waits in the heap.
            if (v == goal) {
                answer.cost = cost_[static_cast<size_t>(v)];
                return answer;
            }
            ++answer.expansions;
            for (const Arc& a : g_.arcs[static_cast<size_t>(v)]) {
                const size_t w = static_cast<size_t>(a.to);
                const int64_t c = cost_[static_cast<size_t>(v)] + a.cost;
                const bool seen = touch(a.to);
                // For an unseen vertex cost_ still holds a value from an earlier search, so it
                // must not be compared. Closed vertices are not reopened.
                if (seen && (where_[w] == -2 || c >= cost_[w]))
                    continue;
                cost_[w] = c;
                key_[w] = c + ground_distance_int(position(a.to), target);
                // The estimate is unchanged and the cost fell, so the key can only have dropped
                // and moving up is enough.
                if (where_[w] >= 0)
                    up(where_[w]);
                else
                    push(a.to);
            }
        }
        return answer;
    }

private:
    D3DVECTOR position(int32_t v) const { return g_.nodes.get_node(v + 1)->position; }
    // Returns whether this search has already met the vertex; on first contact it marks it as not
    // in the heap. Call it before reading the vertex's other entries.
    bool touch(int32_t v)
    {
        const size_t i = static_cast<size_t>(v);
        if (stamp_[i] == search_)
            return true;
        stamp_[i] = search_;
        where_[i] = -1;
        return false;
    }
    void push(int32_t v)
    {
        heap_.push_back(v);
        up(static_cast<int32_t>(heap_.size()) - 1);
    }
    // Every final heap position is written here, which keeps where_ the inverse of heap_.
    void place(int32_t i, int32_t v)
    {
        heap_[static_cast<size_t>(i)] = v;
        where_[static_cast<size_t>(v)] = i;
    }
    int64_t key_at(int32_t i) const
    {
        return key_[static_cast<size_t>(heap_[static_cast<size_t>(i)])];
    }
    // Moves larger parents down into the gap and writes v once at the end. From position 5 the
    // path is 2, then 0.
    void up(int32_t i)
    {
        const int32_t v = heap_[static_cast<size_t>(i)];
        const int64_t k = key_[static_cast<size_t>(v)];
        while (i > 0) {
            const int32_t parent = (i - 1) / 2;
            if (key_at(parent) <= k)
                break;
            place(i, heap_[static_cast<size_t>(parent)]);
            i = parent;
        }
        place(i, v);
    }
    // Needs a non-empty heap. The last element is sunk from the root along the smaller child until
    // no child has a smaller key.
    int32_t pop()
    {
        const int32_t top = heap_.front();
        const int32_t last = heap_.back();
        heap_.pop_back();
        where_[static_cast<size_t>(top)] = -2; // closed
        if (heap_.empty())
            return top;
        const int64_t k = key_[static_cast<size_t>(last)];
        const int32_t size = static_cast<int32_t>(heap_.size());
        int32_t i = 0;
        for (;;) {
            int32_t child = 2 * i + 1;
            if (child >= size)
                break;
            // The bound is checked first, because the final parent may have a single child.
            if (child + 1 < size && key_at(child + 1) < key_at(child))
                ++child;
            if (k <= key_at(child))
                break;
            place(i, heap_[static_cast<size_t>(child)]);
            i = child;
        }
        place(i, last);
        return top;
    }

    const Graph& g_;
    // Valid for a vertex only when its stamp_ equals search_.
    std::vector<int64_t> cost_, key_;
    // Position in heap_, or -1 when met but not queued, or -2 when closed.
    std::vector<int32_t> where_;
    std::vector<uint32_t> stamp_;
    std::vector<int32_t> heap_;
    uint32_t search_ = 0;
};

} // namespace streetgraph
