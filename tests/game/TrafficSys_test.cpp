// The background traffic: the 50 ms working step, how many cars and
// walkers the drawn road area wants (walkers fewer at night), which are
// spares by the camera's rest, how many are made per step, where they
// spawn and how a placed car faces.
#include "RoadFixture.h"
#include "support/TestUnits.h"

#include "en/GameClock.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "grounds/TrafficSys.h"
#include "units/UnitClass24.h"
#include "world/CamMan.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using road_test::RoadFixture;

constexpr float pi = 3.14159265f;

// The traffic system, clocks, item and unit arrays and camera view are globals, so SetUp puts them
// in a known state and TearDown detaches what the fixture owns before it dies. Tests then call one
// step directly instead of running a whole frame.
class TrafficTest : public RoadFixture
{
protected:
    Camera camera;
    // Cars put in this second world stand for another town's traffic: they count towards the
    // length of the list but not towards the cars of the world being stepped.
    World other_world;
    int32_t walker_row = 0;
    int32_t area_def = 0; // a road of area 256 x 256
    // Held by pointer so that an actor's address stays valid for its car when the vector grows.
    std::vector<std::unique_ptr<Actor>> actors;
    CamMan views[7];

    void SetUp() override
    {
        RoadFixture::SetUp();
        UnitRow& r = add_test_unit_row("WALKER", 24);
        r.unit_class = TrafficSys::walker_class;
        // Rows are numbered from 1, so the count right after the append is the new row's number.
        walker_row = unit_res.count;
        ItemDef& d = tables.add_def("AREAROAD", 56, 188);
        // The measured area comes out as 65536, so ten such roads make up the 655360 that one car
        // asks for.
        d.box[3] = d.box[4] = 256.0f;
        area_def = d.head.number;
        // Must follow the walker row above, because init collects the car types and walker rows
        // that exist when it runs. The spare arrays get five times these limits: 375 cars and 250
        // walkers.
        traffic_sys.init(75, 50);
        traffic_sys.area_in_view = traffic_sys.area_out_of_view = 0;
        // Real time paces the 50 ms step while game time dates when something left the view. The
        // two start far apart so that a mix-up shows, and game time is large enough to subtract
        // the 20000 used below without passing zero.
        game_sys.total_real_time = 1000;
        game_sys.total_game_time = 100000;
        game_clock.minute = 600.0f;
    }
    void TearDown() override
    {
        // The cameras may point at this fixture's own views array, which is gone once the test
        // ends.
        world_view.cameras = nullptr;
        for (int32_t n = 1; n <= item_array.count(); ++n)
            if (Item* i = item_array.get(n))
                i->actor = nullptr; // the test's own
        // Units leave their world before clear_test_units drops them. The item actors are detached
        // even earlier, because free() deletes the listed cars while their actors belong to the
        // fixture.
        for (int32_t n = unit_array.count(); n >= 1; --n)
            if (Unit* u = unit_array.get(n))
                WorldSector::remove_unit(u);
        traffic_sys.free();
        clear_test_units();
        game_sys.total_real_time = game_sys.total_game_time = 0;
        game_clock.minute = 0.0f;
        RoadFixture::TearDown();
    }

