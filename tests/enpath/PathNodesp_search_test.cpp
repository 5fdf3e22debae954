/*
 * Checks the path and flee searches over node graphs, first on small layouts with answers worked
 * out by hand, then against a plain second implementation. Search state (costs, parent, children,
 * chain link) lives in the nodes themselves, so a graph carries one search at a time and a new
 * search id marks what earlier ones left as stale. The last test builds two equal graphs from one
 * seed, runs the searches of PathNodesp on one and those of chain_search on the other, and
 * compares answers, paths and node state after every search. Node order matters throughout: equal
 * costs must be settled the same way on both sides.
 */
#include "enpath/PathNodeList.h"
#include "enpath/PathNodesp.h"

#include "enpath/MeshGeometry.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class NodeSearchTest : public ::testing::Test
{
protected:
    NodeSearchTest() { graph.init_lists(); }

    // The default radius 2 and link width 2 let the default walker radius of 1 through; tests that
    // want a barrier pass smaller sizes or a larger walker.
    PathNode* node(float x, float y, float radius = 2)
    {
        PathNode* n = graph.get_node(graph.add_node());
        n->position = {x, y, 0};
        n->radius = radius;
        n->box_from_radius();
        return n;
    }
    PathLink* link(PathNode* a, PathNode* b, float width = 2)
    {
        PathLink* l = graph.get_link(graph.add_link(a, b));
        l->width = width;
        return l;
    }
    std::vector<PathNode*> path() const
    {
        std::vector<PathNode*> out;
        // The bound is inclusive because index 0 is the start and index count() the goal; s, a, b,
        // g has a count of 3. A cleared list has count 0 and gives the start alone.
        for (int32_t i = 0; i <= list.count(); ++i)
            out.push_back(list.node_at(i));
        return out;
    }
    int run(PathNode* s, PathNode* g, float r = 1, int32_t budget = 100)
    {
        // Each run takes a new search id, so nodes marked by an earlier run on the same graph
        // count as not yet reached.
        return graph.search(s, g, graph.next_search_id(), list, r, budget);
    }

    PathNodesp graph;
    PathNodeList list;
};

TEST_F(NodeSearchTest, PathsRunFromTheStepAfterTheStartToTheGoal)
{
    PathNode* s = node(0, 0);
    PathNode* a = node(10, 0);
    PathNode* b = node(20, 0);
    PathNode* g = node(30, 0);
    link(s, g);
    EXPECT_EQ(run(s, g), 1);
    EXPECT_EQ(path(), (std::vector<PathNode*>{s, g}));

    // Emptying the graph drops its nodes, so every pointer is fetched again before it is used.
    graph.empty();
    s = node(0, 0);
    a = node(10, 0);
    b = node(20, 0);
    g = node(30, 0);
    link(s, a);
    link(a, b);
    link(b, g);
    EXPECT_EQ(run(s, g), 1);
    EXPECT_EQ(path(), (std::vector<PathNode*>{s, a, b, g}));
    EXPECT_EQ(list.node_at(4), nullptr);
    EXPECT_EQ(list.node_at(-1), nullptr);
}

TEST_F(NodeSearchTest, AnUnfinishedSearchHeadsForTheNodeNearestTheGoal)
{
    PathNode* s = node(0, 0);
    PathNode* a = node(10, 0);
    PathNode* g = node(30, 0);
    link(s, a);
    link(a, g);
    EXPECT_EQ(run(s, g, 1, 1), 0);
    // Start and neighbour are ranked by h + g / 16: the start has 30, a has 20 + 10 / 16 = 20 in
    // integers, so a is the end of the path.
    EXPECT_EQ(path(), (std::vector<PathNode*>{s, a}));

    // Its only neighbour lies away from the goal: nothing beats the start.
    graph.empty();
    s = node(0, 0);
    a = node(-10, 0);
    g = node(30, 0);
    link(s, a);
    link(a, g);
    // Gives the list a known start beforehand, so that the check below can tell an untouched start
    // from one set to s.
    list.set_ends(a, g);
    EXPECT_EQ(run(s, g, 1, 1), 0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.node_at(0), a); // the start is left as it was
}

