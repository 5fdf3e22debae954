// Stays of planned minutes in rooms of type codes 7 and 10: the cycle of
// steps until the minutes from the first use have passed, the one bill at
// the layout's price, and the pool room's stay that ends without a bill
// when the guest is not in a room.
#include "UnitHandFixture.h"

#include "activities/GuestActivityTable.h"
#include "firms/FirmTables.h"
#include "firms/Opinion.h"
#include "rooms/Layout.h"
#include "rooms/RoomKinds.h"
#include "support/SharedRandomDraw.h"
#include "support/TestParty.h"
#include "tables/TaskRes.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using unit_test::HandTest;

class RoomStayTest : public HandTest
{
public:
    Room* room = nullptr;

    void SetUp() override { HandTest::SetUp(); }
    void TearDown() override
    {
        OpinionList::clear();
        task_res.unload();
        HandTest::TearDown();
    }
    void make_room(int32_t code, int32_t price)
    {
        room = &add_room(4, 4, 20, 20, code);
        Layout* l = layout_list.get(layout_list.add_new(code, 0));
        l->price = price;
        room->layout = l->number;
    }
    UnitGuest& guest(int32_t cx = 8, int32_t cy = 8)
    {
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
        g.block.room = 1;
        return g;
    }
    // Runs the stay from step 3 in ticks of `ms` until it ends; the steps
    // it took in order.
    static std::vector<int32_t> run(UnitGuest& g, int32_t kind, int32_t value, uint32_t ms)
    {
        std::vector<int32_t> steps;
        EXPECT_EQ(g.start_action(kind, g.room_at_position(), value), 1);
        g.action.step = 3;
        for (int t = 0; t < 400 && g.action.kind == kind; ++t) {
            if (steps.empty() || steps.back() != g.action.step)
                steps.push_back(g.action.step);
            g.order_queue->destroy();
            g.activity_step();
            game_sys.total_game_time += ms;
        }
        EXPECT_NE(g.action.kind, kind) << "the stay ended";
        return steps;
    }
};

TEST_F(RoomStayTest, TheEquipmentStayCyclesUntilItsMinutesAndBillsOnce)
{
    make_room(7, 100);
    UnitGuest& g = guest();
    const int32_t before = g.money;
    // Two game minutes are 5000 ms, and they must be exceeded: with ticks
    // of 1000 ms the second check comes at exactly 5000 ms from the first
    // use and goes round once more.
    const std::vector<int32_t> steps = run(g, ACT_ROOM7_STAY, 2, 1000);
    EXPECT_EQ(steps, (std::vector<int32_t>{3, 4, 5, 3, 4, 5, 3, 4, 5, 6, 40}));
    EXPECT_EQ(g.money - before, 100) << "the need level of 1 times the price";
}

TEST_F(RoomStayTest, ThePoolRoomsStayEndsWithoutABillWhenTheGuestIsInNoRoom)
{
    make_room(10, 50);
    task_res.loaded = 1;
    for (int32_t n = 1; n <= activity_numbers; ++n)
        reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0))->max_uses = 9999;
    UnitGuest& g = guest();
    const int32_t before = g.money;
    // Each round starts one of the room's pastimes, which ends at once here
    // (no shelf, no device) and hands its result back to step 3.
    std::vector<int32_t> steps = run(g, ACT_ROOM10_STAY, 1, 1000);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.front(), 3);
    EXPECT_EQ(steps[steps.size() - 2], 5) << "billed";
    EXPECT_EQ(steps.back(), 6);
    EXPECT_EQ(g.money - before, 50);

    UnitGuest& away = guest(25, 25);
    const int32_t kept = away.money;
    steps = run(away, ACT_ROOM10_STAY, 1, 1000);
    EXPECT_EQ(steps, (std::vector<int32_t>{3, 6}));
    EXPECT_EQ(away.money, kept);
}

// With value 0 the first time check lets the visit pay: one order (or a
// pass through the game step), one bill at the price; a guest in no room
// fails its first order and ends without paying.
TEST_F(RoomStayTest, AVisitOfNoMinutesOrdersOnceAndPaysOnceAndNoneOutsideTheRoom)
{
    make_room(8, 40);
    for (int i = 0; i < 6; ++i) {
        UnitGuest& g = guest();
        give_test_customer(g);
        const int32_t before = g.money;
        const std::vector<int32_t> steps = run(g, ACT_ROOM8_VISIT, 0, 1000);
        ASSERT_GE(steps.size(), 4u);
        EXPECT_EQ(steps.front(), 3);
        EXPECT_TRUE(steps[1] == 4 || steps[1] == 5) << steps[1];
        EXPECT_EQ(std::vector<int32_t>(steps.end() - 3, steps.end()),
                  (std::vector<int32_t>{5, 6, 40}));
        EXPECT_EQ(g.money - before, 40);
        clear_town_customers();
    }
    UnitGuest& away = guest(25, 25);
    const int32_t kept = away.money;
    EXPECT_EQ(run(away, ACT_ROOM8_VISIT, 0, 1000), (std::vector<int32_t>{3, 40}));
    EXPECT_EQ(away.money, kept);
}