    // A car of the traffic in the world (none: in no world), seen or not.
    ItemClass56b* listed_car(World* w, bool seen = false)
    {
        auto* c = dynamic_cast<ItemClass56b*>(item_array.get(item_array.add_item(car_def)));
        c->set_world(w);
        // A visible actor is what makes a car count as seen. Without one it still counts as a car
        // of its world, which lets a test fill the world without stopping the step.
        if (seen) {
            auto& a = actors.emplace_back(std::make_unique<Actor>());
            a->visible = 1;
            c->actor = a.get();
        }
        traffic_sys.add_vehicle(c->number);
        return c;
    }
    void cars(int32_t n, World* w, bool seen = false)
    {
        for (int32_t i = 0; i < n; ++i)
            listed_car(w, seen);
    }
    // A road drawn this frame with one spawn node of the kind, linked to a
    // second node 100 further along the direction; the link's crossing id.
    ItemRoad* spawn_road(int32_t kind, float dx = 100.0f, float dy = 0.0f, int32_t crossing = 0)
    {
        ItemRoad* r = add_road(area_def);
        const int32_t a = node(1000.0f, 2000.0f), b = node(1000.0f + dx, 2000.0f + dy);
        link(a, b)->intersection_number = crossing;
        graph().get_node(a)->spawn = new int32_t(kind);
        // Only the first node is listed on the road, so a pick from this road can give no other;
        // the second node merely gives the link its direction.
        r->nodes = {a};
        traffic_sys.add_road_in_view(r->number);
        return r;
    }
    UnitClass24& walker(World* w)
    {
        auto* u = dynamic_cast<UnitClass24*>(&add_test_unit(walker_row));
        u->set_world(w);
        return *u;
    }
    int32_t units() const
    {
        // The array can hold empty slots after removals, so its count alone could be too high.
        int32_t n = 0;
        for (int32_t i = 1; i <= unit_array.count(); ++i)
            n += unit_array.get(i) ? 1 : 0;
        return n;
    }
    int32_t listed() const { return static_cast<int32_t>(traffic_sys.vehicles.size()); }
    static bool is_spare(int32_t item)
    {
        // Only the first vehicle_spare_count entries are current. The array keeps its full size
        // from init, so searching all of it could match an entry that is not in use.
        for (int32_t i = 0; i < traffic_sys.vehicle_spare_count; ++i)
            if (traffic_sys.vehicle_spares[size_t(i)] == item)
                return true;
        return false;
    }
};

TEST_F(TrafficTest, InitListsTheCarTypesAndWalkerRowsAndFreeDeletesTheCars)
{
    EXPECT_EQ(traffic_sys.vehicle_type_count, 1);
    EXPECT_EQ(traffic_sys.vehicle_types[0], car_def);
    EXPECT_EQ(traffic_sys.walker_type_count, 1);
    EXPECT_EQ(traffic_sys.walker_types[0], walker_row);
    EXPECT_EQ(traffic_sys.vehicle_spares.size(), 375u);
    EXPECT_EQ(traffic_sys.walker_spares.size(), 250u);
    const int32_t a = listed_car(&world)->number;
    // The list holds item numbers, not pointers, so free() has to get past a number that no longer
    // leads to an item.
    traffic_sys.add_vehicle(9999); // an item that is gone
    traffic_sys.free();
    EXPECT_EQ(item_array.get(a), nullptr);
    EXPECT_TRUE(traffic_sys.vehicles.empty());
    EXPECT_EQ(traffic_sys.vehicle_limit, 0);
    EXPECT_EQ(traffic_sys.vehicle_type_count, 0);
}

TEST_F(TrafficTest, TheStepWorksOnlyAfterMoreThan50MsButTheRoadListsEmptyEveryCall)
{
    traffic_sys.update(&camera, &world);
    EXPECT_EQ(traffic_sys.last_update, 1000u);
    const struct
    {
        uint32_t now, last;
    } calls[] = {{1050, 1000}, {1051, 1051}, {1101, 1051}, {1102, 1102}};
    // The limit is strict and measured from the last step that ran: 1050 - 1000 is 50 and does
    // nothing, 1051 - 1000 is 51 and steps, then 1101 - 1051 is 50 again and waits.
    for (const auto& c : calls) {
        SCOPED_TRACE(c.now);
        // Both lists are refilled before every call, so the calls that skip the step also prove
        // that the lists are emptied.
        traffic_sys.add_road_in_view(road->number);
        traffic_sys.add_road_out_of_view(road->number);
        game_sys.total_real_time = c.now;
        traffic_sys.update(&camera, &world);
        EXPECT_EQ(traffic_sys.last_update, c.last);
        EXPECT_TRUE(traffic_sys.roads_in_view.empty());
        EXPECT_TRUE(traffic_sys.roads_out_of_view.empty());
    }
    // No camera: the step runs and makes nothing.
    const int32_t before = listed();
    game_sys.total_real_time = 2000;
    traffic_sys.update(nullptr, &world);
    EXPECT_EQ(traffic_sys.last_update, 2000u);
    EXPECT_EQ(listed(), before);
}

