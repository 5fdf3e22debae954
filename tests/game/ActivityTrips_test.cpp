// The trips of a guest: lift and stair rides between the firm's levels,
// going into and out of rooms through their doors, and going to another
// firm, with the chances of their draws counted over every 15-bit draw.
#include "ActivityFixture.h"

#include "activities/GuestActivityTable.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDoors.h"
#include "rooms/Room.h"
#include "support/SharedRandomDraw.h"
#include "support/TestRoom.h"

#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "ilib/ArchiveBytes.h"
#include "support/SfxRow.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using activity_test::ActivityTest;

class TripTest : public ActivityTest
{
public:
    // A door of the type in the top wall of a room over (4, 4)-(8, 8): it
    // stands at cell (6, 4); its near spot inside (1) is cell (6, 5), the
    // one outside (2) cell (6, 3), the far spots 3 and 4 cells (6, 6) and
    // (6, 2). Elsewhere on that wall, in column cx.
    Item& door_of_room(Room& r, int32_t type, int32_t cx = 6)
    {
        const int32_t cy = r.y;
        Item& d = *make<Item>(
            add_def(17, type,
                    {position(1, 1, -16, 16, 16, 48, 270), position(1, 2, -16, -48, 16, -16, 90),
                     position(1, 3, -16, 48, 16, 80, 90), position(1, 4, -16, -80, 16, -48, 270)}),
            at(cx), at(cy));
        d.floor = r.floor;
        d.room = r.number;
        d.set_rect_fields(cx, cy, cx, cy);
        add_test_room_item(r, d.number);
        if (Floor* f = floor_list.get(r.floor))
            f->items->add(&d.number);
        return d;
    }
};

// ---- lift and stairs

TEST_F(TripTest, ARideOnItsOwnLevelOrOnAnOpenFloorEndsWellInItsFirstTick)
{
    const struct
    {
        const char* what;
        int32_t kind; // of the floor's row; -1 without a row
        int32_t target;
    } cases[] = {
        {"its own level", -1, 1},
        {"an outdoor floor", FloorRow::kind_outdoor, 3},
        {"a land floor", FloorRow::kind_land, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind >= 0)
            floor_kind(c.kind);
        UnitGuest& g = guest();
        const Ending e = ends_with(g, ACT_USE_LIFT, c.target);
        EXPECT_EQ(e.result, 1);
        EXPECT_EQ(e.ticks, 1);
    }
    // Off every floor the ride fails, and says so.
    UnitGuest& g = guest();
    g.set_floor_index(0);
    EXPECT_EQ(ends_with(g, ACT_USE_LIFT, 2).result, 0);
}

// The call button sounds where the guest stands when it presses it; a
// guest that finds the level called presses nothing.
class LiftSoundTest : public TripTest
{
public:
    void SetUp() override
    {
        TripTest::SetUp();
        no_sound = 0;
        sound3d.init();
        ASSERT_NE(sound3d.listener, nullptr);
        sounds.write("RESOURCE/SFX.RES",
                     archive_bytes::reslx({{"LIFT_BUTTON", sound_files::wav(100)}}));
        sound_fx.init();
        load_sfx_row("LIFT_BUTTON");
    }
    void TearDown() override
    {
        sound_fx.shutdown();
        sound_table.free();
        sound3d.shutdown();
        TripTest::TearDown();
    }
    // The channels playing the button.
    static int32_t playing()
    {
        int32_t n = 0;
        for (int32_t c = 1; c <= SoundFx::channel_count; ++c)
            n += sound_fx.channel(c).sound == sound_table.find("LIFT_BUTTON");
        return n;
    }

    TempDir sounds;
    ScopedChdir in_sounds{sounds.path()};
};

TEST_F(LiftSoundTest, TheCallButtonSoundsAtTheGuestThatPressesIt)
{
    Lift& lift = add_lift(2);
    lift.current_floor = 2;
    lift.doors = Lift::doors_closed;
    ASSERT_NE(sound_table.find("LIFT_BUTTON"), 0);
    for (const int32_t cx : {5, 9}) {
        UnitGuest& g = guest(cx, 5);
        g.lift = lift.number;
        g.start_action(ACT_USE_LIFT, 2, 0);
        g.action.step = 4;
        sound3d.listener->set_position(g.position);
        g.activity_step();
    }
    EXPECT_EQ(playing(), 1) << "the second guest found the level called";
    for (int32_t c = 1; c <= SoundFx::channel_count; ++c)
        if (sound_fx.channel(c).sound == sound_table.find("LIFT_BUTTON"))
            EXPECT_FLOAT_EQ(sound_fx.channel(c).source->position.x, at(5));
}

