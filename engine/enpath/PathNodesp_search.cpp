#include "enpath/PathNodeList.h"
#include "enpath/PathNodesp.h"

#include "enpath/MeshGeometry.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// The ground distance rounded down, which every search step takes once or
// twice: kept here to be inlined. The square root of a whole number below
// 2^31 in double precision is never below its integer root and never
// reaches the next one, so the truncation gives the integer root.
inline int32_t ground_steps(const D3DVECTOR& a, const D3DVECTOR& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const double sum = static_cast<double>(dx * dx + dy * dy);
    if (!(sum >= 0.0))
        return 0;
    if (sum <= INT32_MAX)
        return static_cast<int32_t>(std::sqrt(static_cast<double>(static_cast<int32_t>(sum))));
    // Past the 32-bit range the square root is taken wide.
    const double root = std::floor(std::sqrt(std::trunc(sum)));
    return root >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(root);
}

int32_t key_compare(const PathNode& a, const PathNode& b)
{
    return compare_search_keys(a.search.f, a.search.highest_level, b.search.f,
                               b.search.highest_level);
}

// The open list as the sorted chain through search.next, in ascending key
// order; a node goes in front of the first entry it is not worse than.
struct OpenList
{
    PathNode* head = nullptr;

    void insert(PathNode* u)
    {
        PathNode** at = &head;
        while (*at && !u->not_worse_than(**at))
            at = &(*at)->search.next;
        u->search.next = *at;
        *at = u;
    }
    void remove(PathNode* u)
    {
        for (PathNode** at = &head; *at; at = &(*at)->search.next)
            if (*at == u) {
                *at = u->search.next;
                u->search.next = nullptr;
                return;
            }
    }
    PathNode* take()
    {
        PathNode* t = head;
        head = t->search.next;
        t->search.next = nullptr;
        return t;
    }
};

// The open list kept as a binary heap that gives up the nodes in the order
// the sorted chain would: by key, and of equal keys the one inserted last
// first (a later insertion number). That holds while the keys of open nodes
// change only through insert and reinsert. When a cost propagation changes
// them in place, the chain's entries keep their places under the new keys;
// from then on the search goes on with the chain itself, built from the
// heap in its order.
class OpenSet
{
public:
    using Entry = PathNodesp::OpenEntry;

    OpenSet(std::vector<Entry>& heap, std::vector<int32_t>& slots, int32_t node_count)
        : heap_(heap), slots_(slots)
    {
        heap_.clear();
        if (slots_.size() < static_cast<size_t>(node_count) + 1)
            slots_.resize(static_cast<size_t>(node_count) + 1);
    }

    bool empty() const { return chained_ ? chain_.head == nullptr : heap_.empty(); }
    void insert(PathNode* u)
    {
        if (chained_) {
            chain_.insert(u);
            return;
        }
        heap_.push_back(entry_of(u));
        up(static_cast<int32_t>(heap_.size()) - 1);
    }
    // An open node's key got better.
    void reinsert(PathNode* u)
    {
        if (chained_) {
            chain_.remove(u);
            chain_.insert(u);
            return;
        }
        const int32_t i = slots_[static_cast<size_t>(u->number)];
        heap_[static_cast<size_t>(i)] = entry_of(u);
        up(i);
    }
    PathNode* take()
    {
        if (chained_)
            return chain_.take();
        PathNode* top = heap_.front().node;
        const Entry last = heap_.back();
        heap_.pop_back();
        if (!heap_.empty()) {
            down(last);
            // Most often the next one taken, with the arrays its expansion
            // walks first.
            const PathNode* node = heap_.front().node;
            const char* next = reinterpret_cast<const char*>(node);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + sizeof(PathNode) - 1);
            __builtin_prefetch(node->neighbours);
            __builtin_prefetch(node->links);
        }
        return top;
    }
    // Open nodes' keys changed where they stand.
    void keys_changed_in_place()
    {
        if (chained_)
            return;
        chain_.head = chain_of_heap();
        chained_ = true;
    }
    // The open nodes from the chain's head on.
    PathNode* chain()
    {
        if (!chained_) {
            chain_.head = chain_of_heap();
            chained_ = true;
        }
        return chain_.head;
    }

