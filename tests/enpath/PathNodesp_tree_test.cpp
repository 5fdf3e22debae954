#include "enpath/PathNodesp.h"

#include "ilib/Dynarr.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A graph of the given nodes (position and radius), linked as asked.
class TreeTest : public ::testing::Test
{
protected:
    TreeTest() { graph.init_lists(); }

    PathNode* node(float x, float y, float z, float radius, int32_t spawn = -1)
    {
        PathNode* n = graph.get_node(graph.add_node());
        n->position = {x, y, z};
        n->radius = radius;
        n->box_from_radius();
        if (spawn >= 0)
            n->spawn = new int32_t(spawn);
        return n;
    }
    PathLink* link(PathNode* a, PathNode* b, float width)
    {
        PathLink* l = graph.get_link(graph.add_link(a, b));
        l->width = width;
        return l;
    }
    int32_t nearest(float x, float y, float z, float r = 0, PathLink** l = nullptr)
    {
        return graph.nearest_node_for_walker({x, y, z}, r, l);
    }

    PathNodesp graph;
};

TEST_F(TreeTest, OneNodeIsOneLeafAndADisabledSetHidesIt)
{
    node(5, 5, 0, 2)->node_set = 4;
    EXPECT_EQ(graph.nearest_node_number({500, -80, 30}, 1e6f, 0), 1);
    const PathNodeTreeCell* root = graph.tree_root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->node, graph.get_node(1));
    EXPECT_EQ(root->first, nullptr);
    graph.set_node_set_enabled(5, 0);
    EXPECT_EQ(graph.nearest_node_number({5, 5, 0}, 1e6f, 0), 0);

    PathNodesp none;
    EXPECT_EQ(none.nearest_node_number({0, 0, 0}, 1e6f, 0), 0);
}

TEST_F(TreeTest, SplitsGoBelowTheCentreOrThroughTheMiddle)
{
    node(0, 0, 0, 1);
    node(10, 0, 0, 1);
    node(20, 0, 0, 1);
    graph.build_tree();
    const PathNodeTreeCell* root = graph.tree_root();
    EXPECT_EQ(root->axis, 0);
    EXPECT_FLOAT_EQ(root->centre.x, 10);
    ASSERT_NE(root->first, nullptr);
    EXPECT_EQ(root->first->node, graph.get_node(1)); // only x < 10 goes first
    EXPECT_EQ(root->second->node, nullptr);
    EXPECT_EQ(root->first->parent, root);
    // The first child's bounds reach the split point between the two
    // entries either side of the split (0 and 20).
    EXPECT_FLOAT_EQ(root->first->bounds_max.x, 10);

    PathNodesp same;
    same.init_lists();
    for (int i = 0; i < 5; ++i) {
        PathNode* n = same.get_node(same.add_node());
        n->position = {3, 3, 3};
        n->radius = 1;
        n->box_from_radius();
    }
    same.build_tree();
    const PathNodeTreeCell* r = same.tree_root();
    ASSERT_NE(r->first, nullptr);
    ASSERT_NE(r->second, nullptr);
    EXPECT_EQ(r->first->first->node != nullptr, true); // two, then three
}

TEST_F(TreeTest, AWalkerInsideANodeGetsTheNodeNotItsLink)
{
    PathNode* a = node(0, 0, 0, 10);
    PathNode* b = node(100, 0, 0, 10);
    link(a, b, 20);
    PathLink* l = nullptr;
    EXPECT_EQ(nearest(5, 0, 0, 0, &l), 1);
    EXPECT_EQ(l, nullptr);

    // In the corridor between them: the link, and its nearer end.
    EXPECT_EQ(nearest(70, 5, 0, 0, &l), 2);
    EXPECT_EQ(l, graph.get_link(1));
    EXPECT_EQ(nearest(30, -5, 0, 0, &l), 1);
    EXPECT_EQ(l, graph.get_link(1));
}

