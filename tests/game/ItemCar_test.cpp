// Road cars: the choice of lanes, cruising speed and acceleration, the gap
// to a car ahead, stops for missing roads, lane stops and crossing traffic,
// the speed through curves, empty links and loops, link registration, a
// way that has gone, spawn points, visibility and the saved block.
#include "ItemSaveFile.h"
#include "RoadFixture.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "support/TestFloor.h"

#include "en/GameSettings.h"
#include "en3d/Camera.h"
#include "en3d/Scene.h"
#include "ilib/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace {

using road_test::RoadFixture;

// Builds small road graphs, puts cars (ItemClass56b) on them, lets game time pass through drive()
// and reads back position, speed, node list and link registration. Every test starts from the
// fixture's graph and adds its own nodes and links. Where one test runs several driving cases, the
// earlier cars and roads stay in the graph, so those cases are laid out at different y values to
// keep them from meeting. CarTest adds a way to place a car part way along a link, and CarSaveTest
// adds a save file and loose cars to load into.
constexpr float pi = 3.14159265f;

class CarTest : public RoadFixture
{
protected:
    // A car standing on the link at a travelled distance, listed on it.
    ItemClass56b* parked(int32_t a, int32_t b, float at)
    {
        // The link from a to b must exist and have a length above 0, since its pointer is used
        // unchecked and progress divides by the length. With at = 600 on a link of 1000 along x
        // from the origin, the car stands at x = 600 with progress 0.6. The height stays that of
        // node a, so this suits level links.
        ItemClass56b* c = car(a, b);
        const PathLink* l = c->link_between(a, b);
        const D3DVECTOR& p = l->a->position;
        c->set_position(p.x + l->direction.x * at, p.y + l->direction.y * at, p.z);
        c->progress = at / l->length;
        c->travelled = at;
        c->enter_link();
        return c;
    }
    static float x_of(const ItemClass56b* c) { return c->position.x; }
};

TEST_F(CarTest, LanesOfValue1AreTakenTwiceInThreeAndLanesOfValueMinus1Last)
{
    // Each case gives the lanes leaving one node and how often each may be taken in 300 draws.
    // Lane 1 next to lane 0 should come up about 200 times, and the band of 30 either side absorbs
    // chance. Lane -1 must stay at 0 while another lane exists, yet takes all 300 when it is
    // alone.
    struct Case
    {
        std::vector<int8_t> lanes;                   // of the links leaving the node
        std::map<int8_t, std::pair<int, int>> share; // lane: least and most of 300
    };
    const Case cases[] = {
        {{1, 0, -1}, {{1, {170, 230}}, {0, {70, 130}}, {-1, {0, 0}}}},
        {{0, -1}, {{0, {300, 300}}, {-1, {0, 0}}}},
        {{1, -1}, {{1, {300, 300}}, {-1, {0, 0}}}},
        {{-1}, {{-1, {300, 300}}}},
    };
    for (const Case& c : cases) {
        // A new hub for each case, although at the same place, so that only this case's links
        // leave it.
        const int32_t hub = node(0, 0);
        std::map<int32_t, int8_t> lane_of;
        for (size_t k = 0; k < c.lanes.size(); ++k) {
            const int32_t to = node(100, 100.0f * static_cast<float>(k));
            link(hub, to, c.lanes[k]);
            lane_of[to] = c.lanes[k];
        }
        std::map<int8_t, int> taken;
        ItemClass56b* driver = car(hub);
        for (int i = 0; i < 300; ++i) {
            // The reset empties the node list, so the start node has to be set again before each
            // draw; otherwise there would be no node to choose a way from.
            driver->reset();
            driver->set_node(ItemClass56b::from, hub);
            driver->choose_nodes();
            // at() throws if the car picked a node that no link from the hub leads to, which fails
            // the test instead of counting a wrong lane.
            ++taken[lane_of.at(driver->nodes[ItemClass56b::to])];
        }
        // A lane that was not drawn gets a count of 0 from the map's operator[], which is what the
        // {0, 0} ranges check.
        for (const auto& [lane, range] : c.share) {
            EXPECT_GE(taken[lane], range.first) << "lane " << +lane;
            EXPECT_LE(taken[lane], range.second) << "lane " << +lane;
        }
    }
}

TEST_F(CarTest, CruisingSpeedsSpreadOver200To300)
{
    // The starting values lie outside any sensible speed, so the first car replaces both.
    float low = 1e9f, high = 0.0f;
    const int32_t at = node(0, 0);
    for (int i = 0; i < 60; ++i) {
        const ItemClass56b* c = car(at);
        low = std::min(low, c->cruise_speed);
        high = std::max(high, c->cruise_speed);
    }
    EXPECT_GE(low, 200.0f);
    EXPECT_LE(high, 300.0f);
    // Guards against all cars getting nearly the same speed, which the two range checks alone
    // would accept.
    EXPECT_GT(high - low, 50.0f);
}