TEST_F(NodeSearchTest, OfEqualRoutesTheLaterInsertedGoesFirst)
{
    PathNode* s = node(0, 0);
    PathNode* a = node(10, 5);
    PathNode* b = node(10, -5);
    PathNode* g = node(20, 0);
    link(s, a);
    link(s, b);
    link(a, g);
    link(b, g);
    EXPECT_EQ(run(s, g), 1);
    // Both ways have rounded steps of 11, so a and b tie at f = 22. b was linked and inserted
    // later, stands ahead of a, and is the first to reach the goal.
    EXPECT_EQ(list.node_at(1), b);
}

TEST_F(NodeSearchTest, NarrowNodesAndLinksAreNeverEntered)
{
    PathNode* s = node(0, 0);
    PathNode* g = node(30, 0);
    link(s, g, 1);
    // The nodes have radius 2 and pass, since equal to the walker is enough; the link of width 1
    // is what blocks the way.
    EXPECT_EQ(run(s, g, 2), 0);
    EXPECT_EQ(list.count(), 0);

    // Round the narrow link through a wide one.
    PathNode* a = node(15, 10, 4);
    link(s, a, 4);
    link(a, g, 4);
    EXPECT_EQ(run(s, g, 2), 1);
    EXPECT_EQ(path(), (std::vector<PathNode*>{s, a, g}));

    // A disabled node set is a wall.
    a->node_set = 5;
    // The number given here is one more than the node's field: set 5 is switched off as 6.
    graph.set_node_set_enabled(6, 0);
    EXPECT_EQ(run(s, g, 2), 0);
}

TEST_F(NodeSearchTest, FindNodePathAttachesThePositionsFirst)
{
    PathNode* s = node(0, 0, 5);
    PathNode* a = node(50, 0, 5);
    PathNode* g = node(100, 0, 5);
    link(s, a);
    link(a, g);
    PathNode* goal = nullptr;
    EXPECT_EQ(graph.find_node_path({1, 1, 0}, {99, 0, 0}, list, 1, 100, &goal), 1);
    EXPECT_EQ(goal, g);
    EXPECT_EQ(path(), (std::vector<PathNode*>{s, a, g}));

    // Already in the goal's circle: no search, the goal alone.
    EXPECT_EQ(graph.find_node_path({98, 0, 0}, {100, 0, 0}, list, 1, 100, &goal), 1);
    // Start and goal are the same node here, and it fills both ends of the list.
    EXPECT_EQ(path(), (std::vector<PathNode*>{g, g}));

    // No node near one end: nothing changes.
    EXPECT_EQ(graph.find_node_path({0, 0, 500}, {100, 0, 0}, list, 1, 100, &goal), 0);
    // A failed call resets the goal pointer to null, yet the list still holds the path of the call
    // before.
    EXPECT_EQ(goal, nullptr);
    EXPECT_EQ(path(), (std::vector<PathNode*>{g, g}));
}

TEST_F(NodeSearchTest, OnALineLinkThePathStopsBeforeTheGoal)
{
    PathNode* s = node(0, 0, 5);
    PathNode* a = node(50, 0, 5);
    PathNode* g = node(100, 0, 5);
    link(s, a, 5);
    link(a, g, 5);
    a->type = 3;
    g->type = 3;
    PathNode* goal = nullptr;
    // The target at 80 lies outside every circle, on the link between the two nodes of type 3. The
    // path ends at a, the end of that link met first, although g is nearer.
    EXPECT_EQ(graph.find_node_path({0, 0, 0}, {80, 0, 0}, list, 1, 100, &goal), 1);
    EXPECT_EQ(goal, a);
    EXPECT_EQ(path(), (std::vector<PathNode*>{s, a}));
}