// With a lift and a stair from its floor, a guest without a lift of its own
// takes the stairs on a draw of 1 in d + 1 (d the levels to go); one that
// has a lift always queues for it.
TEST_F(TripTest, OneLevelTakesTheStairsHalfTheTimeThreeLevelsAQuarter)
{
    Lift& lift = add_lift(4);
    stair_list.get(stair_list.add_new())->floor = floor->number;
    UnitGuest& g = guest();
    const auto stairs_of = [&](int32_t levels, bool has_lift) {
        int32_t stairs = 0;
        for (uint32_t r = 0; r < 32768; r += 16) {
            g.lift = has_lift ? lift.number : 0;
            seed_draw_after(1, r); // the firm's lift is drawn first
            g.start_action(ACT_USE_LIFT, 1 + levels, 0);
            g.activity_step();
            stairs += g.action.kind == ACT_USE_STAIRS;
            g.end_all_actions();
            drop_orders(g);
        }
        return stairs * 16;
    };
    EXPECT_EQ(stairs_of(1, false), 16384);
    EXPECT_EQ(stairs_of(3, false), 8192);
    EXPECT_EQ(stairs_of(3, true), 0);
}

TEST_F(TripTest, ACompanionTakesItsLeadersLiftOfTheSameFirm)
{
    Lift& first = add_lift(2);
    Lift& second = add_lift(2);
    UnitGuest& lead = guest();
    UnitGuest& mate = guest(6, 5);
    make_test_party(lead, {&mate});
    ASSERT_TRUE(mate.is_companion());
    const auto lift_taken = [&](UnitGuest& g) {
        g.lift = 0;
        seed_next_draw(0); // the firm's draw gives its first lift
        g.start_action(ACT_USE_LIFT, 2, 0);
        g.activity_step();
        g.end_all_actions();
        return g.lift;
    };
    lead.lift = second.number;
    EXPECT_EQ(lift_taken(mate), second.number);
    // A leader's lift of another firm is no guide.
    second.firm = 0;
    EXPECT_EQ(lift_taken(mate), first.number);
    // Nor does a leader follow anyone.
    second.firm = firm->number;
    mate.lift = second.number;
    EXPECT_EQ(lift_taken(lead), first.number);
}

// The car is at the guest's level with its doors open.
class BoardingTest : public TripTest
{
public:
    Lift* lift = nullptr;
    UnitGuest* g = nullptr;

    void SetUp() override
    {
        TripTest::SetUp();
        lift = &add_lift(2);
        lift->doors = Lift::doors_open;
        g = &guest();
        g->lift = lift->number;
        g->start_action(ACT_USE_LIFT, 2, 0);
        g->action.step = 4;
    }
};

TEST_F(BoardingTest, AFullCarOrRidersStillGettingOutCountNoTry)
{
    g->action.tries = 3;
    for (int32_t i = 0; i < Lift::places; ++i)
        lift->riders[i] = 100 + i;
    lift->rider_count = Lift::places;
    g->activity_step();
    EXPECT_EQ(g->action.tries, 3) << "a full car";
    EXPECT_EQ(g->order_queue->count(), 0);
    lift->riders[7] = 0;
    lift->rider_count = 7;
    lift->leaving[0] = 200;
    lift->leaving_count = 1;
    g->activity_step();
    EXPECT_EQ(g->action.tries, 3) << "riders getting out";
    EXPECT_EQ(g->order_queue->count(), 0);
    EXPECT_EQ(g->action.step, 4);

    // Nobody in the way: the guest boards, counts a try and rides.
    lift->leaving[0] = 0;
    lift->leaving_count = 0;
    g->activity_step();
    EXPECT_EQ(g->action.tries, 4);
    const Order* o = last_order(*g);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(+o->type, ORDER_WAIT_FOR_LIFT);
    EXPECT_EQ(+o->p[3], lift->number);
    EXPECT_EQ(+o->p[4], 2);
    EXPECT_EQ(g->lift_level, 2);
    EXPECT_EQ(lift->rider_count, 8);
}