TEST_F(CarTest, AFreeCarAcceleratesAt50UpToItsCruisingSpeedAndNeverAbove)
{
    // The car covers about 1771 units in the 10 s below (529 while accelerating, 1242 at cruise),
    // so the road cannot run out under it.
    const std::vector<int32_t> way = straight(30, 1000.0f);
    ItemClass56b* c = car(way[0]);
    c->cruise_speed = 230.0f;
    float highest = 0.0f;
    for (int frame = 1; frame <= 100; ++frame) {
        drive({c}, 0.1f);
        const float t = 0.1f * static_cast<float>(frame);
        highest = std::max(highest, c->speed);
        // Up to 4.6 s the speed follows 50 t and the place 25 t squared: at t = 2 that is a speed
        // of 100 at x = 100, with 1.05 allowed. The tolerance grows with the distance because the
        // car moves in steps, not by the exact formula.
        if (t <= 230.0f / 50.0f) {
            ASSERT_NEAR(c->speed, 50.0f * t, 1e-3) << t;
            ASSERT_NEAR(x_of(c), 25.0f * t * t, 0.01f * 25.0f * t * t + 0.05f) << t;
        }
    }
    // Exact equality on purpose: the speed has to land on the cruising speed itself, not just come
    // near it.
    EXPECT_EQ(c->speed, 230.0f);
    EXPECT_LE(highest, 230.0f);
    // 4.6 s to cruise, then 5.4 s at it.
    EXPECT_NEAR(x_of(c), 230.0f * 230.0f / 100.0f + 5.4f * 230.0f, 5.0f);
    EXPECT_NEAR(c->position.y, 0.0f, 1e-3);
    EXPECT_NEAR(c->angle1, 0.0f, 1e-4) << "it faces along the road";
}

TEST_F(CarTest, AFrameCountsAtMostOneSecondAndAnEmptyFrameMovesNothing)
{
    const std::vector<int32_t> way = straight(4, 1000.0f);
    ItemClass56b* c = car(way[0]);
    drive({c}, 0.0f);
    // The frame time is set by hand and drive_step() called directly, so that the length of this
    // one frame is exactly known.
    game_sys.frame_game_time = 0;
    c->drive_step();
    EXPECT_EQ(c->speed, 0.0f);
    EXPECT_EQ(x_of(c), 0.0f);
    // 5000 ms count as 1 s: the speed becomes 50 and the distance half of 50, which is 25. Without
    // the limit the car would be at its cruising speed, 200 or more, after this frame.
    game_sys.frame_game_time = 5000;
    c->drive_step();
    EXPECT_NEAR(c->speed, 50.0f, 1e-3);
    EXPECT_NEAR(x_of(c), 25.0f, 0.5f);
}

// A spare, out of every world and off the roads, stands still frame after
// frame; put back on a road it drives again.
TEST_F(CarTest, ASpareCarInNoWorldStandsStill)
{
    const std::vector<int32_t> way = straight(4, 1000.0f);
    ItemClass56b* c = car(way[0]);
    c->reset();
    c->set_world(nullptr);
    ASSERT_EQ(c->world, nullptr);
    // Any value other than 0 will do; it shows that the step clears the word even for a car that
    // does not drive.
    c->step_word = 7;
    const D3DVECTOR at = c->position;
    drive({c}, 3.0f);
    EXPECT_EQ(c->speed, 0.0f);
    EXPECT_EQ(c->position.x, at.x);
    EXPECT_EQ(c->position.y, at.y);
    EXPECT_EQ(c->step_word, 0u);
    EXPECT_EQ(c->registrations, 0);

    // The way back onto the road: first the world, then the start node, then the choice of the
    // nodes that follow from it.
    c->set_world(&world);
    c->set_node(ItemClass56b::from, way[0]);
    c->choose_nodes();
    drive({c}, 1.0f);
    EXPECT_NEAR(c->speed, 50.0f, 1e-3) << "on the road again it accelerates";
}

