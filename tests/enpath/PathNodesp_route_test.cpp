/*
 * Builds small node graphs by hand and checks the routes laid over them, then checks the point
 * list that holds such routes. The fixture gives each test a fresh graph and list: nodes are added
 * first, links join them, and a route call fills the list, which is flattened to plain values for
 * comparison. The list test needs no graph and ends with a round trip through a binary file.
 */
#include "enpath/PathNodesp.h"
#include "enpath/RoutePointList.h"

#include "ilib/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Height and the reference pointer are left out, so an equal comparison says nothing about either.
struct Pt
{
    float x, y;
    int32_t kind;
    friend bool operator==(const Pt&, const Pt&) = default;
};

std::ostream& operator<<(std::ostream& out, const Pt& p)
{
    return out << "(" << p.x << ", " << p.y << " kind " << p.kind << ")";
}

std::vector<Pt> points_of(const RoutePointList& list)
{
    std::vector<Pt> out;
    for (int32_t i = 0; i < list.count(); ++i) {
        const RoutePoint* p = list.get(i);
        out.push_back({p->x, p->y, p->kind});
    }
    return out;
}

class RouteTest : public ::testing::Test
{
protected:
    RouteTest() { graph.init_lists(); }

    PathNode* node(float x, float y, int8_t type = 0, float radius = 10)
    {
        // Nodes go by number, the first being 1. The box is made from the radius, so position and
        // radius are set before it.
        PathNode* n = graph.get_node(graph.add_node());
        n->position = {x, y, 0};
        n->radius = radius;
        n->type = type;
        n->box_from_radius();
        return n;
    }
    // A straight chain along x, 100 apart, corridors 10 wide.
    void chain(std::initializer_list<int8_t> types)
    {
        PathNode* prev = nullptr;
        float x = 0;
        for (int8_t t : types) {
            PathNode* n = node(x, 0, t);
            if (prev)
                graph.get_link(graph.add_link(prev, n))->width = 10;
            prev = n;
            x += 100;
        }
    }
    int route(D3DVECTOR p, D3DVECTOR q, int32_t budget = 100, PathNode** out = nullptr)
    {
        return graph.find_route(p, q, points, 1, budget, out, 0);
    }

    PathNodesp graph;
    RoutePointList points;
};

TEST_F(RouteTest, WithinOneNode)
{
    node(0, 0, 5);
    PathNode* out = nullptr;
    EXPECT_EQ(route({1, 0, 0}, {3, 0, 0}, 100, &out), 1);
    EXPECT_EQ(out, graph.get_node(1));
    // The first point carries the type of the node, 5, and the closing point has kind 0.
    EXPECT_EQ(points_of(points), (std::vector<Pt>{{1, 0, 5}, {3, 0, 0}}));

    // Past the shrunk circle: as far as a free walk goes toward it.
    RoutePointList other;
    // The node's radius 10 less the walker's 1 leaves 9, so the target at 9.5 is cut back to x =
    // 9.
    EXPECT_EQ(graph.find_route({0, 0, 0}, {9.5f, 0, 0}, other, 1, 100, nullptr, 0), 1);
    EXPECT_EQ(points_of(other), (std::vector<Pt>{{0, 0, 5}, {9, 0, 0}}));
}

TEST_F(RouteTest, AWideStraightChainIsWalkedInOneLine)
{
    chain({0, 0, 0});
    PathNode* out = nullptr;
    EXPECT_EQ(route({0, 0, 0}, {200, 0, 0}, 100, &out), 1);
    EXPECT_EQ(out, graph.get_node(3));
    // The middle node at x = 100 leaves no point, as the whole way can be walked freely.
    EXPECT_EQ(points_of(points), (std::vector<Pt>{{0, 0, 0}, {200, 0, 0}}));
    EXPECT_FLOAT_EQ(graph.free_travel_distance({0, 0, 0}, {1, 0, 0}, 200, 1, nullptr), 200);
}

TEST_F(RouteTest, TypedLinesGetAPointAtEachNodeAndKeepThem)
{
    chain({0, 7, 7, 0});
    EXPECT_EQ(route({0, 0, 0}, {300, 0, 0}), 1);
    // A point's kind belongs to the leg that ends there: the leg from 100 to 200 joins two nodes
    // of type 7, so 200 has kind 7, while 100 is reached from a node of type 0 and has kind 0.
    EXPECT_EQ(points_of(points),
              (std::vector<Pt>{{0, 0, 0}, {100, 0, 0}, {200, 0, 7}, {300, 0, 0}}));
}

