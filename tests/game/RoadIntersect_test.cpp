// Road crossings: built from the graph's crossing ids, the phases switching
// every 11000 ms of game time once the other phases' links are empty, the
// lamps of each phase on the traffic-light road, and the saved light state.
#include "RoadFixture.h"
#include "SavedBytes.h"

#include "grounds/RoadIntersect.h"
#include "items/ItemKinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using road_test::RoadFixture;
using road_test::RoadLayout;

// Crossing links are laid into the fixture's graph, the sector's intersection list is built from
// them, and the crossings are then stepped at chosen moments of game time. A link's lane_class
// carries its signal: 1 lets cars go, 0 stops them and -1 is the stopping state between. The links
// must carry their crossing id, phase and phase count before the list is built. Time comes from
// the global total_game_time, which the tests set to absolute values, so a step can jump over
// seconds at once.
class CrossingTest : public RoadFixture
{
protected:
    RoadIntersectList& list() { return *sector->intersections; }

    // A link of the crossing id with its phase and the crossing's phase count.
    PathLink* crossing_link(int32_t id, int32_t phase, int32_t phases = 2)
    {
        // The node count grows with each call, so every node gets an x of its own, 100 further on
        // than the one before.
        const int32_t a = node(float(graph().node_count()) * 100.0f, 0.0f);
        const int32_t b = node(float(graph().node_count()) * 100.0f, 50.0f);
        // Lane class 1 is deliberately a go signal, so a change to -1 by the list's build shows
        // up. Owner 0 keeps the link apart from the fixture's road, number 1.
        PathLink* l = link(a, b, 1, 0);
        l->intersection_number = id;
        l->extra_param = static_cast<uint8_t>(phase);
        l->intersection_kind = static_cast<uint8_t>(phases);
        return l;
    }
    // Sets the clock and runs exactly one step; the time between two calls is never simulated.
    static void at(uint32_t ms, RoadIntersect& x)
    {
        game_sys.total_game_time = ms;
        x.step();
    }
    void TearDown() override
    {
        // The clock is global and the base class resets only the frame time, so a late time left
        // here would reach the next test.
        game_sys.total_game_time = 0;
        RoadFixture::TearDown();
    }
};

// A crossing is a run of neighbouring links with one id, not the set of all links with it: 5, 5,
// 7, 5 gives three crossings of 2, 1 and 1 links, two of them with id 5.
TEST_F(CrossingTest, CrossingIdsInLinkOrderMakeACrossingEachTimeTheyChange)
{
    link(node(0, 0), node(0, 100)); // no crossing
    for (int32_t id : {5, 5, 7, 5})
        crossing_link(id, 1, id == 7 ? 3 : 2);
    list().build(graph());
    ASSERT_EQ(list().count(), 3);
    const int32_t ids[] = {5, 7, 5}, phases[] = {2, 3, 2}, links[] = {2, 1, 1};
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const RoadIntersect& x = *list().get(n);
        EXPECT_EQ(x.index, n);
        EXPECT_EQ(x.crossing_id, ids[n - 1]);
        EXPECT_EQ(x.phase_count, phases[n - 1]);
        EXPECT_EQ(x.link_count(), links[n - 1]);
        EXPECT_EQ(x.phase, 0);
        EXPECT_EQ(x.switch_time, 0u);
    }
    // Link 1 is the plain link made first, so the first crossing link is number 2.
    EXPECT_EQ(list().get(1)->links[0], graph().get_link(2));
    EXPECT_EQ(list().find(5), 3) << "the last with the id";
    EXPECT_EQ(list().find(9), 0);
    EXPECT_EQ(graph().get_link(1)->lane_class, 1) << "a link of no crossing keeps its signal";
    EXPECT_EQ(graph().get_link(2)->lane_class, -1) << "a phased link starts stopping";
    EXPECT_GE(list().get(1)->links.capacity(), 8u);

    // A freed number is taken again at once.
    list().remove(2);
    EXPECT_EQ(list().add_new(), 2);
    list().free();
    EXPECT_EQ(list().count(), 0);
}

// A crossing starts in phase 0, where its phased links are stopping, and enters phase 1 once 11000
// ms have passed since switch_time, here 0.
TEST_F(CrossingTest, PhasesStartAtElevenSecondsAndAlternateWhenNobodyWaits)
{
    PathLink* one = crossing_link(5, 1);
    PathLink* two = crossing_link(5, 2);
    PathLink* free_way = crossing_link(5, RoadIntersect::no_signal);
    free_way->lane_class = 1;
    list().build(graph());
    RoadIntersect& x = *list().get(1);

    at(10999, x);
    EXPECT_EQ(x.phase, 0);
    EXPECT_EQ(one->lane_class, -1);
    at(11000, x);
    EXPECT_EQ(x.phase, 1);
    EXPECT_EQ(x.switch_time, 11000u);
    // No link has a car on it, so the change begins and ends within the same step.
    EXPECT_EQ(x.switching, 0);
    EXPECT_EQ(one->lane_class, 1);
    EXPECT_EQ(two->lane_class, 0);
    EXPECT_EQ(free_way->lane_class, 1) << "no signal: untouched";

    // Each row is a time with the phase and the two signals expected then. A switch at 11000 makes
    // 21999 still phase 1 (10999 ms elapsed) and 22000 phase 2; after the last phase comes phase 1
    // again, not 0.
    const struct
    {
        uint32_t ms;
        int32_t phase;
        int8_t one, two;
    } steps[] = {{21999, 1, 1, 0}, {22000, 2, 0, 1}, {32999, 2, 0, 1},
                 {33000, 1, 1, 0}, {44000, 2, 0, 1}, {55000, 1, 1, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.ms);
        at(s.ms, x);
        EXPECT_EQ(x.phase, s.phase);
        EXPECT_EQ(one->lane_class, s.one);
        EXPECT_EQ(two->lane_class, s.two);
        EXPECT_TRUE(road_node_may_go(*free_way));
    }
    EXPECT_EQ(road_node_may_go(*one), true);
    EXPECT_EQ(road_node_may_go(*two), false);
}