TEST_F(NodeSearchTest, TheFleeSearchLooksForAFarNodeOnTheFarSide)
{
    PathNode* nodes[4];
    for (int i = 0; i < 4; ++i)
        nodes[i] = node(50.0f * i, 0, 5);
    for (int i = 0; i < 3; ++i)
        link(nodes[i], nodes[i + 1], 5);
    D3DVECTOR out{};
    // The threat is 10 away, so a node must be at least 100 + 10 = 110 from it. The node at 50 is
    // 60 away; the node at 100 is exactly 110 away and is taken.
    EXPECT_EQ(graph.find_flee_point({0, 0, 0}, {-10, 0, 0}, out, 100, 1, 100), 2);
    EXPECT_FLOAT_EQ(out.x, 100);

    // Out of budget: the best node so far.
    EXPECT_EQ(graph.find_flee_point({0, 0, 0}, {-10, 0, 0}, out, 1000, 1, 2), 1);
    EXPECT_FLOAT_EQ(out.x, 100); // reached but not expanded: g / 16 - 110 is the least

    // The nearest node already lies far enough away.
    EXPECT_EQ(graph.find_flee_point({140, 0, 0}, {0, 0, 0}, out, 0, 1, 100), 2);
    EXPECT_FLOAT_EQ(out.x, 150);
    EXPECT_EQ(graph.find_flee_point({0, 0, 900}, {0, 0, 0}, out, 0, 1, 100), 0);
}

TEST_F(NodeSearchTest, ParentsMoveChildrenAndCostsFollowDownTheTree)
{
    PathNode* s = node(0, 0);
    PathNode* a = node(3, 4);
    PathNode* b = node(6, 8);
    PathNode* c = node(0, 10);
    link(s, a);
    link(a, b);
    link(s, c);
    link(c, b);
    s->begin_search(7, nullptr);
    a->begin_search(7, s);
    b->begin_search(7, a);
    EXPECT_EQ(s->search.child_count, 1);
    EXPECT_EQ(a->search.children[0], b);
    s->search.g = 100;
    b->search.h = 1;
    // New costs run down from s, whose own g stays 100: each step is 5, giving 105 and 110, and b
    // adds its h of 1. The flee form subtracts h instead, hence 109 below.
    s->propagate_costs();
    EXPECT_EQ(a->search.g, 105);
    EXPECT_EQ(b->search.g, 110);
    EXPECT_EQ(b->search.f, 111);
    s->propagate_flee_costs();
    EXPECT_EQ(b->search.f, 109);

    c->begin_search(7, s);
    // Changing the parent must update both child lists, or a later propagation from a would
    // overwrite costs that now come from c.
    b->set_parent(c);
    EXPECT_EQ(a->search.child_count, 0);
    EXPECT_EQ(c->search.children[0], b);
    EXPECT_EQ(b->search.parent, c);
}

TEST(GroundDistanceTest, IntegerRootsOfTheGroundDistance)
{
    struct Case
    {
        D3DVECTOR a, b;
        int32_t expected;
    };
    // Height is ignored and the root is rounded down, so a distance of 1.41 gives 1; a result
    // beyond the int32_t range is held at its maximum.
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 99}, 5},
        {{0, 0, 0}, {1, 1, 0}, 1},
        {{0, 0, 0}, {60000, 0, 0}, 60000}, // past the 32-bit square
        {{-3e9f, 0, 0}, {3e9f, 3e9f, 0}, INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ground_distance_int(c.a, c.b), c.expected);
    // The level is compared before the cost: 10 at level 0 comes ahead of 5 at level 1. Cost
    // decides between equal levels.
    EXPECT_LT(compare_search_keys(10, 0, 5, 1), 0);
    EXPECT_GT(compare_search_keys(10, 0, 5, 0), 0);
    EXPECT_EQ(compare_search_keys(5, 2, 5, 2), 0);
}