TEST_F(CarTest, ACarBehindAnotherKeepsA20UnitGapAndNeverPassesIt)
{
    struct Case
    {
        int leader_link; // 1 the follower's own, 2 the next
        float leader_at;
    };
    for (const Case& c : {Case{1, 600.0f}, Case{2, 100.0f}}) {
        SCOPED_TRACE(c.leader_link);
        // The y value, 5000 for the first case and 10000 for the second, keeps the new follower
        // clear of the cars left from the case before.
        const std::vector<int32_t> way = straight(4, 1000.0f, 0.0f, 5000.0f * c.leader_link);
        ItemClass56b* leader = parked(way[static_cast<size_t>(c.leader_link - 1)],
                                      way[static_cast<size_t>(c.leader_link)], c.leader_at);
        ItemClass56b* follower = car(way[0]);
        const float leader_x = x_of(leader);
        float nearest = 1e9f;
        for (int i = 0; i < 300; ++i) {
            // Only the follower is driven, so the leader stands still for the whole 30 s and
            // leader_x stays valid.
            drive({follower}, 0.1f);
            nearest = std::min(nearest, leader_x - x_of(follower));
        }
        // Half lengths of 50 each and the gap.
        EXPECT_GE(nearest, 120.0f - 0.5f);
        // The lower bound alone would also pass for a car that never came near; this one makes it
        // close up to within 10 units of the 120 it must keep.
        EXPECT_LE(leader_x - x_of(follower), 130.0f) << "it closed up";
        EXPECT_EQ(follower->speed, 0.0f);
    }
}

TEST_F(CarTest, ACarAtAForkIsNotHeldByACarOnTheWayItDoesNotTake)
{
    const std::vector<int32_t> way = straight(4, 1000.0f);
    const int32_t aside = node(1000, 1000);
    link(way[1], aside);
    link(aside, node(1000, 2000));
    parked(way[1], aside, 60.0f); // just past the fork, standing
    ItemClass56b* c = car(way[0], way[1]);
    // Two links leave way[1], so the next node is fixed by hand; left to the random choice, the
    // car might turn towards the parked one.
    c->set_node(ItemClass56b::after, way[2]);
    // A fixed speed makes the distance known: 625 units in the first 5 s and 750 in the next 3
    // reach x = 1375, well past the fork at 1000.
    c->cruise_speed = 250.0f;
    drive({c}, 8.0f);
    EXPECT_GT(x_of(c), 1100.0f);
    EXPECT_NEAR(c->position.y, 0.0f, 1e-2);
}

TEST_F(CarTest, ACarStopsBeforeALinkWhoseRoadIsMissing)
{
    const std::vector<int32_t> way = straight(4, 1000.0f);
    // Links are numbered from 1 in the order they are made, so 2 is the one from way[1] to way[2].
    // An owner that names no road closes the link, unlike the owner 0 used further down, which
    // leaves it open.
    graph().get_link(2)->owner = 9; // names no road item
    ItemClass56b* c = car(way[0]);
    drive({c}, 30.0f);
    EXPECT_EQ(c->nodes[ItemClass56b::from], way[0]);
    EXPECT_LT(x_of(c), 1000.0f);
    EXPECT_EQ(c->speed, 0.0f);

    // A link of no road at all has no cars on it.
    graph().get_link(2)->owner = 0;
    drive({c}, 10.0f);
    EXPECT_GT(x_of(c), 1000.0f);
}

TEST_F(CarTest, LaneStopsAheadOfALinkOfLaneValue1)
{
    struct Case
    {
        int8_t own, next;
        float start_speed, start_at;
        bool stops;
    };
    // The pair of values decides: a car on a link of value 1 stops when the next link has another
    // value, be it 0 or -1. In the third case the stopping place at 930 is only 50 units ahead of
    // a car doing 300, too close for a -1 link to hold it.
    const Case cases[] = {
        {1, 0, 0, 0, true},       // a stop lane
        {1, -1, 0, 0, true},      // far enough to stop
        {1, -1, 300, 880, false}, // too near at speed: it goes on
        {0, 0, 0, 0, false},      // only from a link of value 1
        {1, 1, 0, 0, false},
    };
    float y = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << +c.own << " " << +c.next << " " << c.start_speed);
        y += 5000.0f;
        const std::vector<int32_t> way = straight(3, 1000.0f, 0.0f, y);
        // The road just laid has two links, the last two in the graph: the one before last is the
        // car's own and the last is the one it drives towards.
        graph().get_link(graph().link_count() - 1)->lane_class = c.own;
        graph().get_link(graph().link_count())->lane_class = c.next;
        ItemClass56b* car_on = c.start_at > 0 ? parked(way[0], way[1], c.start_at) : car(way[0]);
        car_on->cruise_speed = 300.0f;
        // Set after the car has been placed, so that it enters the first frame already moving at
        // this speed.
        car_on->speed = c.start_speed;
        drive({car_on}, 20.0f);
        if (c.stops) {
            // The link's start less the half length and the gap.
            EXPECT_NEAR(x_of(car_on), 930.0f, 1.0f);
            EXPECT_EQ(car_on->speed, 0.0f);
        } else {
            EXPECT_GT(x_of(car_on), 1000.0f);
        }
    }
}