// Each boarding whose ride does not bring the guest away counts a try; the
// twelfth attempt leaves the car, and the ride fails off its target level.
TEST_F(BoardingTest, TheTwelfthBoardingLeavesTheCar)
{
    int32_t boardings = 0;
    for (int32_t t = 0; t < 20 && g->action.step == 4; ++t) {
        g->activity_step();
        const Order* o = last_order(*g);
        boardings += o && o->type == ORDER_WAIT_FOR_LIFT;
        drop_orders(*g);
    }
    EXPECT_EQ(boardings, 11);
    EXPECT_EQ(g->action.step, 5);
    EXPECT_EQ(lift->rider_count, 0);
    g->action.step = 3; // as its parent would see it
    g->end_all_actions();
    EXPECT_EQ(ends_with(*g, ACT_USE_LIFT, 2, 5).result, 0);
}

// A call the guest made, or one it found made, waits 90,000 ms from the
// guest's first wait.
TEST_F(TripTest, AGuestWaitsNinetySecondsForTheCarFromItsFirstWait)
{
    for (const bool called_before : {false, true}) {
        SCOPED_TRACE(called_before);
        Lift& lift = add_lift(2);
        lift.current_floor = 2;
        lift.doors = Lift::doors_closed;
        if (called_before)
            lift.set_call(1, 1);
        UnitGuest& g = guest();
        g.lift = lift.number;
        g.start_action(ACT_USE_LIFT, 2, 0);
        g.action.step = 4;
        g.activity_step();
        EXPECT_TRUE(lift.has_call(1));
        EXPECT_NE(g.action.start_ms, 0u);
        for (const uint32_t ms : {89999u, 1u}) {
            drop_orders(g);
            game_sys.total_game_time += ms;
            g.activity_step();
        }
        EXPECT_EQ(g.action.step, 5);
        g.end_all_actions();
        game_sys.total_game_time = 100000;
    }
}

// Stairs: down by the stair that starts on the target level, in one pass;
// up by the stair from the guest's level, one flight a pass.
TEST_F(TripTest, DownTheStairsInOnePassUpAFlightAPass)
{
    Floor& second = add_level(2);
    Floor& third = add_level(3);
    // Points 1..8 of a stair item on the cells east of it, each its own group.
    std::vector<ItemInteract> points;
    for (int32_t n = 1; n <= 8; ++n)
        points.push_back(position(1, n, 32.0f * n - 16, -16, 32.0f * n + 16, 16));
    const int32_t def = add_def(50, 50, points);
    const auto stair_item = [&](Floor& f, int32_t cy) {
        Item& it = *make<Item>(def, at(10), at(cy));
        it.floor = f.number;
        return it.number;
    };
    Stair& low = *stair_list.get(stair_list.add_new());
    low.floor = floor->number;
    low.lower_item = stair_item(*floor, 3);
    low.upper_item = stair_item(second, 3);
    Stair& high = *stair_list.get(stair_list.add_new());
    high.floor = second.number;
    high.lower_item = stair_item(second, 20);
    high.upper_item = stair_item(third, 20);

    UnitGuest& down = guest();
    down.set_floor_index(third.number);
    down.start_action(ACT_USE_STAIRS, 1, 0);
    down.activity_step();
    const Order* o = last_order(down);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(+o->type, ORDER_ENTER_STAIR);
    EXPECT_EQ(+o->p[0], low.upper_item);
    EXPECT_EQ(+o->p[1], 3);
    EXPECT_EQ(+o->p[5], -2) << "both levels in one pass";
    EXPECT_EQ(down.stair, low.number);

    UnitGuest& up = guest(6, 5);
    up.start_action(ACT_USE_STAIRS, 3, 0);
    up.activity_step();
    o = last_order(up);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(+o->p[0], low.lower_item);
    EXPECT_EQ(+o->p[1], 1);
    EXPECT_EQ(up.stair, low.number);
    // On the entry (point 1 is cell (11, 3)) it joins the stair and leaves
    // the floor; the stair puts it on level 2.
    drop_orders(up);
    up.set_grid_pos(11, 3);
    up.activity_step();
    EXPECT_EQ(up.action.step, 2);
    up.activity_step();
    EXPECT_EQ(up.action.step, 3);
    EXPECT_EQ(up.floor, 0);
    EXPECT_EQ(low.up_count, 1);
    up.activity_step();
    EXPECT_EQ(up.action.step, 3) << "on the stair";
    low.remove_up_user(up.unit_number);
    up.set_floor_index(second.number);
    up.activity_step();
    EXPECT_EQ(up.action.step, 1) << "the next flight";
    up.activity_step();
    o = last_order(up);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(+o->p[0], high.lower_item);
    EXPECT_EQ(+o->p[5], 1);
    EXPECT_EQ(up.stair, high.number);
}

