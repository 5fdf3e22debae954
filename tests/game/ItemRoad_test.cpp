// Road items: lane points through the road's frame into shared nodes, lanes
// into links with their kinds, speeds and free flow, intersections for
// several lane groups, traffic lights, the traffic lists and the road's
// own lists.
#include "RoadFixture.h"

#include "grounds/RoadIntersect.h"
#include "items/ItemKinds.h"

#include "ilib/Angle8.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using road_test::RoadFixture;
using road_test::RoadLayout;

// Checks how a road item turns its definition into path graph nodes, links, an intersection and
// lamp items, and how it keeps its own lists. A test describes a road as a RoadLayout, makes a
// definition of it and, where position matters, places and turns the road before build_path_graph
// or create_lights runs. Results are then read back from the graph, the sector's lanes and
// intersections, or the item array. Points, nodes, links and lights are numbered from 1, while the
// vectors that hold them are indexed from 0.
constexpr float pi = 3.14159265f;

// The value reaches the spawn of the point's node when the road has a single lane group.
ItemRoadPoint point(float x, float y, float z = 0.0f, int32_t value = ItemRoadPoint::car)
{
    return {x, y, z, value};
}

class RoadItemTest : public RoadFixture
{
protected:
    // A road of the definition at the place, built as road number n.
    ItemRoad* build(int32_t def, D3DVECTOR at, float heading = 0.0f, int32_t n = 2)
    {
        ItemRoad* r = add_road(def);
        // Place and heading are set first because the node positions are worked out from them when
        // the graph is built. The number n becomes the owner of the road's links.
        r->set_position(at.x, at.y, at.z);
        r->set_direction(heading);
        r->build_path_graph(n);
        return r;
    }
    // A two-point road with one lane from the first point to the second.
    int32_t segment(ItemRoadPoint a, ItemRoadPoint b)
    {
        RoadLayout s;
        s.points = {a, b};
        // One group of kind 1 with a single link from point 1 to point 2 and no speed given.
        s.lanes = {{1, {1}, {2}, {}, {}}};
        return road_definition(s);
    }
};

TEST_F(RoadItemTest, LanePointsGoThroughTheRoadsFrame)
{
    // A quarter turn takes (x, y) to (-y, x), and the road's place is added after it. Point (10,
    // 0, 5) becomes (0, 10, 5) and lands at (1000, 510, 25); point (0, -30, 0) becomes (30, 0, 0)
    // and lands at (1030, 500, 20).
    const int32_t def = segment(point(10, 0, 5), point(0, -30, 0));
    ItemRoad* r = build(def, {1000, 500, 20}, pi / 2);
    ASSERT_EQ(r->nodes.size(), 2u);
    const D3DVECTOR& a = graph().get_node(r->nodes[0])->position;
    const D3DVECTOR& b = graph().get_node(r->nodes[1])->position;
    EXPECT_NEAR(a.x, 1000, 1e-3);
    EXPECT_NEAR(a.y, 510, 1e-3);
    EXPECT_NEAR(a.z, 25, 1e-3);
    EXPECT_NEAR(b.x, 1030, 1e-3);
    EXPECT_NEAR(b.y, 500, 1e-3);
    const PathNode* n = graph().get_node(r->nodes[0]);
    EXPECT_EQ(n->radius, 16.0f);
    // The box reaches one radius from the node: 1000 - 16 = 984 in x and 25 + 16 = 41 in z.
    EXPECT_NEAR(n->box_min.x, 984, 1e-3);
    EXPECT_NEAR(n->box_max.z, 41, 1e-3);
    ASSERT_NE(n->spawn, nullptr);
    EXPECT_EQ(*n->spawn, ItemRoadPoint::car) << "the point's value";
}