TEST_F(RouteTest, AnUnfinishedSearchEndsOnItsBestNode)
{
    chain({0, 0, 0});
    PathNode* out = nullptr;
    // A budget of 1 is spent on the start node, so the route leads to its neighbour at x = 100 and
    // the answer is 0 although points were added.
    EXPECT_EQ(route({0, 0, 0}, {200, 0, 0}, 1, &out), 0);
    EXPECT_EQ(out, graph.get_node(2));
    ASSERT_GE(points.count(), 2);
    EXPECT_FLOAT_EQ(points.last()->x, 100);

    // No node near the start: nothing at all.
    RoutePointList none;
    EXPECT_EQ(graph.find_route({0, 0, 900}, {200, 0, 0}, none, 1, 100, &out, 0), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(RouteTest, FreeTravelStopsWhereTheGraphEnds)
{
    EXPECT_FLOAT_EQ(graph.free_travel_distance({0, 0, 0}, {1, 0, 0}, 0, 1, nullptr), 1);
    EXPECT_FLOAT_EQ(graph.free_travel_distance({0, 0, 0}, {1, 0, 0}, 50, 1, nullptr), 0);
    chain({0, 0});
    float width = 0;
    // Across the second node and out of the graph.
    const float d = graph.free_travel_distance({0, 0, 0}, {1, 0, 0}, 500, 1, &width);
    // 100 to the second node, plus its radius 10, less the walker's 1.
    EXPECT_NEAR(d, 109, 1e-3);
    EXPECT_FLOAT_EQ(width, 10);
    // Sideways out of the corridor.
    EXPECT_LT(graph.free_travel_distance({50, 0, 0}, {0, 1, 0}, 50, 1, nullptr), 10);

    PathNodesp empty;
    EXPECT_FLOAT_EQ(empty.free_travel_distance({0, 0, 0}, {1, 0, 0}, 5, 1, nullptr), 0);
}

TEST(RoutePointListTest, EditsCopiesAndFiles)
{
    RoutePointList list;
    list.set_last(9, 9, 9, 1); // fewer than two points: nothing
    list.add_point(1, 0, 0, 0, nullptr);
    list.set_last(9, 9, 9, 1);
    EXPECT_EQ(list.get(0)->x, 1);
    list.add_point(3, 0, 0, 2, nullptr);
    // The 2 before the null is a place counted from 1: the new point lands second, at index 1.
    list.insert_point(2, 0, 0, 0, 2, nullptr);
    EXPECT_EQ(points_of(list), (std::vector<Pt>{{1, 0, 0}, {2, 0, 0}, {3, 0, 2}}));
    EXPECT_EQ(list.last_index(), 2);
    EXPECT_EQ(list.get(3), nullptr);
    EXPECT_EQ(list.get(1)->spare[7], 0);
    list.set_last(4, 0, 0, 0);
    EXPECT_EQ(list.last()->x, 4);
    list.remove(0);
    EXPECT_EQ(points_of(list), (std::vector<Pt>{{2, 0, 0}, {4, 0, 0}}));

    RoutePointList copy;
    copy.init_copy(list);
    EXPECT_EQ(points_of(copy), points_of(list));
    RoutePointList assigned;
    assigned.add_point(7, 7, 7, 7, nullptr);
    // Assigning replaces what the list held; the point of sevens is gone afterwards.
    assigned.assign(list);
    EXPECT_EQ(points_of(assigned), points_of(list));

    TempDir dir;
    int marker = 0;
    list.get(0)->reference = &marker;
    {
        // The inner scope destroys the writing File before the same path is opened for reading.
        File f;
        f.create((dir / "route.bin").c_str(), 1, 0);
        EXPECT_EQ(list.save(f), 1);
    }
    RoutePointList loaded;
    File f;
    f.open((dir / "route.bin").c_str(), 1, 0);
    EXPECT_EQ(loaded.load(f), 1);
    EXPECT_EQ(points_of(loaded), points_of(list));
    // A pointer means nothing once read back, so a loaded point has a null reference even where
    // the saved one had none.
    EXPECT_EQ(loaded.get(0)->reference, nullptr);

    RoutePointList empty;
    EXPECT_EQ(empty.last(), nullptr);
    // An empty list answers 0 here just as a list of one point would, so emptiness has to be read
    // from count() or last().
    EXPECT_EQ(empty.last_index(), 0);
}

} // namespace