// A change has two stages: the phase number moves on at once and switching is set, but the new
// phase's links get their go signal only when the old phase's links are empty.
TEST_F(CrossingTest, AnOccupiedLinkOfTheEndingPhaseHoldsTheChange)
{
    PathLink* one = crossing_link(5, 1);
    PathLink* two = crossing_link(5, 2);
    list().build(graph());
    RoadIntersect& x = *list().get(1);
    at(11000, x);
    one->use_count = 1; // a car still on the crossing
    at(22000, x);
    EXPECT_EQ(x.phase, 2);
    EXPECT_EQ(x.switching, 1);
    EXPECT_EQ(one->lane_class, -1) << "stopping";
    EXPECT_EQ(two->lane_class, 0) << "not yet";
    EXPECT_EQ(x.light_of_phase(1), RoadIntersect::lamp_changing);
    EXPECT_EQ(x.light_of_phase(2), RoadIntersect::lamp_stop);
    at(30000, x);
    EXPECT_EQ(x.switching, 1) << "still waiting";
    // The time of the last completed change is kept while the crossing waits, so it still reads
    // 11000 here.
    EXPECT_EQ(x.switch_time, 11000u);

    one->use_count = 0;
    at(30100, x);
    EXPECT_EQ(x.switching, 0);
    EXPECT_EQ(one->lane_class, 0);
    EXPECT_EQ(two->lane_class, 1);
    EXPECT_EQ(x.switch_time, 30100u) << "the phase holds 11000 ms from its real start";
    // 41099 - 30100 is 10999, one short of the limit; counting from 22000 would have switched long
    // before.
    at(41099, x);
    EXPECT_EQ(x.phase, 2);
    at(41100, x);
    EXPECT_EQ(x.phase, 1);
}