TEST_F(RoadItemTest, PointsWithinThreeUnitsOnTheGroundShareANodeWhateverTheirHeight)
{
    struct Case
    {
        float dx, dy, dz;
        bool shared;
    };
    // The distance is measured straight across the ground, not axis by axis: (2, 2) is about 2.83
    // away and shares, (2.2, 2.2) is about 3.11 away and does not. Height differences of 400 and
    // -90 change nothing.
    const Case cases[] = {
        {2.9f, 0, 0, true},     {3.1f, 0, 0, false},  {2.0f, 2.0f, 0, true},
        {2.2f, 2.2f, 0, false}, {2.9f, 0, 400, true}, {0, 0, -90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.dz);
        const int32_t before = graph().node_count();
        // The first road ends at x 5100, where the second road is placed, so the second road's
        // first point lies exactly (dx, dy, dz) from that end.
        ItemRoad* first = build(segment(point(0, 0), point(100, 0)), {5000, 0, 0});
        ItemRoad* second = build(segment(point(c.dx, c.dy, c.dz), point(100, 0)), {5100, 0, 0});
        EXPECT_EQ(second->nodes[0] == first->nodes[1], c.shared);
        // The far ends at 5000 and 5200 always get nodes of their own; the ends that meet add one
        // node or two.
        EXPECT_EQ(graph().node_count() - before, c.shared ? 3 : 4);
        // The next case stands apart.
        for (int32_t n = before + 1; n <= graph().node_count(); ++n) {
            // A million units along x puts this case's nodes far out of reach of the same places
            // used by the next case.
            graph().get_node(n)->position.x += 1e6f;
        }
    }
}

TEST_F(RoadItemTest, OneLaneGroupFlowsFreelyAndMakesNoIntersection)
{
    RoadLayout s;
    s.points = {point(0, 0), point(100, 0), point(200, 0)};
    // Two links of kind 3, from point 1 to 2 at speed 0 and from point 2 to 3 at speed 55, meet in
    // the middle point.
    s.lanes = {{3, {1, 2}, {2, 3}, {0.0f, 55.0f}, {}}};
    ItemRoad* r = build(road_definition(s), {0, 0, 0}, 0, 7);
    EXPECT_EQ(sector->intersections->count(), 0);
    ASSERT_EQ(graph().link_count(), 2);
    for (int32_t l = 1; l <= 2; ++l) {
        const PathLink* link = graph().get_link(l);
        EXPECT_EQ(link->owner, 7);
        EXPECT_EQ(link->extra_param, 3) << "the group's kind";
        EXPECT_EQ(link->intersection_number, 0);
        EXPECT_EQ(sector->road_lane(l)->free_flow, 1);
        // Link l runs from the road's node l - 1 to node l, counted from 0 in the vector.
        EXPECT_EQ(link->a->number, r->nodes[static_cast<size_t>(l - 1)]);
        EXPECT_EQ(link->b->number, r->nodes[static_cast<size_t>(l)]);
    }
    EXPECT_EQ(sector->road_lane(1)->speed, 0.0f) << "a speed of 0 keeps the graph's";
    EXPECT_EQ(sector->road_lane(2)->speed, 55.0f);
    EXPECT_EQ(*graph().get_node(r->nodes[0])->spawn, ItemRoadPoint::car) << "kept with one group";
}