// The area is divided and rounded down, with at least one car wanted, and only more seen cars than
// that stop the step. At 2293760 three are wanted, so three seen still lets it go on and four does
// not; 1310719 is one short of two cars and wants one.
TEST_F(TrafficTest, TheDrawnAreaWantsACarPer655360AndTheStepStopsWhenMoreAreSeen)
{
    // A step that goes on parks one new car, since no road was drawn.
    const struct
    {
        int32_t area, seen, made;
    } cases[] = {
        {2293760, 3, 1},                  // 655360 x 3.5 wants 3
        {2293760, 4, 0}, {100, 1, 1},     // below 655360: 1
        {100, 2, 0},     {1310719, 2, 0}, // just under 2
        {0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << " seen " << c.seen);
        // Items and list are cleared together, or the list would keep numbers of cars that no
        // longer exist.
        item_array.clear();
        traffic_sys.vehicles.clear();
        cars(c.seen, &world, true);
        traffic_sys.area_in_view = c.area;
        traffic_sys.step_cars(&camera, &world);
        EXPECT_EQ(listed() - c.seen, c.made);
    }
    // The parked car is in no world, its model unloaded.
    ItemClass56b* parked = traffic_sys.get_vehicle(listed());
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->world, nullptr);
    EXPECT_EQ(parked->actor, nullptr);
}

// Three limits meet here and the smallest wins: five a step, what the world lacks to 75 and what
// the list lacks to 375. So 73 in the world leaves 2, and 372 cars elsewhere leave 3 although this
// world is empty.
TEST_F(TrafficTest, UpToFiveCarsAreMadeWhileTheWorldHoldsFewerThan75AndTheListFewerThan375)
{
    spawn_road(2);
    const struct
    {
        int32_t in_world, elsewhere, made;
    } cases[] = {{70, 0, 5}, {73, 0, 2}, {75, 0, 0}, {0, 372, 3}, {0, 375, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in_world << " + " << c.elsewhere);
        // Only the cars are removed; clearing the whole item array would also take the spawn road
        // that every case needs.
        for (int32_t n = 1; n <= item_array.count(); ++n)
            if (auto* car = dynamic_cast<ItemClass56b*>(item_array.get(n)))
                item_array.remove_item(n);
        traffic_sys.vehicles.clear();
        cars(c.in_world, &world);
        cars(c.elsewhere, &other_world);
        traffic_sys.step_cars(&camera, &world);
        EXPECT_EQ(listed() - c.in_world - c.elsewhere, c.made);
        int32_t placed = 0;
        // New cars are appended, so those made by the step start right after the ones listed by
        // the case.
        for (int32_t n = c.in_world + c.elsewhere + 1; n <= listed(); ++n)
            placed += traffic_sys.get_vehicle(n)->world == &world ? 1 : 0;
        EXPECT_EQ(placed, c.made) << "each on the free spawn node";
    }
}