// A step its script does not know (a damaged save) ends the activity with
// 0 in its first tick, noted once for each activity.
TEST_F(TripTest, AStepItsScriptDoesNotKnowEndsTheActivityFailed)
{
    const struct
    {
        ActivityNumber kind;
        int32_t step;
    } cases[] = {{ACT_USE_LIFT, 6},         {ACT_USE_LIFT, 0},     {ACT_USE_STAIRS, 4},
                 {ACT_GO_TO_ROOM, 10},      {ACT_GO_TO_FIRM, 12},  {ACT_CHANGE_CLOTHES, 10},
                 {ACT_ARRIVE_AT_DUZAV, 13}, {ACT_CHECK_OUT, 11},   {ACT_CHECK_IN, 8},
                 {ACT_CHECK_IN, 9},         {ACT_CHECK_IN, 13},    {ACT_SHORT_STAY, 4},
                 {ACT_OWN_ROOM_STAY, 4},    {ACT_GO_TO_BED, 12},   {ACT_FORM_WALKING_GROUP, 6},
                 {ACT_WANDER, 4},           {ACT_STAY_IN_FIRM, 3}, {ACT_STAY_IN_FIRM, -7}};
    UnitGuest& g = guest();
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " step " << c.step);
        const Ending e = ends_with(g, c.kind, 0, c.step);
        EXPECT_EQ(e.result, 0);
        EXPECT_EQ(e.ticks, 1);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    const auto count = [&](const std::string& s) {
        size_t n = 0;
        for (size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("activity 1 has no step"), 1u) << log;
    EXPECT_EQ(count("activity 8 has no step"), 1u) << log;
}

// ---- rooms and doors

// Doors of types 67, 69 and 71 to 75 are opened before a guest passes
// unless they stand open; 68 and 70 are passed as they are.
TEST_F(TripTest, OnlyTheDoorsThatMustStandOpenAreOpenedFirst)
{
    const struct
    {
        int32_t type;
        bool opened;
        bool opens;
    } cases[] = {{67, false, true}, {67, true, false},  {69, false, true}, {73, false, true},
                 {75, false, true}, {68, false, false}, {70, false, false}};
    int32_t x = 2; // a room of 3 x 5 cells a case, side by side
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.opened ? " open" : " closed"));
        Room& r = add_room(x, 4, x + 2, 8);
        Item& d = door_of_room(r, c.type, x + 1);
        if (c.opened)
            dynamic_cast<ItemDoor&>(d).door_state = ItemDoor::state_opened;
        UnitGuest& g = guest(x + 1, 2);
        x += 4;
        g.start_action(ACT_GO_TO_ROOM, r.number, 0);
        g.action.step = 3;
        g.activity_step(); // the room's one door
        ASSERT_EQ(g.door_item, d.number);
        g.activity_step(); // at its near spot
        const Order* o = last_order(g);
        if (c.opens) {
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(+o->type, ORDER_PASS_DOOR);
            EXPECT_EQ(+o->p[0], d.number);
            EXPECT_EQ(+o->p[1], 2);
            EXPECT_EQ(g.action.step, 4);
        } else {
            EXPECT_EQ(o, nullptr);
            EXPECT_EQ(g.action.step, 5);
        }
        g.end_all_actions();
        g.set_door_item(0);
    }
}