// A lane stop the car has already reached (at a distance of 0 or less) is
// passed over only off a link of lane value 1; off a link of a higher
// value the car still stops.
TEST_F(CarTest, AReachedLaneStopIsIgnoredOnlyOffALinkOfLaneValue1)
{
    struct Case
    {
        int8_t own;
        bool stops;
    };
    // Both cars start at 990, beyond the stopping place at 1000 - 50 - 20 = 930, so the distance
    // left is -60. Only the value of the car's own link differs between the cases.
    const Case cases[] = {{1, false}, {2, true}};
    float y = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(+c.own);
        y += 5000.0f;
        const std::vector<int32_t> way = straight(3, 1000.0f, 0.0f, y);
        graph().get_link(graph().link_count() - 1)->lane_class = c.own;
        graph().get_link(graph().link_count())->lane_class = 0;
        // Its front already past the next link's start.
        ItemClass56b* car_on = parked(way[0], way[1], 990.0f);
        car_on->cruise_speed = 300.0f;
        drive({car_on}, 20.0f);
        if (c.stops) {
            EXPECT_LT(x_of(car_on), 1000.0f);
        } else {
            EXPECT_GT(x_of(car_on), 1000.0f);
        }
    }
}

TEST_F(CarTest, ACarWaitsShortOfAJunctionThatAnotherCarReachesFirst)
{
    struct Case
    {
        float degrees; // between the two links
        float stop_short;
    };
    // The stopping distance is 32 over the tangent of half the angle: 32 at 90 degrees, as the
    // tangent of 45 degrees is 1, and about 55.4 at 60 degrees. The sharper the angle, the earlier
    // the two lanes come close to each other.
    const Case cases[] = {{90.0f, 32.0f}, {60.0f, 32.0f / std::tan(pi / 6.0f)}};
    float y = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        y += 10000.0f;
        const std::vector<int32_t> way = straight(3, 1000.0f, 0.0f, y);
        const float a = c.degrees * pi / 180.0f;
        // Puts the side node 1000 units from the junction at the wanted angle, so both links are
        // equally long. For 60 degrees that is x = 500 and 866 below the road.
        const int32_t side = node(1000.0f - 1000.0f * std::cos(a), y - 1000.0f * std::sin(a));
        link(side, way[1]);
        parked(side, way[1], 990.0f); // at the junction already
        ItemClass56b* waiting = car(way[0]);
        // The car at the junction is not driven and so does not clear it, which lets the final
        // waiting place be measured.
        drive({waiting}, 20.0f);
        // The gap of 20 comes on top of the stopping distance: x is 948 at 90 degrees and about
        // 924.6 at 60.
        EXPECT_NEAR(x_of(waiting), 1000.0f - c.stop_short - 20.0f, 1.0f);
        EXPECT_EQ(waiting->speed, 0.0f);
    }
}

TEST_F(CarTest, CarsMeetingAtAJunctionPassItOneAfterTheOther)
{
    struct Case
    {
        float main_at, side_at; // travelled on their links of 1000
    };
    // Far off, and both waiting at the junction already.
    float y = 0.0f;
    // In the second case the main car starts at 948, just where a car waits at a right-angled
    // junction (1000 - 32 - 20), and the side car 2 units nearer. Both could then wait for each
    // other, so this pair checks that one of them gets to go.
    for (const Case& c : {Case{0.0f, 100.0f}, Case{948.0f, 950.0f}}) {
        SCOPED_TRACE(c.main_at);
        y += 10000.0f;
        const std::vector<int32_t> way = straight(4, 1000.0f, 0.0f, y);
        const int32_t side = node(1000, y - 1000);
        link(side, way[1]);
        ItemClass56b* main_road = c.main_at > 0 ? parked(way[0], way[1], c.main_at) : car(way[0]);
        ItemClass56b* side_road = parked(side, way[1], c.side_at); // the nearer
        main_road->cruise_speed = side_road->cruise_speed = 250.0f;
        // 0 means not past yet, which works because the frames are counted from 1.
        int main_past = 0, side_past = 0;
        for (int frame = 1; frame <= 400 && !(main_past && side_past); ++frame) {
            drive({main_road, side_road}, 0.1f);
            // The junction node becomes the car's from node once it has driven over it.
            if (!main_past && main_road->nodes[ItemClass56b::from] == way[1]) {
                main_past = frame;
            }
            if (!side_past && side_road->nodes[ItemClass56b::from] == way[1]) {
                side_past = frame;
            }
        }
        ASSERT_GT(side_past, 0) << "neither waits for the other for ever";
        ASSERT_GT(main_past, 0);
        EXPECT_LT(side_past, main_past) << "the nearer goes first";
    }
}