private:
    // The order of compare_search_keys: the signed fields offset to
    // unsigned ones, the level above f.
    static uint64_t key_of(int32_t f, int16_t highest)
    {
        const uint64_t level = static_cast<uint16_t>(highest) ^ 0x8000u;
        const uint64_t cost = static_cast<uint32_t>(f) ^ 0x80000000u;
        return level << 32 | cost;
    }
    Entry entry_of(PathNode* u)
    {
        return {key_of(u->search.f, u->search.highest_level), order_++, u->number, u};
    }
    // By key, then the later insertion first; without branches, as the
    // heap's comparisons are too mixed for the branch predictor.
    static bool before(const Entry& a, const Entry& b)
    {
        return (a.key < b.key) | ((a.key == b.key) & (a.order > b.order));
    }
    void place(int32_t i, const Entry& e)
    {
        heap_[static_cast<size_t>(i)] = e;
        slots_[static_cast<size_t>(e.number)] = i;
    }
    void up(int32_t i)
    {
        const Entry e = heap_[static_cast<size_t>(i)];
        while (i > 0) {
            const int32_t parent = (i - 1) / 2;
            if (!before(e, heap_[static_cast<size_t>(parent)]))
                break;
            place(i, heap_[static_cast<size_t>(parent)]);
            i = parent;
        }
        place(i, e);
    }
    void down(const Entry& e)
    {
        const int32_t size = static_cast<int32_t>(heap_.size());
        int32_t i = 0;
        for (;;) {
            int32_t child = 2 * i + 1;
            if (child >= size)
                break;
            if (child + 1 < size &&
                before(heap_[static_cast<size_t>(child + 1)], heap_[static_cast<size_t>(child)]))
                ++child;
            if (!before(heap_[static_cast<size_t>(child)], e))
                break;
            place(i, heap_[static_cast<size_t>(child)]);
            i = child;
        }
        place(i, e);
    }
    PathNode* chain_of_heap()
    {
        std::sort(heap_.begin(), heap_.end(), before);
        PathNode* head = nullptr;
        for (size_t i = heap_.size(); i-- > 0;) {
            heap_[i].node->search.next = head;
            head = heap_[i].node;
        }
        heap_.clear();
        return head;
    }

    std::vector<Entry>& heap_;
    std::vector<int32_t>& slots_;
    OpenList chain_;
    uint32_t order_ = 0;
    bool chained_ = false;
};

// Fills the list with the chain that ends at `end`.
void fill_path(PathNodeList& list, PathNode* start, PathNode* end)
{
    list.set_ends(start, end);
    for (PathNode* n = end->search.parent; n && n->search.parent; n = n->search.parent)
        list.append(n);
}

// The subtree's costs from the node's, walked without recursion; true when
// the key of an open node among them changed.
template <bool flee> bool propagate(PathNode* root)
{
    bool open_moved = false;
    PathNode* v = root;
    int16_t next_child = 0;
    for (;;) {
        if (next_child < v->search.child_count) {
            PathNode* c = v->search.children[next_child];
            const int32_t f = c->search.f;
            const int16_t highest = c->search.highest_level;
            c->search.g = v->search.g + ground_steps(c->position, v->position);
            c->search.f = flee ? c->search.g - c->search.h : c->search.g + c->search.h;
            c->search.highest_level = std::max(c->search.level, v->search.highest_level);
            if (!c->search.closed && (c->search.f != f || c->search.highest_level != highest))
                open_moved = true;
            v = c;
            next_child = 0;
            continue;
        }
        if (v == root)
            return open_moved;
        PathNode* p = v->search.parent;
        int16_t k = 0;
        while (k < p->search.child_count && p->search.children[k] != v)
            ++k;
        v = p;
        next_child = static_cast<int16_t>(k + 1);
    }
}

// The node of the closed chain, then the open one, with the least value; a
// later node wins only with a strictly smaller one.
template <class Value> PathNode* least_of(PathNode* closed, PathNode* open, Value&& value)
{
    PathNode* best = nullptr;
    int64_t best_value = 0;
    for (PathNode* chain : {closed, open})
        for (PathNode* n = chain; n; n = n->search.next) {
            const int64_t v = value(n);
            if (!best || v < best_value) {
                best = n;
                best_value = v;
            }
        }
    return best;
}