// A guest counts among a door's users from choosing it until it is
// through; the count of another guest at the same door is left alone.
TEST_F(TripTest, ThePassingGuestCountsAmongTheDoorsUsersUntilItIsThrough)
{
    Room& r = add_room(4, 4, 8, 8);
    auto& d = dynamic_cast<ItemDoor&>(door_of_room(r, 67));
    d.door_state = ItemDoor::state_opened;
    UnitGuest& other = guest(20, 20);
    other.set_door_item(d.number);
    ASSERT_EQ(d.users, 1);

    UnitGuest& g = guest(6, 2);
    g.start_action(ACT_GO_TO_ROOM, r.number, 0);
    g.action.step = 3;
    g.activity_step();
    EXPECT_EQ(d.users, 2);
    g.activity_step(); // at the near spot; the door stands open
    EXPECT_EQ(g.action.step, 5);
    g.activity_step();
    EXPECT_EQ(g.action.step, 6);
    EXPECT_EQ(d.users, 2);
    // Still on the door's own cell it is not yet through.
    g.set_grid_pos(6, 4);
    g.activity_step();
    EXPECT_EQ(g.action.step, 6);
    EXPECT_EQ(g.action.tries, 1);
    EXPECT_EQ(d.users, 2);
    drop_orders(g);
    g.set_grid_pos(6, 5);
    g.activity_step();
    EXPECT_EQ(g.action.step, 7);
    EXPECT_EQ(g.door_item, 0);
    EXPECT_EQ(d.users, 1) << "the other guest's count stays";

    // A trip that never reaches the door lets it go when it gives up.
    UnitGuest& late = guest(20, 20);
    late.start_action(ACT_GO_TO_ROOM, r.number, 0);
    late.action.step = 3;
    late.activity_step();
    EXPECT_EQ(d.users, 2);
    for (int32_t t = 0; t < 30 && late.action.kind != 0; ++t) {
        late.activity_step();
        drop_orders(late);
    }
    EXPECT_EQ(late.action.kind, 0);
    EXPECT_EQ(late.door_item, 0);
    EXPECT_EQ(d.users, 1);
}

// A guest far from the door walks towards its near spot with a walk order,
// and the script waits for the walk before it counts another try.
TEST_F(TripTest, AGuestFarFromTheDoorWalksToItAndWaitsForTheWalk)
{
    Room& r = add_room(4, 4, 8, 8);
    Item& d = door_of_room(r, 68);
    UnitGuest& g = guest(20, 20);
    g.start_action(ACT_GO_TO_ROOM, r.number, 0);
    g.action.step = 3;
    g.activity_step();
    ASSERT_EQ(g.door_item, d.number);
    ASSERT_EQ(g.action.step, 4);
    g.activity_step();
    const Order* o = last_order(g);
    ASSERT_NE(o, nullptr) << "the walk is an order of the queue";
    EXPECT_EQ(+o->type, ORDER_WALK);
    int32_t cx = 0, cy = 0;
    floor_list.get(g.floor)->world_to_grid(static_cast<float>(o->p[0]), static_cast<float>(o->p[1]),
                                           cx, cy);
    EXPECT_LE(std::abs(cx - 6), 3);
    EXPECT_LE(std::abs(cy - 3), 3);
    EXPECT_EQ(g.action.tries, 1);
    for (int t = 0; t < 20; ++t)
        g.activity_step();
    EXPECT_EQ(g.action.step, 4) << "still walking, it has not given up";
    EXPECT_EQ(g.action.tries, 1);
}

// From inside a room on level 1 into a room on level 2: out of the first
// room, up by lift, then the second room's door.
TEST_F(TripTest, AGuestLeavesItsRoomRidesUpAndTakesTheOtherRoomsDoor)
{
    Floor& second = add_level(2);
    Room& here = add_room(4, 4, 8, 8);
    door_of_room(here, 68);
    Room& there = add_test_room(second.number, 4, 4, 8, 8);
    second.inc_in_room_count(4, 4, 8, 8);
    Item& door = door_of_room(there, 68);

    UnitGuest& g = guest(6, 6);
    g.start_action(ACT_GO_TO_ROOM, there.number, 0);
    g.activity_step();
    EXPECT_EQ(g.action.kind, ACT_GO_TO_ROOM);
    EXPECT_EQ(g.action.target, 0) << "out of this room first";
    ASSERT_EQ(g.suspended_count, 1);
    g.set_grid_pos(20, 20);
    g.finish_action(1);
    EXPECT_EQ(g.action.step, 2);

    g.activity_step();
    EXPECT_EQ(g.action.kind, ACT_USE_LIFT);
    EXPECT_EQ(g.action.target, 2);
    g.set_floor_index(second.number);
    g.finish_action(1);
    EXPECT_EQ(g.action.kind, ACT_GO_TO_ROOM);
    EXPECT_EQ(g.action.step, 3);

    g.activity_step();
    EXPECT_EQ(g.door_item, door.number);
    EXPECT_EQ(g.action.step, 4);
}