TEST_F(CarTest, ACarTakesACurveAtMostAtTheSquareRootOf100TimesItsRadius)
{
    // Three links of 1000 with a right-angled bend after the first, and a longer one at the end so
    // that the car still has road after the curve.
    const int32_t a = node(0, 0), bend = node(1000, 0), b = node(1000, 1000), c = node(1000, 2000);
    link(a, bend);
    link(bend, b);
    link(b, c);
    link(c, node(1000, 5000));
    ItemClass56b* driver = car(a);
    driver->cruise_speed = 300.0f;
    float fastest = 0.0f, at_bend = 0.0f;
    for (int i = 0; i < 200 && !at_bend; ++i) {
        // Short frames let the speed be read close to the bend. Within one frame of 50 ms a car
        // can gain 2.5, which the 2 percent allowed on the limit below covers.
        drive({driver}, 0.05f, 50);
        if (driver->nodes[ItemClass56b::from] == bend) {
            at_bend = driver->speed;
        }
        fastest = std::max(fastest, driver->speed);
    }
    // Radius: half the next link over the sine of 90 degrees.
    const float limit = std::sqrt(100.0f * 500.0f);
    ASSERT_GT(at_bend, 0.0f);
    EXPECT_LE(at_bend, limit * 1.02f);
    // Shows that the car had been faster than the curve allows; otherwise a car that was slow all
    // along would pass.
    EXPECT_GT(fastest, limit + 20.0f) << "it slowed down for the curve";
    drive({driver}, 10.0f);
    EXPECT_GT(driver->position.y, 1000.0f) << "and drove on";
    EXPECT_NEAR(driver->position.x, 1000.0f, 1e-2);
}

TEST_F(CarTest, EmptyLinksArePassedAtOnceAndLoopsOfThemEndTheFrame)
{
    // b and b2 share one place, so the link between them has length 0 and no direction to take an
    // angle from.
    const int32_t a = node(0, 0), b = node(1000, 0), b2 = node(1000, 0), c = node(2000, 0);
    link(a, b);
    link(b, b2);
    link(b2, c);
    link(c, node(3000, 0));
    ItemClass56b* through = car(a);
    through->cruise_speed = 250.0f;
    float slowest = 1e9f;
    for (int i = 0; i < 120; ++i) {
        drive({through}, 0.1f);
        // At 6 s the car has cruised for a second and is near x = 875, still short of the empty
        // link at 1000. Any slowing for it therefore falls within the frames measured here.
        if (i >= 60) {
            slowest = std::min(slowest, through->speed);
        }
    }
    EXPECT_GT(x_of(through), 2000.0f);
    EXPECT_TRUE(std::isfinite(through->position.y));
    EXPECT_EQ(slowest, 250.0f) << "no curve where a link has no direction";

    // A ring of links that all have length 0.
    const int32_t r1 = node(0, 9000), r2 = node(0, 9000), r3 = node(0, 9000);
    link(r1, r2);
    link(r2, r3);
    link(r3, r1);
    ItemClass56b* ring = car(r1);
    drive({ring}, 2.0f);
    EXPECT_TRUE(std::isfinite(ring->position.x));
    EXPECT_EQ(ring->position.y, 9000.0f);
}

TEST_F(CarTest, ACarIsListedOnTheLinkItDrives)
{
    const std::vector<int32_t> way = straight(4, 500.0f);
    ItemClass56b* c = car(way[0]);
    c->cruise_speed = 250.0f;
    // One frame is enough to put the car on the lists of its first link and of the road.
    drive({c}, 0.1f);
    EXPECT_EQ(graph().get_link(1)->use_count, 1);
    EXPECT_EQ(road->entries, std::vector<int32_t>{c->number});
    EXPECT_EQ(c->registrations, 1);
    while (c->nodes[ItemClass56b::from] != way[1]) {
        drive({c}, 0.1f);
    }
    // One more frame before the check, so that the car has had a step on the new link to change
    // its registration.
    drive({c}, 0.1f);
    EXPECT_EQ(graph().get_link(1)->use_count, 0);
    EXPECT_EQ(graph().get_link(2)->use_count, 1);
    // Both links belong to the same road, so the road must still name the car once, not once for
    // each link.
    EXPECT_EQ(road->entries, std::vector<int32_t>{c->number});
    EXPECT_EQ(c->registrations, 1);
    item_array.remove_item(c->number);
    EXPECT_EQ(graph().get_link(2)->use_count, 0);
    EXPECT_TRUE(road->entries.empty());
}