TEST_F(TrafficTest, ACarOutOfViewIsASpareAfter200MsWhileTheCameraMovesAnd10000AtRest)
{
    world_view.cameras = views;
    ItemClass56b* car = listed_car(&world);
    ItemClass56b* away = listed_car(&other_world);
    // At game time 100000 this makes the car 99999 ms out of view, past both limits, so only its
    // being in another world keeps it from becoming a spare.
    away->out_of_view_time = 1;
    const struct
    {
        int32_t mode;
        uint32_t ago;
        int32_t spares;
    } cases[] = {
        {CamMan::mode_linear, 300, 1},    {CamMan::mode_linear, 200, 0},
        {CamMan::mode_eased, 201, 1},     {CamMan::mode_instant, 300, 0},
        {CamMan::mode_instant, 10000, 0}, {CamMan::mode_instant, 10001, 1},
    };
    // Both limits are strict. A linear or eased camera counts as moving and an instant one as at
    // rest, so 201 ms is enough in the first case while the second needs 10001.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.ago);
        views[world_view.current_view()].mode = c.mode;
        // Game time: the clock the cars stamp with, far ahead of real time.
        car->out_of_view_time = game_sys.total_game_time - c.ago;
        traffic_sys.step_cars(&camera, &world);
        EXPECT_EQ(is_spare(car->number), c.spares == 1);
        EXPECT_EQ(away->world, &other_world) << "another town's car stays where it is";
        EXPECT_EQ(away->out_of_view_time, 1u) << "and is not looked at";
    }
}

// The spares are gathered in list order and taken from the end: cars 1, 2 and 3 are found, 3 and 2
// are moved, and car 1 waits as entry 0.
TEST_F(TrafficTest, SparesAreMovedToASpawnNodeAtMostTwoAStep)
{
    for (int i = 0; i < 20; ++i)
        spawn_road(2);
    traffic_sys.measure_roads_in_view(); // 20 x 65536: two cars wanted
    cars(3, nullptr);                    // parked spares
    const int32_t before = listed();
    traffic_sys.step_cars(&camera, &world);
    EXPECT_EQ(traffic_sys.vehicle_spare_count, 3);
    // The spares are taken newest first.
    EXPECT_EQ(traffic_sys.get_vehicle(1)->world, nullptr);
    EXPECT_EQ(traffic_sys.get_vehicle(2)->world, &world);
    EXPECT_EQ(traffic_sys.get_vehicle(3)->world, &world);
    EXPECT_EQ(listed(), before + 5) << "and five new ones made";

    // Without a spawn node a spare tried for the test goes back to no world.
    traffic_sys.roads_in_view.clear();
    traffic_sys.step_cars(&camera, &world);
    EXPECT_EQ(traffic_sys.get_vehicle(1)->world, nullptr);
    EXPECT_EQ(traffic_sys.vehicle_spares[0], traffic_sys.get_vehicle(1)->number);
}

TEST_F(TrafficTest, SparesBeyondTheArraysWaitTheirTurn)
{
    // This second init replaces the limits from SetUp. Five times 1 is both the room for spares
    // and the longest list, so eight parked cars overfill the array by three and leave no room for
    // a new car.
    traffic_sys.init(1, 1); // room for 5
    cars(8, nullptr);
    traffic_sys.step_cars(&camera, &world);
    EXPECT_EQ(traffic_sys.vehicle_spare_count, 5);
    EXPECT_EQ(listed(), 8) << "the list is full already";
}

TEST_F(TrafficTest, SpawnNodesLieOnARoadDrawnAwayFromCrossingsWithLinksOfTheirKind)
{
    EXPECT_EQ(traffic_sys.pick_spawn_node(2).node, nullptr) << "no road drawn";
    const struct
    {
        int32_t kind, crossing, asked;
        bool found;
    } cases[] = {{2, 0, 2, true}, {2, 4, 2, false}, {1, 0, 2, false}, {1, 0, 1, true}};
    // Kind 2 marks nodes for cars and kind 1 nodes for walkers. A link with a crossing id other
    // than 0 rules its node out even when the kind fits.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.crossing << " " << c.asked);
        traffic_sys.roads_in_view.clear();
        ItemRoad* r = spawn_road(c.kind, 100.0f, 0.0f, c.crossing);
        const TrafficSys::Spawn s = traffic_sys.pick_spawn_node(c.asked);
        EXPECT_EQ(s.node != nullptr, c.found);
        if (c.found) {
            EXPECT_EQ(s.node->number, r->nodes[0]);
            EXPECT_EQ(s.sector, sector);
        }
    }
    // A node without links, and a road without nodes, give none.
    traffic_sys.roads_in_view.clear();
    ItemRoad* lone = add_road(area_def);
    const int32_t n = node(0.0f, 0.0f);
    graph().get_node(n)->spawn = new int32_t(2);
    lone->nodes = {n};
    traffic_sys.add_road_in_view(lone->number);
    EXPECT_EQ(traffic_sys.pick_spawn_node(2).node, nullptr);
    lone->nodes.clear();
    EXPECT_EQ(traffic_sys.pick_spawn_node(2).node, nullptr);
}