TEST(PathNodeListTest, PositionsAndEdits)
{
    PathNode n[4] = {};
    PathNodeList list;
    list.set_ends(&n[0], &n[3]);
    // Inner nodes are appended from the goal backwards, as a walk along parents meets them, so the
    // last one appended is read first after the start.
    list.append(&n[2]);
    list.append(&n[1]);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.node_at(1), &n[1]);
    EXPECT_EQ(list.node_at(3), &n[3]);
    list.set_goal(&n[2]);
    EXPECT_EQ(list.node_at(3), &n[2]);
    list.remove_at(1);
    EXPECT_EQ(list.node_at(1), &n[2]);
    EXPECT_EQ(list.count(), 2);
    // Dropping the stored nodes makes the count 0, but the ends stay in place and index 0 still
    // answers the start.
    list.clear_stored();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.node_at(0), &n[0]);
}

// The searches as they were written over the sorted open chain, the order
// the heap of the searches must keep: every insert walks the chain, and
// cost propagations leave the chain's entries where they stand.
namespace chain_search {

// An open set kept as a singly linked chain through search.next, best node at the head. It owns
// nothing, and a node can be in one chain at a time.
struct OpenList
{
    PathNode* head = nullptr;

    void insert(PathNode* u)
    {
        PathNode** at = &head;
        // Stops at the first entry that u is not worse than, so u goes ahead of its equals. This
        // is the tie rule that the compared searches have to match.
        while (*at && !u->not_worse_than(**at))
            at = &(*at)->search.next;
        u->search.next = *at;
        *at = u;
    }
    // Walks the links rather than the nodes, so the head needs no special case. A node that is not
    // in the chain changes nothing.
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
        // The chain must not be empty; both search loops test the head first.
        PathNode* t = head;
        head = t->search.next;
        t->search.next = nullptr;
        return t;
    }
};

void fill_path(PathNodeList& list, PathNode* start, PathNode* end)
{
    list.set_ends(start, end);
    // Neither end is appended: the walk begins at the parent of the end and stops at the node
    // without a parent, the start. For s, a, b, g it appends b, then a.
    for (PathNode* n = end->search.parent; n && n->search.parent; n = n->search.parent)
        list.append(n);
}

// Returns the node of least value over both chains, or null if both are empty. Only a strictly
// smaller value replaces the best, so closed nodes win ties over open ones, and within a chain the
// one nearer the head wins.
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

template <bool flee, class Estimate>
void expand(const PathNodesp& graph, PathNode* t, int32_t id, float r, OpenList& open,
            Estimate&& h_of)
{
    // A path search adds the estimate to the cost; a flee search subtracts it, so a large h, far
    // from the threat, makes a node attractive.
    auto f_of = [](int32_t g, int32_t h) { return flee ? g - h : g + h; };
    for (int16_t i = 0; i < t->link_count; ++i) {
        PathNode* v = t->neighbours[i];
        const PathLink* l = t->links[i];
        if (v == t->search.parent || v->radius < r || l->width < r || !graph.node_set_enabled(*v))
            continue;
        const int32_t step = ground_distance_int(v->position, t->position);
        // A matching id means the node was already reached in this search and its costs are valid;
        // otherwise its fields are leftovers and are set up in the other branch.
        if (v->search.search_id == id) {
            const int32_t g = t->search.g + step;
            const int32_t f = f_of(g, v->search.h);
            // A route is ranked by the highest level met along it, so the level is carried on from
            // t along with the cost.
            const int16_t highest = std::max(v->search.level, t->search.highest_level);
            // An equal route does not replace the one found before; the key must be strictly
            // better.
            if (compare_search_keys(f, highest, v->search.f, v->search.highest_level) < 0) {
                v->set_parent(t);
                v->search.g = g;
                v->search.f = f;
                v->search.highest_level = highest;
                // An open node is taken out and inserted again to get its new place. A closed node
                // gets the better cost but is not opened again.
                if (!v->search.closed) {
                    open.remove(v);
                    open.insert(v);
                }
                // Descendants got their costs through the old route, so the change is passed down
                // to them at once.
                if (v->search.child_count > 0) {
                    if (flee)
                        v->propagate_flee_costs();
                    else
                        v->propagate_costs();
                }
            }
        } else {
            // The id and parent are set before the costs, so that a later link to v takes the
            // branch for nodes already reached.
            v->begin_search(id, t);
            v->search.g = t->search.g + step;
            v->search.h = h_of(v);
            v->search.f = f_of(v->search.g, v->search.h);
            v->search.highest_level = std::max(v->search.level, t->search.highest_level);
            open.insert(v);
        }
    }
}