TEST_F(CarTest, ACarWhoseWayHasGoneOrThatFindsNoneIsReset)
{
    const std::vector<int32_t> way = straight(3, 1000.0f);
    ItemClass56b* c = car(way[0]);
    drive({c}, 3.0f);
    ASSERT_GT(c->speed, 0.0f);
    // The car keeps node numbers from the old graph, which now mean other nodes or none. The lists
    // are set up anew before the shorter road is built.
    graph().empty();
    graph().init_lists();
    straight(2, 1000.0f); // other nodes, fewer of them
    const D3DVECTOR was = c->position;
    drive({c}, 0.1f);
    for (int32_t n : c->nodes) {
        EXPECT_EQ(n, 0);
    }
    EXPECT_EQ(c->progress, 0.0f);
    EXPECT_EQ(c->link, 0);
    EXPECT_EQ(c->position.x, was.x) << "it goes nowhere";

    // No link leaves this node, so the choice made while the car is being set up finds no way and
    // the car ends up with an empty node list.
    ItemClass56b* dead_end = car(node(5000, 5000));
    for (int32_t n : dead_end->nodes) {
        EXPECT_EQ(n, 0);
    }
}

TEST_F(CarTest, RefreshMovesTheNodeListOnByOneNode)
{
    const std::vector<int32_t> way = straight(5, 1000.0f);
    ItemClass56b* c = car(way[0], way[1]);
    c->set_node(ItemClass56b::after, way[2]);
    // Copied by value, because refresh() changes the car's own curve record.
    const CurvePoints before = *c->curve;
    c->refresh();
    // The former from and to nodes move down one place and the after node becomes the one driven
    // to. The last place stays 0 although way[3] exists: refresh() only shifts, it does not
    // choose.
    EXPECT_EQ(std::vector<int32_t>(c->nodes, c->nodes + 4),
              (std::vector<int32_t>{way[0], way[1], way[2], 0}));
    EXPECT_EQ(c->link, graph().get_link(2)->number);
    EXPECT_EQ(c->link_length, 1000.0f);
    EXPECT_EQ(c->progress, 0.0f);
    // The curve points move along with the nodes, and the last one is marked as not valid until a
    // new node is known.
    EXPECT_EQ(c->curve->points[1].x, before.points[2].x);
    EXPECT_EQ(c->curve->valid[3], 0);
}

TEST_F(CarTest, ASpawnPointIsFreeOutsideBothCarsHalfLengthsAndTheMargin)
{
    world.scene = new Scene();
    world.scene->reset();
    world.has_scene = 1;
    sector->world = &world;
    const int32_t at = node(0, 0);
    ItemClass56b* standing = car(at);
    ItemClass56b* asking = car(at);
    // Moved far off so that the car at the origin is alone there; the later check of that car's
    // own place would otherwise meet this one.
    asking->set_position(-9000, 0, 0);
    // 50 / 2 + 20 for the asking car, 50 / 2 for the other.
    struct Case
    {
        float x, y;
        int free;
    };
    // The limit is 25 + 20 + 25 = 70, measured in a straight line: 69 is taken and 71 is free. The
    // point (50, 50) is about 70.7 away and so free, which a check of each axis by itself would
    // get wrong.
    for (const Case& c : {Case{69, 0, 0}, Case{71, 0, 1}, Case{0, -69, 0}, Case{50, 50, 1}}) {
        EXPECT_EQ(asking->spot_is_free(c.x, c.y, 0, nullptr), c.free) << c.x << " " << c.y;
    }
    EXPECT_EQ(standing->spot_is_free(0, 0, 0, sector), 1) << "its own place";
    WorldSector elsewhere;
    EXPECT_EQ(asking->spot_is_free(0, 0, 0, &elsewhere), 1) << "no scene";
    // Undoes the assignment made at the start of this test, so the sector no longer points at the
    // world.
    sector->world = nullptr;
}