// The room swim pays at its step 5 from the minute the guest began to
// change, whatever it swam; a failed change or swim skips to changing
// back; in no room nothing is paid.
TEST_F(RoomStayTest, TheRoomSwimPaysOnceInTheRoomAndSkipsToChangingBackOnAFailure)
{
    make_room(9, 30);
    UnitGuest& g = guest();
    const int32_t before = g.money;
    ASSERT_EQ(g.start_action(ACT_SWIM_IN_ROOM, room->number, 20), 1);
    g.action.step = 5;
    g.action.start_minute = static_cast<uint16_t>(game_clock.minute) - 89;
    g.order_queue->destroy();
    g.activity_step();
    EXPECT_EQ(g.money - before, 30);
    EXPECT_EQ(g.action.step, 6);
    for (int32_t step : {3, 4, 5}) {
        g.action.step = step;
        activity_swim_in_room_finish(g, 0);
        EXPECT_EQ(g.action.step, 6) << step;
    }
    UnitGuest& away = guest(25, 25);
    ASSERT_EQ(away.start_action(ACT_SWIM_IN_ROOM, room->number, 20), 1);
    away.action.step = 5;
    const int32_t kept = away.money;
    away.activity_step();
    EXPECT_EQ(away.money, kept);
    EXPECT_EQ(away.action.step, 6);
}

// The table game of a visit: a leader picks pool or snooker evenly, a
// companion joins only the game its leader plays, a guest on its own plays
// pool below a draw of 6.
TEST_F(RoomStayTest, AVisitsGameIsTheLeadersChoiceAndRarelyALoneGuests)
{
    make_room(8, 40);
    task_res.loaded = 1;
    for (int32_t n = 1; n <= activity_numbers; ++n)
        reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0))->max_uses = 9999;
    // The next random_range(lo, hi) gives r.
    auto seed_range = [](int32_t lo, int32_t hi, int32_t r) {
        seed_next_draw(static_cast<uint32_t>((r - lo) * 32767.0 / (hi - lo) + 0.5));
    };
    auto game_of = [](UnitGuest& g) {
        EXPECT_EQ(g.start_action(ACT_ROOM8_VISIT, g.room_at_position(), 0), 1);
        g.action.step = 4;
        g.order_queue->destroy();
        g.activity_step();
        return g.action.kind == ACT_ROOM8_VISIT ? -g.action.step : g.action.kind;
    };
    UnitGuest& alone = guest();
    give_test_customer(alone);
    for (const auto& [r, game] :
         {std::pair{1, int32_t{ACT_PLAY_POOL}}, std::pair{5, int32_t{ACT_PLAY_POOL}},
          std::pair{6, -5}, std::pair{100, -5}}) {
        SCOPED_TRACE(r);
        seed_range(1, 100, r);
        EXPECT_EQ(game_of(alone), game);
        alone.end_all_actions();
    }
    UnitGuest& lead = guest(9, 8);
    UnitGuest& mate = guest(10, 8);
    make_test_party(lead, {&mate});
    // Without its leader's visit the companion has no game.
    EXPECT_EQ(game_of(mate), -5);
    mate.end_all_actions();
    for (const auto& [r, game] :
         {std::pair{0, int32_t{ACT_PLAY_POOL}}, std::pair{1, int32_t{ACT_PLAY_SNOOKER}}}) {
        SCOPED_TRACE(r);
        seed_range(0, 1, r);
        EXPECT_EQ(game_of(lead), game);
        EXPECT_EQ(game_of(mate), game) << "the companion joins its leader's game";
        mate.end_all_actions();
        lead.end_all_actions();
    }
    // The leader on its visit but at no game: the companion plays none.
    ASSERT_EQ(lead.start_action(ACT_ROOM8_VISIT, lead.room_at_position(), 0), 1);
    EXPECT_EQ(game_of(mate), -5);
    mate.end_all_actions();
    lead.end_all_actions();
}

// Drinks ordered where the room has no bar: the guest notes the missing
// drinks (item type 351), not the order's class.
TEST_F(RoomStayTest, AVisitsDrinksWithoutABarAreNotedAsMissingDrinks)
{
    make_room(8, 40);
    tables.pad_types(350);
    ItemTypeRow& drinks = tables.add_type(91);
    drinks.rooms[0] = 8;
    drinks.requirement = 2;
    std::vector<OpinionNRecord> texts(1);
    texts[0].head.number = 1;
    texts[0].type = 3;
    texts[0].item_type = 351;
    texts[0].place = 8;
    std::snprintf(texts[0].text, sizeof texts[0].text, "No %%1s here");
    opinion_n_res.records = reinterpret_cast<uint8_t*>(texts.data());
    opinion_n_res.count = 1;
    UnitGuest& g = guest();
    give_test_customer(g);
    ASSERT_EQ(g.start_action(ACT_ROOM8_VISIT, g.room_at_position(), 0), 1);
    g.action.step = 3;
    g.action.start_ms = game_sys.total_game_time; // past the first use
    // random_range(1, 15) = 2 orders drinks (code 91).
    seed_next_draw(static_cast<uint32_t>(32767.0 / 14.0 + 0.5));
    g.order_queue->destroy();
    g.activity_step();
    std::set<std::pair<int32_t, int32_t>> noted;
    for (int32_t n = 1; g.linked_record(n); ++n)
        noted.insert({g.linked_record(n)->type, g.linked_record(n)->code});
    EXPECT_EQ(noted, (std::set<std::pair<int32_t, int32_t>>{{3, 351}}));
    opinion_n_res.records = nullptr, opinion_n_res.count = 0;
}

} // namespace