// Returns 1 with the full path, or 0 when the budget or the open nodes run out, with a path to the
// best node reached. The budget counts nodes taken, the goal included: two directly linked nodes
// need a budget of 2.
int search(PathNodesp& graph, PathNode* start, PathNode* goal, int32_t id, PathNodeList& list,
           float r, int32_t budget)
{
    start->begin_search(id, nullptr);
    start->search.g = 0;
    start->search.h = ground_distance_int(start->position, goal->position);
    start->search.f = start->search.h;
    // A start level below 0 counts as 0.
    start->search.highest_level = std::max<int16_t>(start->search.level, 0);
    OpenList open;
    open.insert(start);
    PathNode* closed = nullptr;
    while (open.head && budget > 0) {
        --budget;
        PathNode* t = open.take();
        // The goal is recognised when it is taken, not when it is first reached, so a better route
        // to it can still turn up while it is open.
        if (t == goal) {
            fill_path(list, start, goal);
            return 1;
        }
        expand<false>(graph, t, id, r, open, [&](const PathNode* v) {
            return ground_distance_int(goal->position, v->position);
        });
        t->search.closed = 1;
        // The closed chain reuses the link field that take() has just released; the latest node
        // closed stands at its head.
        t->search.next = closed;
        closed = t;
    }
    // The estimate counts sixteen times as much as the way walked, which favours nodes near the
    // goal. The sum is made in 64 bits so that it cannot overflow.
    PathNode* best = least_of(closed, open.head, [](const PathNode* n) {
        return static_cast<int64_t>(n->search.h) + n->search.g / 16;
    });
    // The start has no parent. If nothing beats it there is no path to give, and the ends of the
    // list are left as they were.
    if (best && best->search.parent)
        fill_path(list, start, best);
    else
        list.clear_stored();
    return 0;
}

// The flee search from a start node, away from the threat; out as it answers.
int flee(PathNodesp& graph, PathNode* start, const D3DVECTOR& position, const D3DVECTOR& threat,
         D3DVECTOR& out, float distance, float r, int32_t budget)
{
    const int32_t id = graph.next_search_id();
    start->begin_search(id, nullptr);
    const D3DVECTOR away{position.x - threat.x, position.y - threat.y, position.z - threat.z};
    const float len = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
    // The distance is asked for on top of the present one, so nodes are measured from the threat,
    // not from the position.
    const float wanted = distance + len;
    auto weight = [&](const PathNode* x) {
        const D3DVECTOR d{x->position.x - position.x, x->position.y - position.y,
                          x->position.z - position.z};
        const float dl = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Without a direction there is no angle to weigh, and the division below would be by zero.
        if (len == 0.0f || dl == 0.0f)
            return 1.0f;
        // Weighs by the cosine between the way to the node and the way from the threat: straight
        // away gives 1, sideways -0.5, straight back -2. A sideways node 100 from the threat gets
        // h = -50, which raises its f.
        return ((d.x * away.x + d.y * away.y + d.z * away.z) / dl / len - 1.0f) * 1.5f + 1.0f;
    };
    auto flee_h = [&](const PathNode* x) {
        return clamp_to_int(static_cast<double>(ground_distance_int(threat, x->position)) *
                            weight(x));
    };
    start->search.g = 0;
    start->search.h = flee_h(start);
    start->search.f = -start->search.h;
    start->search.highest_level = std::max<int16_t>(start->search.level, 0);
    OpenList open;
    open.insert(start);
    PathNode* closed = nullptr;
    while (open.head && budget > 0) {
        --budget;
        PathNode* t = open.take();
        const float along = (t->position.x - position.x) * away.x +
                            (t->position.y - position.y) * away.y +
                            (t->position.z - position.z) * away.z;
        // Being far enough is not sufficient: the node must lie on the side away from the threat.
        // If the threat stands on the position itself, along is 0 for every node and the search
        // ends with 1.
        if (static_cast<float>(ground_distance_int(threat, t->position)) >= wanted && along > 0) {
            out = t->position;
            return 2;
        }
        expand<true>(graph, t, id, r, open, flee_h);
        t->search.closed = 1;
        t->search.next = closed;
        closed = t;
    }
    // The fallback ranks by plain distance from the threat with a sixteenth of the way walked
    // against it; the direction weight of flee_h plays no part.
    PathNode* best = least_of(closed, open.head, [&](const PathNode* n) {
        return n->search.g / 16 - static_cast<int64_t>(ground_distance_int(threat, n->position));
    });
    out = best ? best->position : start->position;
    return 1;
}

} // namespace chain_search