TEST_F(TreeTest, TheWalkersRadiusDecidesBetweenOverlappingNodes)
{
    struct Case
    {
        float at;
        float r;
        int32_t expected; // node 1 sits at x 0, node 2 at x 8
    };
    const Case cases[] = {
        {7, 4, 2}, // wholly inside the second, reaching the first's rim
        {3, 1, 1}, // wholly inside both: the nearer centre
        {3, 9, 1}, // reaching both rims: the smaller distance
        {5, 9, 2},
    };
    for (bool reversed : {false, true}) {
        PathNodesp g;
        g.init_lists();
        for (int i = 0; i < 2; ++i) {
            PathNode* n = g.get_node(g.add_node());
            const int which = reversed ? 1 - i : i;
            n->position = {which == 0 ? 0.0f : 8.0f, 0, 0};
            n->radius = 10;
            n->box_from_radius();
        }
        for (const Case& c : cases) {
            const int32_t got = g.nearest_node_for_walker({c.at, 0, 0}, c.r, nullptr);
            const int32_t expected = reversed ? 3 - c.expected : c.expected;
            EXPECT_EQ(got, expected) << c.at << " r " << c.r << (reversed ? " reversed" : "");
        }
    }
}

TEST_F(TreeTest, TheHeightWindowKeepsNodesButNotTheirLinks)
{
    PathNode* a = node(0, 0, 0, 5);
    EXPECT_EQ(nearest(0, 0, 60), 0);
    EXPECT_EQ(nearest(0, 0, 59), 1);

    PathNode* b = node(100, 0, 0, 5);
    link(a, b, 10);
    PathLink* l = nullptr;
    EXPECT_EQ(nearest(10, 0, 60, 0, &l), 1);
    EXPECT_EQ(l, graph.get_link(1));
    EXPECT_EQ(nearest(10, 0, 61), 0);
}

TEST_F(TreeTest, TheSpawnQueryOnlyAnswersNodesOfItsKey)
{
    PathNode* road = node(0, 0, 0, 5, PathNodesp::spawn_vehicle);
    PathNode* walk = node(50, 0, 0, 5, PathNodesp::spawn_walker);
    node(200, 0, 0, 5, PathNodesp::spawn_vehicle);
    link(road, walk, 10);

    auto query = [&](int32_t key, float x) {
        float d2 = 300, gap = 1e9f;
        PathNode* best = nullptr;
        PathLink* l = nullptr;
        graph.nearest_node(key, {x, 0, 0}, d2, gap, best, &l);
        return std::make_pair(best, l);
    };
    // Standing on the walker node, a vehicle is sent to the road end of the link.
    auto [best, l] = query(PathNodesp::spawn_vehicle, 50);
    EXPECT_EQ(best, road);
    EXPECT_EQ(l, graph.get_link(1));
    EXPECT_EQ(query(PathNodesp::spawn_walker, 50).first, walk);
    EXPECT_EQ(query(PathNodesp::spawn_vehicle, 190).first, graph.get_node(3));
    EXPECT_EQ(query(7, 50).first, nullptr);
}

TEST_F(TreeTest, BoxesCollectTheirNodesAndLateNodesAreFound)
{
    node(0, 0, 0, 1);
    node(10, 0, 0, 1);
    node(20, 0, 0, 1)->node_set = 1;
    graph.build_tree();
    Dynarr found(sizeof(PathNode*), 8);
    graph.tree_root()->collect_in_box(graph, {11, -1, -1}, {30, 1, 1}, found);
    EXPECT_EQ(found.count(), 2);
    graph.set_node_set_enabled(2, 0);
    found.clear(0);
    graph.tree_root()->collect_in_box(graph, {11, -1, -1}, {30, 1, 1}, found);
    EXPECT_EQ(found.count(), 1);
    EXPECT_EQ(*static_cast<PathNode**>(found.element(1)), graph.get_node(2));

    // A node added after a query is in the next one.
    EXPECT_EQ(nearest(500, 0, 0), 2);
    node(500, 0, 0, 1);
    EXPECT_EQ(nearest(500, 0, 0), 4);
}