// Reaches the neighbours of t: a node met again is improved when its key
// gets better, a new one enters with h_of's estimate. The flee search
// orders by g - h, the others by g + h.
template <bool flee, class Estimate>
void expand(const PathNodesp& graph, PathNode* t, int32_t id, float r, OpenSet& open,
            Estimate&& h_of)
{
    auto f_of = [](int32_t g, int32_t h) { return flee ? g - h : g + h; };
    // The neighbours' records are scattered: ask for all of them at once,
    // and for the children array that the new ones join.
    __builtin_prefetch(t->search.children);
    for (int16_t i = 0; i < t->link_count; ++i) {
        const char* v = reinterpret_cast<const char*>(t->neighbours[i]);
        __builtin_prefetch(v);
        __builtin_prefetch(v + 64);
        __builtin_prefetch(v + sizeof(PathNode) - 1);
        __builtin_prefetch(t->links[i]);
    }
    for (int16_t i = 0; i < t->link_count; ++i) {
        PathNode* v = t->neighbours[i];
        const PathLink* l = t->links[i];
        if (v == t->search.parent || v->radius < r || l->width < r || !graph.node_set_enabled(*v))
            continue;
        const int32_t step = ground_steps(v->position, t->position);
        if (v->search.search_id == id) {
            const int32_t g = t->search.g + step;
            const int32_t f = f_of(g, v->search.h);
            const int16_t highest = std::max(v->search.level, t->search.highest_level);
            if (compare_search_keys(f, highest, v->search.f, v->search.highest_level) < 0) {
                v->set_parent(t);
                v->search.g = g;
                v->search.f = f;
                v->search.highest_level = highest;
                if (!v->search.closed)
                    open.reinsert(v);
                if (v->search.child_count > 0 && propagate<flee>(v))
                    open.keys_changed_in_place();
            }
        } else {
            v->begin_search(id, t);
            v->search.g = t->search.g + step;
            v->search.h = h_of(v);
            v->search.f = f_of(v->search.g, v->search.h);
            v->search.highest_level = std::max(v->search.level, t->search.highest_level);
            open.insert(v);
        }
    }
}

} // namespace

int32_t ground_distance_int(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return ground_steps(a, b);
}