TEST_F(RoadItemTest, SeveralLaneGroupsMakeAnIntersectionWhereOnlyKind99FlowsFreely)
{
    RoadLayout s;
    s.points = {point(0, 0), point(100, 0), point(50, -50),
                point(50, 50, 0, ItemRoadPoint::walker)};
    // Three groups of one link each: kind 1 from point 1 to 2 with a negative speed, kind 2 from 3
    // to 4, and kind 99 back from 2 to 1.
    s.lanes = {{1, {1}, {2}, {-3.0f}, {}}, {2, {3}, {4}, {}, {}}, {99, {2}, {1}, {}, {}}};
    ItemRoad* r = build(road_definition(s), {0, 0, 0}, 0, 3);
    ASSERT_EQ(sector->intersections->count(), 1);
    const RoadIntersect* x = sector->intersections->get(1);
    EXPECT_EQ(x->index, 1);
    EXPECT_EQ(x->crossing_id, 1);
    EXPECT_EQ(x->phase_count, 3) << "a phase per lane group";
    EXPECT_EQ(x->light_item, r->number) << "its own lamps";
    EXPECT_EQ(x->phase, 0);
    // The freely flowing link of kind 99 is listed with the others, in the order the links were
    // made.
    EXPECT_EQ(x->links, (std::vector<PathLink*>{graph().get_link(1), graph().get_link(2),
                                                graph().get_link(3)}));
    const uint8_t free_flow[] = {0, 0, 1};
    const int8_t signal[] = {-1, -1, 1};
    for (int32_t l = 1; l <= 3; ++l) {
        const PathLink* link = graph().get_link(l);
        EXPECT_EQ(link->intersection_number, 1);
        EXPECT_EQ(link->intersection_kind, 3) << "the number of lane groups";
        EXPECT_EQ(sector->road_lane(l)->free_flow, free_flow[l - 1]) << l;
        EXPECT_EQ(link->lane_class, signal[l - 1]) << "phased links stop until the first phase";
    }
    EXPECT_EQ(sector->road_lane(1)->speed, 0.0f) << "a negative speed is not taken";
    // With several groups the points' values are dropped, the walker's as well as the cars',
    // unlike on a road with one group.
    for (int32_t n : r->nodes) {
        EXPECT_EQ(*graph().get_node(n)->spawn, 0) << "node " << n;
    }
}

TEST_F(RoadItemTest, LanesNamingPointsTheRoadDoesNotHaveAreSkipped)
{
    RoadLayout s;
    s.points = {point(0, 0), point(100, 0)};
    // Read in pairs, the links are 1-2, 0-1, 2-9, 3-1, -1-1 and 2-1. With two points only the
    // first and last are valid, so link 1 ends at the node where link 2 starts.
    s.lanes = {{1, {1, 0, 2, 3, -1, 2}, {2, 1, 9, 1, 1, 1}, {}, {}}};
    build(road_definition(s), {0, 0, 0});
    ASSERT_EQ(graph().link_count(), 2);
    EXPECT_EQ(graph().get_link(1)->b->number, graph().get_link(2)->a->number);
}

TEST_F(RoadItemTest, ARoadOutsideASectorOrWithoutLanesBuildsNothing)
{
    // Made straight in the item array and not put in a sector, though its definition does have a
    // lane.
    ItemRoad* loose = dynamic_cast<ItemRoad*>(
        item_array.get(item_array.add_item(segment(point(0, 0), point(100, 0)))));
    loose->build_path_graph(1);
    build(road_def, {0, 0, 0}); // the plain definition has no lanes
    EXPECT_EQ(graph().node_count(), 0);
    EXPECT_TRUE(loose->nodes.empty());
}