// The ground query as road building did it: every node from the last down.
PathNode* last_node_within_by_scan(const PathNodesp& graph, const D3DVECTOR& p, float d2)
{
    for (int32_t n = graph.node_count(); n >= 1; --n) {
        PathNode* other = graph.get_node(n);
        const float dx = other->position.x - p.x, dy = other->position.y - p.y;
        if (dx * dx + dy * dy <= d2)
            return other;
    }
    return nullptr;
}

TEST_F(TreeTest, TheGroundQueryFindsTheLastNodeWithinReachAsEveryNodeWould)
{
    // In a batch: seeded nodes in clusters, on cell borders, at equal
    // places, far out and off the finite plane; nodes join between the
    // queries, and the graph is emptied and refilled.
    TestRandom rng(4905);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto coordinate = [&]() {
        switch (rng.below(8)) {
        case 0:
            return static_cast<float>(16 * rng.range(-4, 4)); // a cell border
        case 1:
            return rng.real(-1e7f, 1e7f);
        case 2:
            return rng.coin() ? inf : nan;
        default:
            return rng.real(-60.0f, 60.0f);
        }
    };
    graph.begin_ground_batch();
    for (int round = 0; round < 30; ++round) {
        graph.empty();
        std::vector<D3DVECTOR> places;
        for (int k = 0; k < 400; ++k) {
            if (rng.below(3) != 0) {
                D3DVECTOR at{coordinate(), coordinate(), 0.0f};
                if (!places.empty() && rng.below(4) == 0)
                    at = places[rng.below(static_cast<uint32_t>(places.size()))];
                places.push_back(at);
                node(at.x, at.y, 0.0f, 1.0f);
            }
            D3DVECTOR p{coordinate(), coordinate(), 0.0f};
            if (!places.empty() && rng.coin()) {
                // At a node, or 3 away along an axis: on the edge of 9.
                p = places[rng.below(static_cast<uint32_t>(places.size()))];
                p.x += static_cast<float>(rng.range(-1, 1)) * 3.0f;
            }
            const float reaches[] = {9.0f, 0.0f, rng.real(0.0f, 400.0f), -1.0f, inf, nan};
            const float d2 = rng.below(4) == 0 ? reaches[rng.below(6)] : 9.0f;
            SCOPED_TRACE(testing::Message() << "round " << round << " query " << k << " at " << p.x
                                            << "," << p.y << " within " << d2);
            ASSERT_EQ(graph.last_node_within(p, d2), last_node_within_by_scan(graph, p, d2));
        }
    }
    graph.end_ground_batch();

    // Out of a batch the nodes may move: every node is read.
    graph.empty();
    PathNode* a = node(0, 0, 0, 1);
    EXPECT_EQ(graph.last_node_within({1, 0, 0}, 9), a);
    a->position.x = 500;
    EXPECT_EQ(graph.last_node_within({1, 0, 0}, 9), nullptr);
    EXPECT_EQ(graph.last_node_within({501, 0, 0}, 9), a);
}

TEST(SegmentDistanceTest, PerpendicularInsideEndsOutsideAndZeroLength)
{
    const D3DVECTOR a{0, 0, 0}, b{10, 0, 5};
    EXPECT_FLOAT_EQ(segment_distance_sq_2d(a, b, {5, 3, 100}), 9);
    EXPECT_FLOAT_EQ(segment_distance_sq_2d(a, b, {-3, 4, 0}), 25);
    EXPECT_FLOAT_EQ(segment_distance_sq_2d(a, b, {13, 4, 0}), 25);
    EXPECT_FLOAT_EQ(segment_distance_sq_2d(a, {0, 0, 9}, {3, 4, 0}), 25);
    EXPECT_FLOAT_EQ(box_distance_sq({5, 5, 5}, {0, 0, 0}, {10, 10, 10}), 0);
    EXPECT_FLOAT_EQ(box_distance_sq({-1, 12, 5}, {0, 0, 0}, {10, 10, 10}), 5);
}

} // namespace