TEST_F(CarTest, CarsShowByTheTrafficSettingAndTheCameraDistance)
{
    ItemClass56b* c = car(node(0, 0));
    Camera camera;
    CameraView view = CameraView::defaults();
    // The setting is global, so it is put back at the end for the tests that follow.
    const uint8_t kept = game_settings.gs.outdoor_effect;
    struct Case
    {
        uint8_t setting;
        float distance;
        bool shown;
    };
    // Setting 0 hides cars, settings 1 and 2 show them up to a camera distance of 2500, which
    // itself still counts as near, and settings 3 and 4 show them even at 90000.
    const Case cases[] = {{0, 100, false},  {1, 2500, true},  {1, 2600, false}, {2, 100, true},
                          {2, 2501, false}, {3, 90000, true}, {4, 90000, true}};
    camera.floor_pass = 1;
    for (const Case& k : cases) {
        game_settings.gs.outdoor_effect = k.setting;
        view.distance = k.distance;
        // The camera works from its own view, so each new distance has to be handed over again.
        camera.copy_view(view);
        EXPECT_EQ(c->visible_in_pass(&camera, 0), k.shown) << +k.setting << " " << k.distance;
    }
    camera.floor_pass = 0;
    game_settings.gs.outdoor_effect = 0;
    EXPECT_TRUE(c->visible_in_pass(&camera, 0)) << "outside the floor pass";
    camera.floor_pass = 1;
    // The setting that shows cars at the greatest distance, so only the building floor can be what
    // hides the car here.
    game_settings.gs.outdoor_effect = 4;
    const int32_t kept_floor = pass_floor_number;
    pass_floor_number = add_test_floor();
    EXPECT_FALSE(c->visible_in_pass(&camera, 0)) << "while a building floor is drawn";
    floor_list.free();
    pass_floor_number = kept_floor;
    game_settings.gs.outdoor_effect = kept;
}

TEST_F(CarTest, TheOutOfViewTimeIsWhenItLeftTheView)
{
    ItemClass56b* c = car(node(0, 0));
    game_sys.total_game_time = 500;
    c->update_view_time();
    EXPECT_EQ(c->out_of_view_time, 500u);
    // The later time must not replace the first one, or the value would tell the last check
    // instead of the moment the car went out of view.
    game_sys.total_game_time = 900;
    c->update_view_time();
    EXPECT_EQ(c->out_of_view_time, 500u) << "kept while out of view";
}

class CarSaveTest : public CarTest
{
protected:
    ItemSaveFile file{"CAR.SAV"};

    // The caller owns the result and wraps it in a unique_ptr. The cast gives null if car_def
    // names an item of another class.
    ItemClass56b* fresh() { return dynamic_cast<ItemClass56b*>(ItemArray::create_item(car_def)); }
};

TEST_F(CarSaveTest, ACarComesBackWithItsWayCurveAndWorld)
{
    const std::vector<int32_t> way = straight(4, 1000.0f);
    ItemClass56b* c = car(way[0]);
    // Two seconds of driving give the speed, the distance and the progress values other than 0, so
    // a field left out of the file would show.
    drive({c}, 2.0f);
    c->out_of_view_time = 77;
    // The world has to sit in the world array, because the loaded car finds it again through that
    // array.
    const int32_t slot = world_array.add_new();
    c->set_world(world_array.get(slot));
    file.write(*c);

    std::unique_ptr<ItemClass56b> back(fresh());
    ASSERT_EQ(file.read(*back), 1);
    EXPECT_EQ(back->progress, c->progress);
    EXPECT_EQ(back->link_length, c->link_length);
    EXPECT_EQ(back->travelled, c->travelled);
    EXPECT_EQ(back->speed, c->speed);
    EXPECT_EQ(back->cruise_speed, c->cruise_speed);
    EXPECT_EQ(std::vector<int32_t>(back->nodes, back->nodes + 4),
              std::vector<int32_t>(c->nodes, c->nodes + 4));
    EXPECT_EQ(back->link, c->link);
    EXPECT_EQ(back->out_of_view_time, 77u);
    ASSERT_NE(back->curve, nullptr);
    EXPECT_EQ(std::memcmp(back->curve.get(), c->curve.get(), sizeof(CurvePoints)), 0);
    EXPECT_EQ(back->world, world_array.get(slot));
    EXPECT_EQ(back->reregister, 1) << "it registers on its link again";
    EXPECT_EQ(back->registrations, 0);
    // Loading a second object with the same number must not list the vehicle twice.
    EXPECT_EQ(traffic_sys.vehicles, std::vector<int32_t>{c->number});
    // Both cars let go of the world before its slot is removed, so that neither is left pointing
    // at a world that has gone.
    back->set_world(nullptr);
    c->set_world(nullptr);
    world_array.remove(slot);
}