TEST_F(RoadItemTest, TrafficLightsAreItemsOfTheirKindAtTheirPlace)
{
    ItemDef& car_light = tables.add_def("TP_TRAFFIC_CAR", 56, 194);
    ItemDef& walker_light = tables.add_def("TP_TRAFFIC_WALKER", 56, 194);
    RoadLayout s;
    s.points = {point(0, 0), point(100, 0)};
    // Each light has a place and heading relative to the road, then its type. Type 5 is neither
    // car nor walker: it gets the walker definition but keeps 5 as its signal kind.
    s.lights = {{20, 0, 30, pi / 2, ItemTrafficLight::car},
                {0, 10, 0, pi, ItemTrafficLight::walker},
                {0, 0, 0, 0, 5}};
    ItemRoad* r = add_road(road_definition(s));
    r->set_position(100, 200, 0);
    r->set_direction(pi);
    r->create_lights();
    ASSERT_EQ(r->lights.size(), 3u);
    const int32_t defs[] = {car_light.head.number, walker_light.head.number,
                            walker_light.head.number};
    for (int32_t n = 1; n <= 3; ++n) {
        Item* light = r->light_item(n);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->def_number, defs[n - 1]) << n;
        EXPECT_EQ(light->sector_link.sector, sector);
        auto* signal = dynamic_cast<ItemKindD*>(light);
        ASSERT_NE(signal, nullptr);
        EXPECT_EQ(signal->signal_kind, s.lights[static_cast<size_t>(n - 1)].type) << n;
    }
    Item* first = r->light_item(1);
    // The road's half turn takes the light's (20, 0) to (-20, 0), so it stands at 100 - 20 = 80 in
    // x, with its height of 30 unchanged.
    EXPECT_NEAR(first->position.x, 80, 1e-3);
    EXPECT_NEAR(first->position.y, 200, 1e-3);
    EXPECT_NEAR(first->position.z, 30, 1e-3);
    // The expected angle goes through Angle8 as well, because rounding to byte steps would miss a
    // plain 3 * pi / 2 by more than the tolerance allows. The light's own quarter turn is 64
    // steps.
    Angle8 expected;
    expected.from_radians(pi);
    expected = expected.add(Angle8(64));
    EXPECT_NEAR(first->angle1, expected.to_radians(), 1e-5) << "whole byte angles, wrapped";
    EXPECT_EQ(r->light_item(0), nullptr);
    EXPECT_EQ(r->light_item(4), nullptr);

    // Without a definition of that name no light is made; its entry stays,
    // since the lanes name lights by position.
    std::snprintf(walker_light.head.name, sizeof walker_light.head.name, "OTHER");
    ItemRoad* again = add_road(r->def_number);
    again->create_lights();
    // The first number is taken from the list itself, so this pins the length and the two zeros;
    // the next line shows that the first light exists.
    EXPECT_EQ(again->lights, (std::vector<int32_t>{again->lights[0], 0, 0}));
    EXPECT_NE(again->light_item(1), nullptr);
    EXPECT_EQ(again->light_item(2), nullptr);

    // The lights outlive the road.
    const int32_t kept = r->lights[0];
    // The light's number is copied beforehand because deinit empties the list but leaves the items
    // in the array.
    r->deinit();
    EXPECT_TRUE(r->lights.empty());
    EXPECT_NE(item_array.get(kept), nullptr);
}

TEST_F(RoadItemTest, DrawnRoadsGoToTheTrafficsRoadsInViewAndCulledOnesOutOfView)
{
    // on_culled hands back its argument. Only 1 counts as culled; 0 and 2 both count as drawn, and
    // the road is then listed twice, since repeats are not filtered out.
    EXPECT_EQ(road->on_culled(1), 1);
    EXPECT_EQ(road->on_culled(0), 0);
    EXPECT_EQ(road->on_culled(2), 2);
    EXPECT_EQ(traffic_sys.roads_in_view, (std::vector<int32_t>{road->number, road->number}));
    EXPECT_EQ(traffic_sys.roads_out_of_view, std::vector<int32_t>{road->number});
}

TEST_F(RoadItemTest, TheRoadsListsOfNodesAndEntries)
{
    road->add_node_once(4);
    road->add_node_once(9);
    road->add_node_once(4);
    EXPECT_EQ(road->nodes, (std::vector<int32_t>{4, 9}));

    const int32_t a = item_array.add_item(car_def), b = item_array.add_item(car_def);
    for (int32_t n : {a, b, a, 999}) {
        road->add_entry(n);
    }
    // Entries, unlike nodes, may repeat and may name no item. Of a, b, a, 999 the second a is
    // taken out, which leaves the order of the rest unchanged.
    road->remove_entry(a);
    EXPECT_EQ(road->entries, (std::vector<int32_t>{a, b, 999})) << "the last occurrence goes";
    // Removing a number that is not listed changes nothing.
    road->remove_entry(12345);
    EXPECT_EQ(road->entries.size(), 3u);
    EXPECT_EQ(road->entry_item(1), item_array.get(a));
    EXPECT_EQ(road->entry_item(2), item_array.get(b));
    EXPECT_EQ(road->entry_item(3), nullptr) << "a number naming no item";
    EXPECT_EQ(road->entry_item(0), nullptr);
    EXPECT_EQ(road->entry_item(4), nullptr);
}

} // namespace