int32_t compare_search_keys(int32_t f_a, int16_t highest_a, int32_t f_b, int16_t highest_b)
{
    if (highest_a != highest_b)
        return highest_a - highest_b;
    const int64_t d = static_cast<int64_t>(f_a) - f_b;
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

bool PathNode::not_worse_than(const PathNode& other) const
{
    return key_compare(*this, other) <= 0;
}

void PathNode::begin_search(int32_t id, PathNode* parent)
{
    search.search_id = id;
    search.parent = nullptr;
    search.next = nullptr;
    search.position[0] = position.x;
    search.position[1] = position.y;
    search.position[2] = position.z;
    if (search.child_capacity < link_count) {
        search.children = mem_resize(search.children, link_count);
        search.child_capacity = link_count;
    }
    search.child_count = 0;
    search.closed = 0;
    set_parent(parent);
}

void PathNode::set_parent(PathNode* p)
{
    if (p == search.parent)
        return;
    if (PathNode* old = search.parent) {
        for (int16_t i = old->search.child_count; i-- > 0;)
            if (old->search.children[i] == this) {
                std::copy(old->search.children + i + 1,
                          old->search.children + old->search.child_count, old->search.children + i);
                --old->search.child_count;
                break;
            }
    }
    search.parent = p;
    if (p) {
        if (p->search.child_count >= p->search.child_capacity) {
            p->search.child_capacity = static_cast<int16_t>(
                std::max<int32_t>(p->search.child_capacity + 4, p->link_count));
            p->search.children = mem_resize(p->search.children, p->search.child_capacity);
        }
        p->search.children[p->search.child_count++] = this;
    }
}

void PathNode::propagate_costs()
{
    propagate<false>(this);
}

void PathNode::propagate_flee_costs()
{
    propagate<true>(this);
}

int32_t PathNodesp::next_search_id()
{
    if (search_counter == 0) {
        for (int32_t i = 1; i <= node_count(); ++i)
            get_node(i)->search.search_id = 0;
        search_counter = 1;
    }
    return search_counter++;
}

int PathNodesp::search(PathNode* start, PathNode* goal, int32_t id, PathNodeList& list, float r,
                       int32_t budget)
{
    start->begin_search(id, nullptr);
    start->search.g = 0;
    start->search.h = ground_steps(start->position, goal->position);
    start->search.f = start->search.h;
    start->search.highest_level = std::max<int16_t>(start->search.level, 0);
    OpenSet open(open_heap_, open_slots_, node_count());
    open.insert(start);
    PathNode* closed = nullptr;

    while (!open.empty() && budget > 0) {
        --budget;
        PathNode* t = open.take();
        if (t == goal) {
            fill_path(list, start, goal);
            return 1;
        }
        expand<false>(*this, t, id, r, open,
                      [&](const PathNode* v) { return ground_steps(goal->position, v->position); });
        t->search.closed = 1;
        t->search.next = closed;
        closed = t;
    }

    // Not reached: head for the node nearest the goal, by h + g / 16.
    PathNode* best = least_of(closed, open.chain(), [](const PathNode* n) {
        return static_cast<int64_t>(n->search.h) + n->search.g / 16;
    });
    if (best && best->search.parent)
        fill_path(list, start, best);
    else
        list.clear_stored();
    return 0;
}

int PathNodesp::find_node_path(const D3DVECTOR& from, const D3DVECTOR& to, PathNodeList& list,
                               float r, int32_t budget, PathNode** goal_out)
{
    if (!nodes)
        return 0;
    PathLink* goal_link = nullptr;
    const int32_t s = nearest_node_for_walker(from, r, nullptr);
    const int32_t g = nearest_node_for_walker(to, r, &goal_link);
    if (s == 0 || g == 0) {
        if (goal_out)
            *goal_out = nullptr;
        return 0;
    }
    PathNode* start = get_node(s);
    PathNode* goal = get_node(g);
    auto inside = [](const D3DVECTOR& p, const PathNode* n) {
        const float dx = p.x - n->position.x, dy = p.y - n->position.y, dz = p.z - n->position.z;
        return dx * dx + dy * dy + dz * dz < n->radius * n->radius;
    };
    auto done = [&](PathNode* a, PathNode* b) {
        list.set_ends(a, b);
        if (goal_out)
            *goal_out = b;
        return 1;
    };
    if (start == goal)
        return done(start, goal);
    if (inside(from, goal))
        return done(goal, goal);
    if (inside(to, start))
        return done(start, start);

    const int found = search(start, goal, next_search_id(), list, r, budget);
    if (!found) {
        if (goal_out)
            *goal_out = list.count() > 0 ? list.node_at(list.count()) : nullptr;
        return 0;
    }
    const int32_t n = list.count();
    PathNode* last = list.node_at(n);
    PathNode* prev = list.node_at(n - 1);
    // On a link that keeps to its line, the path stops before the goal.
    if (goal_link && goal_link->a->type != 0 && goal_link->a->type == goal_link->b->type &&
        last == goal && (goal_link->a == prev || goal_link->b == last))
        list.remove_at(n);
    if (goal_out)
        *goal_out = list.node_at(list.count());
    return 1;
}

int PathNodesp::find_flee_point(const D3DVECTOR& position, const D3DVECTOR& threat, D3DVECTOR& out,
                                float distance, float r, int32_t budget)
{
    const int32_t s = nearest_node_for_walker(position, r, nullptr);
    if (s == 0)
        return 0;
    const int32_t id = next_search_id();
    PathNode* start = get_node(s);
    start->begin_search(id, nullptr);

    const D3DVECTOR away{position.x - threat.x, position.y - threat.y, position.z - threat.z};
    const float len = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
    const float wanted = distance + len;
    auto weight = [&](const PathNode* x) {
        const D3DVECTOR d{x->position.x - position.x, x->position.y - position.y,
                          x->position.z - position.z};
        const float dl = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A node at the position itself, or no threat direction: weight 1.
        if (len == 0.0f || dl == 0.0f)
            return 1.0f;
        return ((d.x * away.x + d.y * away.y + d.z * away.z) / dl / len - 1.0f) * 1.5f + 1.0f;
    };
    auto flee_h = [&](const PathNode* x) {
        return clamp_to_int(static_cast<double>(ground_steps(threat, x->position)) * weight(x));
    };
    start->search.g = 0;
    start->search.h = flee_h(start);
    start->search.f = -start->search.h;
    start->search.highest_level = std::max<int16_t>(start->search.level, 0);
    OpenSet open(open_heap_, open_slots_, node_count());
    open.insert(start);
    PathNode* closed = nullptr;

    while (!open.empty() && budget > 0) {
        --budget;
        PathNode* t = open.take();
        const float along = (t->position.x - position.x) * away.x +
                            (t->position.y - position.y) * away.y +
                            (t->position.z - position.z) * away.z;
        if (static_cast<float>(ground_steps(threat, t->position)) >= wanted && along > 0) {
            out = t->position;
            return 2;
        }
        expand<true>(*this, t, id, r, open, flee_h);
        t->search.closed = 1;
        t->search.next = closed;
        closed = t;
    }

    PathNode* best = least_of(closed, open.chain(), [&](const PathNode* n) {
        return n->search.g / 16 - static_cast<int64_t>(ground_steps(threat, n->position));
    });
    out = best ? best->position : start->position;
    return 1;
}