// The lamp is worked out from the clock when asked for. After the one step at 11000 only the clock
// moves, so the phase stays 1 throughout.
TEST_F(CrossingTest, LampsShowChangingForHalfASecondThenGoThenChangingFromElevenSeconds)
{
    crossing_link(5, 1);
    crossing_link(5, 2);
    list().build(graph());
    RoadIntersect& x = *list().get(1);
    at(11000, x);
    const struct
    {
        // Lamp values are 1 for stop, 2 for changing and 3 for go. With the switch at 11000, 500
        // ms elapsed still shows 2, 501 shows 3, and 22000, at 11000 elapsed, shows 2 again
        // although no step has switched the phase.
        uint32_t ms;
        int32_t one, two;
    } cases[] = {{11000, 2, 1}, {11500, 2, 1}, {11501, 3, 1}, {21999, 3, 1}, {22000, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        game_sys.total_game_time = c.ms;
        EXPECT_EQ(x.light_of_phase(1), c.one);
        EXPECT_EQ(x.light_of_phase(2), c.two);
    }
    EXPECT_EQ(x.light_of_phase(RoadIntersect::no_signal), RoadIntersect::lamp_go);
    EXPECT_EQ(x.light_of_phase(3), RoadIntersect::lamp_stop) << "a phase without links";
}

TEST_F(CrossingTest, TheLampsOfEachLaneGroupFollowTheirPhase)
{
    tables.add_def("TP_TRAFFIC_CAR", 56, 194);
    RoadLayout s;
    s.points = {{0, 0, 0, 2}, {100, 0, 0, 2}, {50, -50, 0, 2}, {50, 50, 0, 2}};
    s.lights = {{0, 0, 0, 0, 1}, {10, 0, 0, 0, 1}, {20, 0, 0, 0, 1}};
    // The first lane group runs from point 1 to 2 and has lights 1 and 3, the second from point 3
    // to 4 with light 2. Lamps 1 and 3 therefore change together, against lamp 2.
    s.lanes = {{1, {1}, {2}, {}, {1, 3}}, {2, {3}, {4}, {}, {2}}};
    ItemRoad* r = add_road(road_definition(s));
    r->create_lights();
    // Building the road's graph also fills the sector's intersection list; the test never calls
    // the list's own build.
    r->build_path_graph(2);
    ASSERT_EQ(list().count(), 1);
    RoadIntersect& x = *list().get(1);
    EXPECT_EQ(x.light_item, r->number);
    auto lamp = [&](int32_t n) {
        // Light numbers count from 1. The plus promotes a narrower field to int for the
        // comparisons below.
        return +dynamic_cast<ItemKindD*>(r->light_item(n))->signal_state;
    };

    at(100, x);
    EXPECT_EQ((std::vector<int>{lamp(1), lamp(2), lamp(3)}), (std::vector<int>{2, 2, 2}))
        << "every link stopping";
    at(11000, x);
    EXPECT_EQ((std::vector<int>{lamp(1), lamp(2), lamp(3)}), (std::vector<int>{2, 1, 2}));
    at(12000, x);
    EXPECT_EQ((std::vector<int>{lamp(1), lamp(2), lamp(3)}), (std::vector<int>{3, 1, 3}));
    at(22000, x);
    EXPECT_EQ((std::vector<int>{lamp(1), lamp(2), lamp(3)}), (std::vector<int>{1, 2, 1}));

    // Unbound, the lamps stay as they were; bound again through the road
    // the first link with a light object names.
    list().unbind_lights();
    EXPECT_EQ(x.light_item, 0);
    // 34000 is 12000 ms after the last switch, so phase 1 returns and lamp 1 would show 2;
    // unbound, it keeps the 1 set at 22000.
    at(34000, x);
    EXPECT_EQ(lamp(1), 1);
    list().bind_lights(*sector);
    EXPECT_EQ(x.light_item, r->number);
    // Binding sets the lamps by itself, as no step has run since.
    EXPECT_EQ(lamp(1), 2);
    item_array.remove_item(r->number);
    x.step(); // a light road that is gone does nothing
}

// ---- saved list

// The list's load with the graph's link count, for SavedBytes.
struct Saved
{
    RoadIntersectList& list;
    // Passed to load as the limit for the link count in a record.
    int32_t links;
    int save(File& f) const { return list.save(f); }
    int load(File& f) { return list.load(f, links); }
};

TEST_F(CrossingTest, TheSavedListGivesLiveCrossingsOfEqualNumberAndPhasesTheirLightState)
{
    for (int32_t id : {5, 5, 7})
        crossing_link(id, 1, id == 7 ? 3 : 2);
    list().build(graph());
    // Slot 2 becomes a fresh crossing without links, and its id and phase count are put back by
    // hand. Its record is still as long as that of crossing 1 with two links.
    list().remove(2);
    list().add_new();
    list().get(2)->crossing_id = 7;
    list().get(2)->phase_count = 3;
    RoadIntersect& x = *list().get(1);
    at(11000, x);
    x.switching = 1;
    // 99 goes into the saved bytes, so the load below can show that it does not replace the live
    // value 4.
    x.light_item = 99;
    SavedBytes io;
    Saved saved{list(), graph().link_count()};
    const std::vector<uint8_t> bytes = io.written(saved);
    // N, then per slot a marker and a 37-byte block with its length.
    ASSERT_EQ(bytes.size(), 4u + 2 * (4 + 2 + 37));

    x.phase = 0, x.switch_time = 0, x.switching = 0, x.light_item = 4;
    list().get(2)->phase_count = 4; // no longer the saved crossing
    list().get(2)->phase = 2;
    ASSERT_EQ(io.read(saved, bytes), 1);
    EXPECT_EQ(x.phase, 1);
    EXPECT_EQ(x.switch_time, 11000u);
    EXPECT_EQ(x.switching, 1);
    EXPECT_EQ(x.light_item, 4) << "the live binding stays";
    EXPECT_EQ(x.link_count(), 2);
    EXPECT_EQ(list().get(2)->phase, 2) << "other phases: ignored";
    list().get(2)->phase_count = 3;
    list().get(2)->phase = 0;
    // Puts back the last value that differs from the saved state, so that saving again must give
    // identical bytes.
    x.light_item = 99;
    EXPECT_EQ(io.written(saved), bytes);

    // Damaged records change nothing.
    const size_t record = 4 + 4 + 2;
    // Offsets count from the start of the first record's block, which follows the list count, the
    // marker and the block length. The switching flag at 24 is a single byte, so only the low byte
    // of the value is written there.
    auto with = [&](size_t offset, int32_t v) {
        std::vector<uint8_t> b = bytes;
        std::memcpy(&b[record + offset], &v, offset == 24 ? 1 : 4);
        return b;
    };
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a number not its slot", with(0, 2)},
        {"a phase past the count", with(12, 3)},
        {"a switching flag of 2", with(24, 2)},
        {"more links than the graph", with(29, 50)},
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // These differ from the saved 1, 11000 and 1, so even a partly applied record would be
        // noticed. In the cut-short case the first record is whole and only the second lacks 5
        // bytes, yet crossing 1 must not change: nothing is applied before the entire list has
        // been read.
        x.phase = 2, x.switch_time = 5, x.switching = 0;
        EXPECT_EQ(io.read(saved, c.bytes), 0);
        EXPECT_EQ(x.phase, 2);
        EXPECT_EQ(x.switch_time, 5u);
        EXPECT_EQ(list().count(), 2);
    }
}

} // namespace