TEST_F(TrafficTest, CulledRoadsWeighByTheirDistanceAndAreChosenFirst)
{
    ItemRoad* near = spawn_road(2);
    // The helper lists its road as drawn, so the list is emptied here and the road is entered as
    // culled below, leaving one road in each list.
    traffic_sys.roads_in_view.clear();
    ItemRoad* seen = spawn_road(2);
    traffic_sys.add_road_out_of_view(near->number);
    // A culled road's area is divided by this distance: 65536 / 4 gives 16384.
    near->traffic_value = 4.0f;
    traffic_sys.measure_roads_in_view();
    traffic_sys.measure_roads_out_of_view();
    EXPECT_EQ(traffic_sys.area_in_view, 65536);
    EXPECT_EQ(traffic_sys.area_out_of_view, 16384);
    // Repeated so that a choice that only sometimes fell on the culled road would be caught.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(traffic_sys.pick_spawn_node(2).node->number, near->nodes[0]);
    // At distance 0 (inside the frustum though culled) a road weighs
    // nothing and the drawn one is taken.
    near->traffic_value = 0.0f;
    // The sum is kept between calls, so it has to be measured again before the new distance
    // affects the pick.
    traffic_sys.measure_roads_out_of_view();
    EXPECT_EQ(traffic_sys.area_out_of_view, 0);
    EXPECT_EQ(traffic_sys.pick_spawn_node(2).node->number, seen->nodes[0]);
}

TEST_F(TrafficTest, APlacedCarStandsOnItsNodeFacingAlongTheFirstLinkAtSpeed100)
{
    spawn_road(2, 0.0f, 100.0f); // the first link points along +y
    ItemClass56b* c = listed_car(nullptr);
    // Speed and time start at values other than the expected ones, so the checks prove that
    // placing the car resets them.
    c->speed = 250.0f;
    c->out_of_view_time = 5;
    const TrafficSys::Spawn s = traffic_sys.pick_spawn_node(2);
    ASSERT_NE(s.node, nullptr);
    traffic_sys.place_vehicle(*c, s, &world);
    EXPECT_EQ(c->world, &world);
    EXPECT_FLOAT_EQ(c->position.x, 1000.0f);
    EXPECT_FLOAT_EQ(c->position.y, 2000.0f);
    EXPECT_NEAR(c->angle1, pi / 2, 1e-5);
    EXPECT_EQ(c->speed, 100.0f);
    EXPECT_EQ(c->out_of_view_time, 0u);
    EXPECT_EQ(c->nodes[ItemClass56b::from], s.node->number);
}

