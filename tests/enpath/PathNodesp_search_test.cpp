#include "enpath/PathNodeList.h"
#include "enpath/PathNodesp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NodeSearchTest : public ::testing::Test
{
protected:
    NodeSearchTest() { graph.init_lists(); }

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
        for (int32_t i = 0; i <= list.count(); ++i)
            out.push_back(list.node_at(i));
        return out;
    }
    int run(PathNode* s, PathNode* g, float r = 1, int32_t budget = 100)
    {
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
    EXPECT_EQ(path(), (std::vector<PathNode*>{s, a}));

    // Its only neighbour lies away from the goal: nothing beats the start.
    graph.empty();
    s = node(0, 0);
    a = node(-10, 0);
    g = node(30, 0);
    link(s, a);
    link(a, g);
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
    EXPECT_EQ(list.node_at(1), b);
}

TEST_F(NodeSearchTest, NarrowNodesAndLinksAreNeverEntered)
{
    PathNode* s = node(0, 0);
    PathNode* g = node(30, 0);
    link(s, g, 1);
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
    EXPECT_EQ(path(), (std::vector<PathNode*>{g, g}));

    // No node near one end: nothing changes.
    EXPECT_EQ(graph.find_node_path({0, 0, 500}, {100, 0, 0}, list, 1, 100, &goal), 0);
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
    s->propagate_costs();
    EXPECT_EQ(a->search.g, 105);
    EXPECT_EQ(b->search.g, 110);
    EXPECT_EQ(b->search.f, 111);
    s->propagate_flee_costs();
    EXPECT_EQ(b->search.f, 109);

    c->begin_search(7, s);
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
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 99}, 5},
        {{0, 0, 0}, {1, 1, 0}, 1},
        {{0, 0, 0}, {60000, 0, 0}, 60000}, // past the 32-bit square
        {{-3e9f, 0, 0}, {3e9f, 3e9f, 0}, INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ground_distance_int(c.a, c.b), c.expected);
    EXPECT_LT(compare_search_keys(10, 0, 5, 1), 0);
    EXPECT_GT(compare_search_keys(10, 0, 5, 0), 0);
    EXPECT_EQ(compare_search_keys(5, 2, 5, 2), 0);
}

TEST(PathNodeListTest, PositionsAndEdits)
{
    PathNode n[4] = {};
    PathNodeList list;
    list.set_ends(&n[0], &n[3]);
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
    list.clear_stored();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.node_at(0), &n[0]);
}

} // namespace