// ---- firms

TEST_F(TripTest, ATripIntoTheTownEndsWellOnlyInTheTown)
{
    UnitGuest& g = guest();
    g.firm = 0;
    EXPECT_EQ(ends_with(g, ACT_GO_TO_FIRM, 0, 11).result, 1);
    g.firm = firm->number;
    EXPECT_EQ(ends_with(g, ACT_GO_TO_FIRM, 0, 11).result, 0);
}

// On its way out a guest that carries nothing turns aside to a free seat
// (item class 43) 3 times in 100 in step 2 and 9 in 100 in steps 3 and 11.
TEST_F(TripTest, OnTheWayOutAGuestSitsDownNowAndThenUnlessItCarriesSomething)
{
    Item& seat =
        *make<Item>(add_def(43, 8, {position(2, 1, -16, 16, 16, 48, 270)}), at(12), at(12));
    seat.set_rect_fields(12, 12, 12, 12);
    floor->items->add(&seat.number);
    UnitGuest& g = guest();
    const auto turns = [&](int32_t step, bool carrying) {
        g.carried_type[1] = carrying ? 131 : 0;
        int32_t n = 0;
        for (uint32_t r = 0; r < 32768; ++r) {
            g.action = UnitAction{};
            g.action.kind = ACT_GO_TO_FIRM;
            g.action.step = step;
            seed_next_draw(r);
            g.maybe_use_idle_item();
            const Order* o = last_order(g);
            n += o && o->p[0] == seat.number;
            drop_orders(g);
        }
        return n;
    };
    // The draws below 3 in 100 of 32768, and below 9 in 100.
    EXPECT_EQ(turns(2, false), 984);
    EXPECT_EQ(turns(3, false), 2950);
    EXPECT_EQ(turns(11, false), 2950);
    EXPECT_EQ(turns(5, false), 0);
    EXPECT_EQ(turns(3, true), 0);
    g.action = UnitAction{};
}

// A member of a walking group enters the target firm when 1000 ms have
// passed and its leader is no longer in the same step of the same trip.
TEST_F(TripTest, AMemberWaitsForItsLeaderAtTheFirmsDoor)
{
    Firm& other = *firm_list.get(firm_list.append(new Firm()));
    UnitGuest& lead = guest();
    UnitGuest& mate = guest(6, 5);
    make_test_party(lead, {&mate});
    for (UnitGuest* g : {&lead, &mate}) {
        g->firm = 0;
        g->start_action(ACT_GO_TO_FIRM, other.number, 0);
        g->action.step = 9;
    }
    mate.activity_step();
    EXPECT_NE(mate.action.start_ms, 0u);
    game_sys.total_game_time += 999;
    mate.activity_step();
    EXPECT_EQ(mate.action.kind, ACT_GO_TO_FIRM) << "within 1000 ms";
    game_sys.total_game_time += 5000;
    mate.activity_step();
    EXPECT_EQ(mate.action.kind, ACT_GO_TO_FIRM) << "its leader is where it is";
    lead.action.step = 10;
    mate.activity_step();
    // The firm has no free cell to be entered at: the trip ends, failed.
    EXPECT_EQ(mate.action.kind, 0);
    EXPECT_EQ(mate.finish_count[ACT_GO_TO_FIRM - 1], 1);
}

// A leader waits up to 30,000 ms for its companions to join its group.
TEST_F(TripTest, ALeaderWaitsThirtySecondsForItsGroup)
{
    UnitGuest& lead = guest();
    UnitGuest& mate = guest(6, 5);
    make_test_party(lead, {&mate});
    mate.start_action(ACT_GO_TO_FIRM, 0, 0); // it travels but does not join
    lead.start_action(ACT_GO_TO_FIRM, 0, 0);
    lead.start_action(ACT_FORM_WALKING_GROUP, 0, 0);
    lead.activity_step();
    ASSERT_EQ(lead.action.step, 2);
    ASSERT_TRUE(lead.in_customer_group());
    game_sys.total_game_time += 30000;
    lead.activity_step();
    EXPECT_EQ(lead.action.step, 2) << "30,000 ms are not more than 30,000";
    game_sys.total_game_time += 1;
    lead.activity_step();
    EXPECT_EQ(lead.action.step, 5);
    EXPECT_FALSE(lead.in_customer_group()) << "nobody came: the group is disbanded";
}

} // namespace