TEST_F(CarSaveTest, TheBlocksAfterTheItemAreTheCarTheCurveAndTheWorld)
{
    ItemClass56b* with_curve = car(node(0, 0));
    std::unique_ptr<ItemClass56b> without(fresh()); // never initialised: no curve
    struct Case
    {
        ItemClass56b* car;
        uintmax_t blocks; // each with its 16-bit length
    };
    // 169 bytes with a curve and 67 without: a car that has no curve leaves out that block
    // together with its length.
    for (const Case& c :
         {Case{with_curve, 2 + 59 + 2 + 100 + 2 + 4}, Case{without.get(), 2 + 59 + 2 + 4}}) {
        file.write(*c.car);
        const auto whole = std::filesystem::file_size(file.path());
        {
            // Writes the same car again, but only its Item part, by naming the base class in the
            // call. The difference in file size is then what the car class adds. The inner scope
            // ends the File before the size is read.
            File f;
            f.create(file.path().c_str(), 0, 1);
            ASSERT_EQ(c.car->Item::save(f), 1);
        }
        EXPECT_EQ(whole - std::filesystem::file_size(file.path()), c.blocks);
    }
    file.write(*without);
    std::unique_ptr<ItemClass56b> back(fresh());
    ASSERT_EQ(file.read(*back), 1);
    EXPECT_NE(back->curve, nullptr) << "a loaded car drives with a curve record";
}

TEST_F(CarSaveTest, ALoadedCarRegistersAgainOnceOnItsLink)
{
    const std::vector<int32_t> way = straight(3, 1000.0f);
    ItemClass56b* c = parked(way[0], way[1], 300.0f);
    file.write(*c);
    // Takes the car off its link, so that the count of 1 seen later can only come from the loaded
    // car.
    c->deinit();
    ASSERT_EQ(graph().get_link(1)->use_count, 0);
    road->add_entry(c->number); // as the sector's lane pass lists it
    ASSERT_EQ(file.read(*c), 1);
    sector->add_object(c);
    // An empty frame keeps the car where it is, which shows that registering does not depend on
    // moving.
    game_sys.frame_game_time = 0;
    c->drive_step();
    EXPECT_EQ(graph().get_link(1)->use_count, 1);
    EXPECT_EQ(road->entries, std::vector<int32_t>{c->number});
    EXPECT_EQ(c->registrations, 1);
    // The request is cleared once it is done, so later steps do not register the car a second
    // time.
    EXPECT_EQ(c->reregister, 0);
}

TEST_F(CarSaveTest, DamagedDrivingValuesLoadAsACarWithoutAWay)
{
    const std::vector<int32_t> way = straight(3, 1000.0f);
    struct Case
    {
        // A pointer to a member, so that one loop can damage a different field in each case.
        float ItemClass56b::*field;
        float value;
    };
    const Case cases[] = {{&ItemClass56b::speed, NAN},
                          {&ItemClass56b::speed, -5.0f},
                          {&ItemClass56b::progress, 5.0f},
                          {&ItemClass56b::travelled, INFINITY},
                          {&ItemClass56b::link_length, NAN}};
    for (const Case& k : cases) {
        ItemClass56b* c = car(way[0]);
        drive({c}, 1.0f);
        c->*k.field = k.value;
        file.write(*c);
        std::unique_ptr<ItemClass56b> back(fresh());
        // The load itself succeeds: bad driving values cost the car its way, but do not make the
        // file unreadable.
        ASSERT_EQ(file.read(*back), 1);
        EXPECT_EQ(back->nodes[ItemClass56b::from], 0);
        EXPECT_EQ(back->speed, 0.0f);
        EXPECT_EQ(back->progress, 0.0f);
        ASSERT_NE(back->curve, nullptr);
    }
    ItemClass56b* c = car(way[0]);
    // Only the cruising speed is wrong here, and it is replaced by 200, the lower end of its
    // range, rather than cut down to 300.
    c->cruise_speed = 9000.0f;
    file.write(*c);
    std::unique_ptr<ItemClass56b> back(fresh());
    ASSERT_EQ(file.read(*back), 1);
    EXPECT_EQ(back->cruise_speed, 200.0f) << "a cruising speed out of its range";
}

TEST_F(CarSaveTest, AShortFileIsRefused)
{
    ItemClass56b* c = car(node(0, 0));
    file.write(*c);
    const auto size = std::filesystem::file_size(file.path());
    // The cuts end in different blocks. The world block at the end takes 6 bytes and the curve
    // block before it 102, so 1 byte less breaks the world block, 7 less reach into the curve, and
    // 110 less take 2 bytes off the car block.
    for (auto cut : {size - 1, size - 7, size - 110}) {
        std::filesystem::resize_file(file.path(), cut);
        std::unique_ptr<ItemClass56b> back(fresh());
        EXPECT_EQ(file.read(*back), 0) << cut;
        // Restores the whole file, since the next cut is again counted from the full size.
        file.write(*c);
    }
}

} // namespace