TEST_F(TrafficTest, WalkersWantedAreFewerUntilSixInTheMorningAndAtLeastOne)
{
    // The walker limit goes up from 50 to 100 so that the 60 walkers wanted by day lie below it.
    traffic_sys.init(75, 100);
    // A step that goes on makes one walker.
    const struct
    {
        float minute;
        int32_t area, active, made;
    } cases[] = {
        {359.0f, 262144 * 60, 10, 1},
        {359.0f, 262144 * 60, 11, 0}, // 60 / 5, clamped to 10
        {360.0f, 262144 * 60, 10, 1},
        {360.0f, 262144 * 60, 11, 0}, // 06:00 still night
        {360.5f, 262144 * 60, 60, 1},
        {360.5f, 262144 * 60, 61, 0},
        {600.0f, 0, 1, 1},
        {600.0f, 0, 2, 0}, // at least one
        {100.0f, 0, 1, 1},
        {100.0f, 0, 2, 0},
    };
    // One walker is wanted per 262144 of area, so 60 by day. Up to and including minute 360 that
    // is divided by 5 to 12 and then held at 10. As with cars, the step stops only when more than
    // that are active, so 10 goes on and 11 does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minute << " " << c.area << " " << c.active);
        // The walkers are taken out of their world before the array frees them, so that the world
        // keeps no pointer to a freed unit.
        for (int32_t n = unit_array.count(); n >= 1; --n)
            if (Unit* u = unit_array.get(n))
                WorldSector::remove_unit(u);
        unit_array.free_all();
        for (int32_t i = 0; i < c.active; ++i)
            walker(&world);
        game_clock.minute = c.minute;
        traffic_sys.area_in_view = c.area;
        traffic_sys.step_walkers(&camera, &world);
        EXPECT_EQ(units() - c.active, c.made);
        if (c.made)
            EXPECT_EQ(unit_array.get(unit_array.count())->world, nullptr)
                << "no spawn node: out of every world";
    }
}

// Having more walkers than wanted is not enough to retire one. The first step leaves all three in
// place because the only spare has no actor; the second retires a walker that is itself a spare
// with one.
TEST_F(TrafficTest, AWalkerTooManyIsRetiredOnlyWhenASpareHasAnActor)
{
    for (int i = 0; i < 3; ++i)
        walker(&world);
    UnitClass24& spare = walker(nullptr); // a spare without an actor
    traffic_sys.area_in_view = 0;         // one wanted, three active
    traffic_sys.step_walkers(&camera, &world);
    EXPECT_EQ(units(), 4) << "nothing made";
    EXPECT_EQ(spare.world, nullptr);
    for (int32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(unit_array.get(n)->world, &world) << "nobody retired";

    // A spare in the world, out of view long enough, with an actor.
    UnitClass24& seen = *dynamic_cast<UnitClass24*>(unit_array.get(2));
    Actor actor;
    seen.actor = &actor;
    seen.block.out_of_view_since = float(game_sys.total_game_time - 20000);
    traffic_sys.step_walkers(&camera, &world);
    EXPECT_EQ(seen.world, nullptr) << "retired";
    EXPECT_EQ(seen.block.out_of_view_since, 0.0f);
    // The actor is a local that ends with this test, and TearDown detaches actors from items only,
    // so the unit must let go of it here.
    seen.actor = nullptr;
}

TEST_F(TrafficTest, ASpareWalkerIsPutOnASpawnNodeWithItsRouteStartingThere)
{
    ItemRoad* r = spawn_road(1);
    // The spot test asks the world's scene.
    world.scene = new Scene();
    world.scene->reset();
    world.has_scene = 1;
    // The sector has to enclose the spawn node at (1000, 2000, 0) for the spot to be accepted.
    world.scene->new_sector()->set_box(Box3{{0, 0, -100}, {4000, 4000, 100}});
    UnitClass24& w = walker(nullptr);
    // One road of 65536 is less than the 262144 for a walker, so the minimum of one applies, and
    // with nobody active the parked walker is used.
    traffic_sys.measure_roads_in_view();
    traffic_sys.step_walkers(&camera, &world);
    EXPECT_EQ(w.world, &world);
    EXPECT_EQ(w.block.current_node, r->nodes[0]);
    EXPECT_FLOAT_EQ(w.position.x, 1000.0f);
    EXPECT_FLOAT_EQ(w.position.y, 2000.0f);
}

} // namespace