// A seeded graph on a coarse lattice, so that equal keys are common, with
// jitter enough for the rounded estimate to mislead (costs then propagate
// through open nodes); narrow nodes and links, a disabled node set, levels.
void random_graph(PathNodesp& graph, TestRandom& rng, int32_t count)
{
    graph.init_lists();
    for (int32_t i = 0; i < count; ++i) {
        PathNode* n = graph.get_node(graph.add_node());
        const bool jitter = rng.coin();
        n->position = {static_cast<float>(10 * rng.range(0, 12)) +
                           (jitter ? rng.real(-6.0f, 6.0f) : 0.0f),
                       static_cast<float>(10 * rng.range(0, 12)), 0.0f};
        // 0.5 is below both walker radii the order test uses and 4 is above them, so about one
        // node in ten is a barrier.
        n->radius = rng.below(10) == 0 ? 0.5f : 4.0f;
        n->node_set = static_cast<uint8_t>(rng.below(8) == 0 ? 3 : 0);
        n->search.level = static_cast<int16_t>(rng.below(6) == 0 ? rng.range(1, 3) : 0);
        n->box_from_radius();
    }
    for (int32_t i = 0, links = count * 4; i < links; ++i) {
        const int32_t a = rng.range(1, count);
        const int32_t b = rng.range(1, count);
        // Self links are skipped after both numbers are drawn, so fewer than four links per node
        // may result. The same pair can come up more than once.
        if (a == b)
            continue;
        PathLink* l = graph.get_link(graph.add_link(graph.get_node(a), graph.get_node(b)));
        l->width = rng.below(12) == 0 ? 0.5f : 4.0f;
    }
    // Switches off the nodes given set 3 above; the number here is one higher than the field.
    graph.set_node_set_enabled(4, 0);
}

void expect_same_state(const PathNodesp& heap_graph, const PathNodesp& chain_graph)
{
    // Runs over all nodes, including those the latest search did not reach, so state left by
    // earlier searches has to agree too.
    for (int32_t i = 1; i <= heap_graph.node_count(); ++i) {
        const PathNodeSearch& a = heap_graph.get_node(i)->search;
        const PathNodeSearch& b = chain_graph.get_node(i)->search;
        SCOPED_TRACE(testing::Message() << "node " << i);
        ASSERT_EQ(a.search_id, b.search_id);
        // The two graphs hold separate nodes, so parents and children are compared by number, with
        // 0 for no parent.
        ASSERT_EQ(a.parent ? a.parent->number : 0, b.parent ? b.parent->number : 0);
        ASSERT_EQ(a.closed, b.closed);
        ASSERT_EQ(a.g, b.g);
        ASSERT_EQ(a.f, b.f);
        ASSERT_EQ(a.h, b.h);
        ASSERT_EQ(a.highest_level, b.highest_level);
        // The counts must agree before the children are read by index. Their order is compared as
        // well, since propagation works through these lists.
        ASSERT_EQ(a.child_count, b.child_count);
        for (int16_t k = 0; k < a.child_count; ++k)
            ASSERT_EQ(a.children[k]->number, b.children[k]->number);
    }
}

