// Lifts: calls and stop requests, the direction memory, one level a step,
// the doors' states with and without door items, boarding and the rider
// places, the leaving list, the frozen clock and the saved record.
#include "FloorFixture.h"

#include "en/GameSys.h"
#include "floors/Lift.h"
#include "items/ItemDoors.h"
#include "support/TempDir.h"
#include "support/TestFirm.h"

#include "ilib/File.h"
#include "support/TestUnits.h"

#include <fstream>
#include <iterator>

namespace {

using namespace floor_test;

// Sets up five floors at levels 1 to 5 and one lift that serves them, without door items. The
// clock does not run by itself: the tests write the game time and then call step, so each wait is
// exact.
class LiftTest : public FloorFixture
{
protected:
    Lift* lift = nullptr;
    // Index 0 is level 1. The floors belong to the floor list or the base fixture; these are plain
    // pointers to them.
    std::vector<Floor*> levels;

    void SetUp() override
    {
        FloorFixture::SetUp();
        levels.push_back(floor);
        // The base fixture's floor becomes level 1. The loop adds the others in rising order, so
        // the index in levels stays the level minus 1.
        floor->set_level(1);
        set_test_floors(*firm, {floor->number});
        for (int32_t l = 2; l <= 5; ++l) {
            Floor* f = floor_list.get(add_test_floor());
            set_test_floor_grid(*f, 32, 32);
            f->firm = firm->number;
            f->set_level(l);
            firm->add_floor(f->number);
            levels.push_back(f);
        }
        type(9, 9, 'X');
        lift = lift_list.get(lift_list.add_new(5));
        lift->firm = firm->number;
        lift->set_floors(1, 5);
        // The car over cells 10..13 x 10..13, facing 0 degrees.
        lift->car_item = item_array.add_item(def(9));
        Item& car = *item_array.get(lift->car_item);
        // The riders' places are worked out from this rectangle, so the cells expected in the
        // boarding test depend on it.
        car.set_rect_fields(10, 10, 13, 13);
        game_sys.speed = 1.0f;
        // Any value but 0 lets the clock count as running; at 0 the car would not go down.
        game_sys.frame_game_time = 33;
        game_sys.total_game_time = 1000;
    }
    void TearDown() override
    {
        // The lift refers to floors and items, so it is freed before the base fixture takes those
        // down.
        lift_list.free();
        FloorFixture::TearDown();
    }
    // The position is in world units; the level supplies both the height and the floor number, so
    // the two agree.
    Unit& unit_at(float x, float y, int32_t level = 1)
    {
        Unit& u = add_test_unit_of_class();
        u.position = {x, y, levels[static_cast<size_t>(level - 1)]->position.z};
        u.floor = levels[static_cast<size_t>(level - 1)]->number;
        return u;
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            lift->step();
    }
};

TEST_F(LiftTest, ACallWhereTheCarStandsOpensItOrIsIgnored)
{
    EXPECT_EQ(lift->doors, Lift::doors_closed) << "a new lift stands closed";
    lift->doors = Lift::doors_open;
    lift->set_call(1, 1);
    EXPECT_FALSE(lift->has_call(1)) << "ignored while open";
    lift->doors = Lift::doors_closed;
    lift->set_call(1, 1);
    EXPECT_TRUE(lift->has_call(1));
    // Without a door item there is nothing to wait for: one step answers the call, opens the doors
    // and clears the call.
    lift->step();
    EXPECT_EQ(lift->doors, Lift::doors_open) << "no door item: open on the same step";
    EXPECT_FALSE(lift->has_call(1));

    // Eight riders and idle at level 2: a call for level 2 is ignored.
    lift->doors = Lift::doors_closed;
    lift->current_floor = 2;
    // Written straight into the places, because boarding would need open doors. The numbers 100 to
    // 107 are only there to make the car full.
    for (int i = 0; i < 8; ++i)
        lift->riders[i] = 100 + i;
    lift->rider_count = 8;
    lift->set_call(2, 1);
    EXPECT_FALSE(lift->has_call(2));
}

TEST_F(LiftTest, TheCarKeepsItsLastDirectionAndGoesOneLevelAStep)
{
    for (const auto& [last, first] : {std::pair{Lift::going_down, Lift::going_down},
                                      std::pair{Lift::going_up, Lift::going_up}}) {
        SCOPED_TRACE(int(last));
        lift->current_floor = 3;
        lift->motion = Lift::idle;
        lift->doors = Lift::doors_closed;
        lift->last_motion = last;
        // There is a call on either side of level 3, so only the last direction can decide. Both
        // calls are cleared at the end of each pass, so they do not reach the next one.
        lift->set_call(1, 1);
        lift->set_call(5, 1);
        // Called directly and not through step, so that the choice is seen without any movement.
        lift->choose_direction();
        EXPECT_EQ(lift->motion, first);
        lift->set_call(1, 0);
        lift->set_call(5, 0);
    }
    lift->current_floor = 1;
    lift->motion = Lift::idle;
    lift->last_motion = Lift::idle;
    // From level 1 to level 4 takes four steps: the first only chooses the direction, and the next
    // three go to levels 2, 3 and 4, the last of them also opening the doors.
    lift->set_stop_request(4, 1);
    steps(1);
    EXPECT_EQ(lift->motion, Lift::going_up);
    EXPECT_EQ(lift->current_floor, 1) << "the first step chooses";
    steps(1);
    EXPECT_EQ(lift->current_floor, 2);
    steps(1);
    EXPECT_EQ(lift->current_floor, 3);
    steps(1);
    EXPECT_EQ(lift->current_floor, 4);
    EXPECT_EQ(lift->motion, Lift::idle);
    EXPECT_NE(lift->doors, Lift::doors_closed) << "opened at level 4";
    EXPECT_FLOAT_EQ(lift->car_height, levels[3]->position.z);
}

TEST_F(LiftTest, WhileTheClockStandsStillTheCarGoesUpButNotDown)
{
    game_sys.frame_game_time = 0;
    lift->current_floor = 3;
    lift->motion = Lift::going_down;
    lift->set_stop_request(1, 1);
    // The direction is already set, so no step is spent on choosing. Three steps without a move
    // show that the car is held, not late; going up, a single step is enough.
    steps(3);
    EXPECT_EQ(lift->current_floor, 3);
    lift->motion = Lift::going_up;
    lift->set_stop_request(5, 1);
    steps(1);
    EXPECT_EQ(lift->current_floor, 4);
}

TEST_F(LiftTest, RidersBoardTheirPlacesAndStandInTwoRows)
{
    EXPECT_EQ(lift->board(5), 0) << "doors not open";
    lift->doors = Lift::doors_open;
    // Board answers the place, counted from 1, or 0 when the rider is refused. The places fill in
    // order, so rider 1 has place 1 and rider 8 has place 8.
    for (int32_t u = 1; u <= 8; ++u)
        EXPECT_EQ(lift->board(u), u);
    EXPECT_EQ(lift->board(9), 0) << "a ninth";
    EXPECT_EQ(lift->board(3), 3) << "its own place again";
    // Of the cells 10 to 13 the first places take the edge at x 13 and the last the edge at x 10.
    // In the places checked, odd numbers stand at y 10 and even ones at y 13.
    const struct
    {
        int32_t place, x, y;
    } places[] = {{1, 13, 10}, {2, 13, 13}, {7, 10, 10}, {8, 10, 13}};
    for (const auto& p : places) {
        float x = 0, y = 0;
        ASSERT_TRUE(lift->rider_position(p.place, x, y));
        float cx = 0, cy = 0;
        floor->grid_to_world(static_cast<float>(p.x), static_cast<float>(p.y), cx, cy);
        EXPECT_FLOAT_EQ(x, cx) << p.place;
        EXPECT_FLOAT_EQ(y, cy) << p.place;
    }
    float x = 0, y = 0;
    EXPECT_FALSE(lift->rider_position(9, x, y));
    EXPECT_TRUE(lift->remove_rider(3));
    EXPECT_FALSE(lift->remove_rider(3));
    EXPECT_EQ(lift->rider_count, 7);
}

TEST_F(LiftTest, TheLeavingListTakesEightAndClosesItsGaps)
{
    for (int32_t u = 1; u <= 8; ++u)
        EXPECT_TRUE(lift->add_leaving(u));
    EXPECT_FALSE(lift->add_leaving(9)) << "a ninth is refused";
    // The list is full as well at this point, so two rules refuse this one.
    EXPECT_FALSE(lift->add_leaving(4)) << "already there";
    EXPECT_TRUE(lift->remove_leaving(4));
    EXPECT_EQ(lift->leaving_count, 7);
    // The list was 1 to 8. Without 4 the later entries move up by one, so index 3 now holds 5.
    EXPECT_EQ(lift->leaving[3], 5);
    EXPECT_FALSE(lift->remove_leaving(4));
}

TEST_F(LiftTest, DoorsCloseASecondAfterTheDoorwayIsClear)
{
    lift->doors = Lift::doors_open;
    float x = 0, y = 0;
    // Place 1 is what the first rider to board gets, so this is the position that step compares
    // with the rider's own.
    lift->rider_position(1, x, y);
    Unit& rider = unit_at(x + 10, y); // more than 2 units from its place
    lift->board(rider.unit_number);
    lift->step();
    EXPECT_EQ(lift->door_timer, 0u) << "a rider is not at its place";
    rider.position.x = x;
    lift->step();
    // The timer holds the game time at which the doorway was first found clear, and 0 while it is
    // not. At 1999 only 999 have passed and the doors stay open; at 2000 the full 1000 is reached.
    EXPECT_EQ(lift->door_timer, 1000u);
    game_sys.total_game_time = 1999;
    lift->step();
    EXPECT_EQ(lift->doors, Lift::doors_open);
    game_sys.total_game_time = 2000;
    lift->step();
    EXPECT_EQ(lift->doors, Lift::doors_closed)
        << "no door item: closing, then closed, so that the car may leave";
}

TEST_F(LiftTest, ADoorItemHoldsTheDoorsWhileAUnitStandsInTheDoorway)
{
    type(24, 24, 'X');
    const int32_t d = def(24);
    // The door stands in column 14, right beside the car's edge at 13. The cast to a reference
    // throws if the type did not make a lift door.
    auto& door = dynamic_cast<ItemLiftDoor&>(put(d, 14, 10, 14, 13));
    lift->set_door_item(1, door.number);
    EXPECT_EQ(door.floor_number, 1) << "its indicator shows the car";
    lift->doors = Lift::doors_opening;
    lift->step();
    EXPECT_EQ(lift->doors, Lift::doors_open) << "a door without a model counts as open";
    // Marks a unit in the doorway through the floor's cell alone. Time then jumps to 5000, far
    // more than a second, and the doors must still be open.
    cell(14, 11).put(FloorGridCell::units, 1);
    lift->step();
    game_sys.total_game_time = 5000;
    lift->step();
    EXPECT_EQ(lift->doors, Lift::doors_open);
    cell(14, 11).put(FloorGridCell::units, 0);
    // The wait begins only now, at 5000, so the doors close at 6000. Time that passed while the
    // doorway was taken does not count.
    lift->step();
    game_sys.total_game_time = 6000;
    lift->step();
    EXPECT_EQ(lift->doors, Lift::doors_closed);
}

TEST_F(LiftTest, ASavedLiftComesBackAndABadRecordIsRefused)
{
    TempDir dir;
    const std::string path = dir.path() + "/lift.sav";
    lift->set_call(3, 1);
    lift->set_door_item(2, 77);
    lift->riders[0] = 5, lift->rider_count = 1;
    {
        File out;
        out.create(path.c_str(), 1, 0);
        ASSERT_EQ(lift->save(out), 1);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // A fixed part of 123 bytes is followed by 4 + 1 + 1 bytes for each of the five floors, 153 in
    // all.
    ASSERT_EQ(bytes.size(), 123u + 5 * 4 + 5 + 5);
    auto load = [&](const std::string& b, Lift& into) {
        dir.write("in.sav", b);
        File f;
        f.open((dir.path() + "/in.sav").c_str(), 1, 0);
        return into.load(f);
    };
    Lift back;
    ASSERT_EQ(load(bytes, back), 1);
    EXPECT_TRUE(back.has_call(3));
    // Level 2 is index 1. The number 77 names no item here and still comes back unchanged.
    EXPECT_EQ(back.door_items[1], 77);
    EXPECT_EQ(back.riders[0], 5);
    // Returns a copy of the good record with the n low bytes of v written at one offset, so each
    // bad record has a single wrong field.
    auto with = [&](size_t at, int32_t v, int n) {
        std::string b = bytes;
        std::memcpy(&b[at], &v, static_cast<size_t>(n));
        return b;
    };
    const struct
    {
        std::string b;
        const char* what;
    } bad[] = {{with(16, 0, 4), "no floors"},
               {with(16, 256, 4), "256 floors"},
               {with(28, 7, 4), "current past the last"},
               {with(36, 3, 1), "motion 3"},
               {with(37, 4, 1), "doors 4"},
               {with(51, 9, 4), "nine riders"},
               {with(87, -1, 4), "a negative leaving count"},
               {bytes.substr(0, 130), "cut"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        Lift other;
        // Two floors differ from the five in the file, so a load that changed the lift before it
        // had checked the record would show.
        other.init(2);
        EXPECT_EQ(load(c.b, other), 0);
        EXPECT_EQ(other.floor_count, 2) << "kept what it had";
    }
}

} // namespace