TEST(NodeSearchOrderTest, TheHeapTakesNodesInTheChainsOrder)
{
    // A fixed seed makes every run draw the same graphs, so a reported round and search can be
    // repeated.
    TestRandom rng(4903);
    for (int round = 0; round < 100; ++round) {
        const uint32_t seed = rng.next();
        // The first 30 rounds stay at 12 nodes or fewer, which keeps a failure small enough to
        // follow by hand.
        const int32_t count = rng.range(2, round < 30 ? 12 : 300);
        PathNodesp heap_graph, chain_graph;
        // Two generators with one seed give both graphs the same nodes and links in the same
        // order, and with them the same numbers.
        TestRandom make_a(seed), make_b(seed);
        random_graph(heap_graph, make_a, count);
        random_graph(chain_graph, make_b, count);
        PathNodeList heap_list, chain_list;
        for (int k = 0; k < 12; ++k) {
            const int32_t s = rng.range(1, count);
            int32_t g = rng.range(1, count);
            // Moves on to the next number, wrapping from count to 1. With at least two nodes the
            // result differs from s.
            if (g == s)
                g = s % count + 1;
            const float r = rng.below(5) == 0 ? 2.0f : 1.0f;
            // Half the searches stop early and test the fallback. 100000 is far more than the 300
            // nodes at most, each taken once, so the others run to their end.
            const int32_t budget = rng.coin() ? rng.range(1, 40) : 100000;
            SCOPED_TRACE(testing::Message() << "round " << round << " search " << k << " from " << s
                                            << " to " << g << " budget " << budget);
            if (rng.below(4) == 0) {
                const D3DVECTOR from = heap_graph.get_node(s)->position;
                const D3DVECTOR threat{rng.real(0, 120), rng.real(0, 120), 0};
                const float distance = rng.real(0, 60);
                D3DVECTOR out_heap{}, out_chain{};
                const int ours =
                    heap_graph.find_flee_point(from, threat, out_heap, distance, r, budget);
                // The chain search starts where find_flee_point does.
                const int32_t start = chain_graph.nearest_node_for_walker(from, r, nullptr);
                // Without a start node the expected answer is 0 and both outputs keep their zeros.
                const int theirs =
                    start ? chain_search::flee(chain_graph, chain_graph.get_node(start), from,
                                               threat, out_chain, distance, r, budget)
                          : 0;
                ASSERT_EQ(ours, theirs);
                EXPECT_EQ(out_heap.x, out_chain.x);
                EXPECT_EQ(out_heap.y, out_chain.y);
            } else {
                const int ours =
                    heap_graph.search(heap_graph.get_node(s), heap_graph.get_node(g),
                                      heap_graph.next_search_id(), heap_list, r, budget);
                const int theirs = chain_search::search(
                    chain_graph, chain_graph.get_node(s), chain_graph.get_node(g),
                    chain_graph.next_search_id(), chain_list, r, budget);
                ASSERT_EQ(ours, theirs);
                ASSERT_EQ(heap_list.count(), chain_list.count());
                auto number_at = [](const PathNodeList& list, int32_t i) {
                    const PathNode* n = list.node_at(i);
                    // Node numbers begin at 1, so 0 can stand for an empty position.
                    return n ? n->number : 0;
                };
                // The lists live through all searches of a round, so after a search without a path
                // index 0 shows the start of an earlier one, which must match as well.
                for (int32_t i = 0; i <= heap_list.count(); ++i)
                    ASSERT_EQ(number_at(heap_list, i), number_at(chain_list, i))
                        << "position " << i;
            }
            expect_same_state(heap_graph, chain_graph);
        }
    }
}

} // namespace
