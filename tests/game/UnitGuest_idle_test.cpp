// A guest between its activities: where it sits or walks in its own room,
// in another room, in a room area or on the floor; its mood animations by
// its satisfaction and complaints; what it pays for an item it takes; the
// wish it tries when a task ends; the room it speaks of in the morning.
#include "UnitHandFixture.h"

#include "firms/Opinion.h"
#include "items/ItemClasses.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "support/TestRandom.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include "ilib/Dynarr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using unit_test::HandTest;

// Runs the steps a guest takes without being told to, such as process(), periodic_check() and
// daily_update(), and reads the result from its order queue and its opinions. guest() gives it an
// activity that is already done, so that process() is free to seat it or walk it about; room() and
// seat() put something there to use. Tests with chance seed misc, repeat the expected draws, seed
// it again with the same number and then run the step. They therefore depend on the order and the
// ranges of the draws that the step makes.
class GuestIdleTest : public HandTest
{
public:
    void TearDown() override
    {
        // The opinions and layouts sit in lists shared by all tests, so what a test adds would
        // otherwise still be there for the next one.
        OpinionList::clear();
        layout_list.free();
        HandTest::TearDown();
    }
    // A guest of the firm on the cell whose activity record is done with
    // the code: the idle steps may move it.
    UnitGuest& guest(int32_t cx, int32_t cy, int32_t code = 35)
    {
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
        g.home_firm = g.firm = firm->number;
        g.release_order(1);
        g.activity_record->code = code;
        // Result 1 marks the activity as done. With 0 it is still running and process() gives no
        // idle order, as the floor test shows.
        g.activity_record->result = 1;
        g.activity_record->keep_full_duration = 0;
        return g;
    }
    // A room of the type code over the cells, with a layout of that kind.
    Room& room(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t type_code,
               int32_t layout_kind)
    {
        Room& r = add_room(x1, y1, x2, y2, type_code);
        r.layout = layout_list.add_new(layout_kind, firm->number);
        return r;
    }
    // A seat of the class with one place of group 2, at the cell.
    Item& seat(int32_t item_class, int32_t cx, int32_t cy)
    {
        return *make<Item>(add_def(item_class, 0, {position(2, 2, 16, -16, 48, 16)}), at(cx),
                           at(cy));
    }
    static const Order* only_order(const Unit& u)
    {
        // Gives null for an empty queue and also for two or more orders, so a test that asserts a
        // non-null result also proves that nothing else was queued.
        return u.order_queue->count() == 1 ? u.order_queue->get(1) : nullptr;
    }
    // The cell of a walk order's point.
    void walk_cell(const Order& o, int32_t& x, int32_t& y) const
    {
        floor->world_to_grid(static_cast<float>(o.p[0]), static_cast<float>(o.p[1]), x, y);
    }
};

TEST_F(GuestIdleTest, InItsOwnRoomAGuestSitsDownOrWalksToAFreeSpot)
{
    struct Case
    {
        const char* what;
        bool chair, armchair;
        int32_t code;
        bool booked;
        int32_t expect; // 43, 11: that seat used; 1: a walk; 0: nothing
    };
    // The first three cases show the preference: chair, then armchair, then a walk. The last three
    // each take away one condition, namely the record, the booking or code 47, and then nothing is
    // ordered even though both seats are there.
    const Case cases[] = {
        {"a chair and an armchair", true, true, 47, true, 43},
        {"an armchair alone", false, true, 47, true, 11},
        {"no seat", false, false, 47, true, 1},
        {"no record", true, true, 0, true, 0},
        {"another room's guest", true, true, 47, false, 0},
        {"another activity", true, true, 35, true, 0},
    };
    int32_t i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lays the rooms out three to a row, 8 cells apart. Each is 5 cells wide, so they never
        // overlap: the fifth, i = 4, starts at (8, 8).
        const int32_t x = i % 3 * 8, y = i / 3 * 8;
        ++i;
        Room& r = room(x, y, x + 4, y + 4, 1, 1);
        Item* chair = c.chair ? &seat(43, x + 1, y + 1) : nullptr;
        Item* armchair = c.armchair ? &seat(11, x + 3, y + 1) : nullptr;
        for (Item* it : {chair, armchair})
            if (it)
                add_test_room_item(r, it->number);
        UnitGuest& g = guest(x + 2, y + 3, c.code);
        // Code 0 in the table means no activity record at all, not a record holding 0.
        if (c.code == 0)
            g.activity_record.reset();
        g.block.room = c.booked ? r.number : 0;
        // process() returns 1 in every case, even when nothing is ordered, so the queue has to be
        // looked at.
        EXPECT_EQ(g.process(), 1);
        const Order* o = only_order(g);
        if (c.expect == 0) {
            EXPECT_FALSE(g.order_queue->busy());
        } else if (c.expect == 1) {
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(+o->type, uint32_t{ORDER_WALK});
            int32_t cx = 0, cy = 0;
            walk_cell(*o, cx, cy);
            EXPECT_TRUE(cx >= r.x && cx <= r.last_column() && cy >= r.y && cy <= r.last_row());
        } else {
            ASSERT_NE(o, nullptr);
            // For a seat the order's first value is the item's number, whereas for a walk it is a
            // world coordinate.
            EXPECT_EQ(+o->p[0], (c.expect == 43 ? chair : armchair)->number);
        }
    }
}

TEST_F(GuestIdleTest, InOtherRoomsAndAreasAGuestWalksOrSits)
{
    // Rooms of kinds 2 to 4 are walked about, a step counted each time.
    Room& bar = room(0, 0, 4, 4, 3, 3);
    // A free chair stands in this room, so the walk below shows that the room's kind, not a lack
    // of seats, decides.
    add_test_room_item(bar, seat(43, 1, 1).number);
    UnitGuest& g = guest(2, 2);
    EXPECT_EQ(g.process(), 1);
    ASSERT_NE(only_order(g), nullptr);
    EXPECT_EQ(+only_order(g)->type, uint32_t{ORDER_WALK});
    EXPECT_EQ(g.action.tries, 1);

    // Another kind: the seat.
    Room& lounge = room(6, 0, 10, 4, 5, 5);
    Item& chair = seat(43, 7, 1);
    add_test_room_item(lounge, chair.number);
    UnitGuest& h = guest(8, 2);
    h.process();
    ASSERT_NE(only_order(h), nullptr);
    EXPECT_EQ(+only_order(h)->p[0], chair.number);
    UnitGuest& busy_hand = guest(8, 3);
    // Everything else is as for the guest before it, which took the chair; the item in hand 2
    // alone stops this one.
    busy_hand.hands[2].item = chair.number;
    busy_hand.process();
    EXPECT_FALSE(busy_hand.order_queue->busy()) << "hand 2 holds something";
    UnitGuest& stay = guest(9, 2, 47);
    stay.process();
    EXPECT_FALSE(stay.order_queue->busy()) << "the stay is for its own room";

    // In an area of kind 20 or 21 of a kind-9 room it walks inside the area.
    int32_t y = 0;
    // The area covers the middle of the room and the guest stands at its centre. Kinds 20 and 21
    // keep the walk inside it, while with kind 22 the walk must end outside, though the guest
    // starts inside.
    for (int32_t kind : {20, 21, 22}) {
        SCOPED_TRACE(kind);
        Room& spa = room(12, y, 24, y + 8, 9, 9);
        RoomArea& a = add_area(spa, 7, 14, y + 2, 18, y + 6, kind);
        UnitGuest& u = guest(16, y + 4);
        u.process();
        const Order* o = only_order(u);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(+o->type, uint32_t{ORDER_WALK});
        int32_t cx = 0, cy = 0;
        walk_cell(*o, cx, cy);
        const bool inside = cx >= a.x1 && cx <= a.x2 && cy >= a.y1 && cy <= a.y2;
        if (kind != 22)
            EXPECT_TRUE(inside) << cx << " " << cy;
        else
            EXPECT_FALSE(inside) << "a plain room's walk keeps out of its areas";
        y += 10;
    }
}

TEST_F(GuestIdleTest, OnTheFloorAGuestTakesAFreeChairElseAnArmchair)
{
    Item& armchair = seat(11, 20, 20);
    // A seat outside any room is found through the floor's own item list, so it has to be added
    // there.
    floor->items->add(&armchair.number);
    UnitGuest& g = guest(10, 10);
    g.process();
    ASSERT_NE(only_order(g), nullptr);
    EXPECT_EQ(+only_order(g)->p[0], armchair.number);
    Item& chair = seat(43, 22, 20);
    floor->items->add(&chair.number);
    // Repeated so that a random pick between the seats would show. The chair is also two columns
    // farther from the guest than the armchair, so its class outweighs the distance.
    for (int i = 0; i < 5; ++i) {
        UnitGuest& u = guest(10, 11);
        u.process();
        ASSERT_NE(only_order(u), nullptr);
        EXPECT_EQ(+only_order(u)->p[0], chair.number) << "a chair first";
    }
    UnitGuest& running = guest(10, 12);
    running.activity_record->result = 0;
    running.process();
    EXPECT_FALSE(running.order_queue->busy()) << "its activity still runs";
}

TEST_F(GuestIdleTest, TheMoodShowsByTheSatisfactionAndTheOpenComplaints)
{
    // The scripts are added in this order so that their numbers run on from Happy1 and Angry1. The
    // check on the order's script number counts from those two.
    for (const char* name : {"Happy1", "Happy2", "Happy3", "Angry1", "Angry2", "Angry3"})
        script(std::string("Code ") + name +
               " InteractionStageBegin UnitAnimation Wave InteractionStageEnd");
    const int32_t happy1 = interaction_script_res.find("Happy1");
    const int32_t angry1 = interaction_script_res.find("Angry1");
    struct Case
    {
        float satisfaction;
        int32_t complaints;
        int32_t in; // 1 in `in` checks shows a mood; 0 none
        bool angry;
    };
    // Above 80 the chance is one in (110 - s) / 10: 95 gives 15 / 10 = 1, so every check, and 85
    // gives one in 2. From five complaints on it is one in (39 - 3n) / 10: 5 gives 24 / 10 = 2 and
    // 7 gives 18 / 10 = 1. In the last case both moods are drawn and the angry one wins.
    const Case cases[] = {{95.0f, 0, 1, false}, {85.0f, 0, 2, false}, {80.0f, 0, 0, false},
                          {50.0f, 4, 0, true},  {50.0f, 5, 2, true},  {50.0f, 7, 1, true},
                          {95.0f, 7, 1, true}};
    // One ms past the interval. With last_mood_check put back to 0 in each round, the check is due
    // every time.
    game_sys.total_game_time = UnitGuest::mood_check_ms + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.satisfaction << " " << c.complaints);
        UnitGuest& g = guest(5, 5);
        g.block.satisfaction = c.satisfaction;
        for (int32_t k = 0; k < c.complaints; ++k) {
            auto o = std::make_unique<Opinion>();
            // Each complaint gets a code of its own, 100 + k, so that the merge has no two alike
            // to join and the count comes out as the case says.
            o->set(14, 0, 0, 0, 100 + k, 0);
            o->category = 'C';
            const int32_t n = OpinionList::merge(std::move(o));
            g.opinions->add(&n);
        }
        int32_t shown = 0;
        TestRandom seeds(58);
        for (int32_t n = 1; n <= 40; ++n) {
            const uint32_t seed = seeds.next();
            misc.set_seed(seed);
            // The draws the check makes: happy first, then angry, then the name.
            bool happy = false, angry = false;
            const auto s = static_cast<int32_t>(c.satisfaction);
            if (s > 80)
                happy = misc.random(std::max((110 - s) / 10, 1)) == 0;
            if (c.complaints >= 5)
                angry = misc.random(std::max((39 - 3 * c.complaints) / 10, 1)) == 0;
            // The draw picks the name backwards: 0 is the third script, 2 the first.
            const int32_t name = misc.random(3);
            misc.set_seed(seed);
            g.block.last_mood_check = 0;
            // An order left from the round before would make only_order() return null for a mood
            // that was shown.
            g.order_queue->orders.clear(0);
            ASSERT_EQ(g.periodic_check(), 1);
            const Order* o = only_order(g);
            EXPECT_EQ(o != nullptr, happy || angry);
            if (o) {
                ++shown;
                EXPECT_EQ(+o->type, uint32_t{ORDER_PLAY_SCRIPT});
                const int32_t first = angry ? angry1 : happy1;
                EXPECT_EQ(+o->p[2], first + 2 - name) << "the names run 3, 2, 1";
                EXPECT_EQ(angry, c.angry);
            }
        }
        if (c.in == 0)
            EXPECT_EQ(shown, 0);
        else if (c.in == 1)
            EXPECT_EQ(shown, 40);
        else
            EXPECT_TRUE(shown > 5 && shown < 35) << shown;
    }
}

TEST_F(GuestIdleTest, ATakenItemIsPaidToTheFirmAndCountedAsASale)
{
    UnitGuest& g = guest(5, 5);
    auto* stall = make<ItemClass84>(add_def(84, 0, {position(1, 1, 16, -16, 48, 16)}));
    ASSERT_NE(stall, nullptr);
    stall->usage.reset_days();
    stall->price_value = 12;
    const float income = firm->this_month[0];
    ASSERT_EQ(g.take_item(stall->number, 1, 1), 1);
    // The guest's money counts what it has paid, so it goes up from 0 to 12.
    EXPECT_EQ(g.money, 12);
    EXPECT_FLOAT_EQ(firm->this_month[0], income + 12.0f);
    EXPECT_EQ(stall->usage.daily_users[0], 1);
    EXPECT_FLOAT_EQ(stall->usage.income_this_month, 12.0f);
    UnitGuest& h = guest(6, 5);
    // The second guest takes the item by way of the first, and this path must record the sale as
    // well.
    ASSERT_EQ(h.take_item_with(stall->number, 1, g.unit_number, 1), 1);
    EXPECT_EQ(stall->usage.daily_users[0], 2);
    // A free item is counted, and nothing is paid.
    stall->price_value = 0;
    UnitGuest& f = guest(7, 5);
    f.take_item(stall->number, 1, 1);
    EXPECT_EQ(f.money, 0);
    EXPECT_EQ(stall->usage.daily_users[0], 3);
    // Two paid takes of 12 make 24, although three users are counted: a price of 0 adds a user but
    // no income.
    EXPECT_FLOAT_EQ(stall->usage.income_this_month, 24.0f);
}

TEST_F(GuestIdleTest, AFinishedTaskTriesTheWishOncePerDay)
{
    UnitGuest& g = guest(5, 5);
    give_test_customer(g);
    Room& own = room(0, 0, 4, 4, 1, 1);
    g.block.room = own.number;
    g.unit_number = 8; // its hour is 14:00
    // 15:00 is minute 900, past this guest's 14:00 at minute 840. The 13:00 used further down is
    // minute 780, so the wish is not yet due.
    game_clock.minute = 15 * 60;
    // A day stamp other than today's marks the wish as not yet tried; trying it stores today's
    // day, which is what limits it to once a day.
    g.block.wish_day = game_clock.day - 1;
    g.start_action(12, 0, 0);
    g.finish_action(1);
    EXPECT_EQ(+g.block.wish_day, game_clock.day);
    game_clock.minute = 13 * 60;
    g.block.wish_day = 0;
    g.start_action(12, 0, 0);
    g.finish_action(1);
    EXPECT_EQ(+g.block.wish_day, 0) << "before its hour";
}

TEST_F(GuestIdleTest, APoorRoomIsSpokenOfOnTheDraws)
{
    // A guest room with one bed of type 24 and no quality: score 1.
    Room& own = room(0, 0, 3, 3, 1, 1);
    Layout& l = *layout_list.get(own.layout);
    l.width = l.height = 4;
    Item& bed = *make<Item>(add_def(7, 24, {position(1, 1, 16, -16, 48, 16)}));
    l.add_item_number(bed.number);
    l.add_room_number(own.number);
    // Score 1 carries the highest chance, 10 in 100, and the draw below depends on it.
    ASSERT_EQ(l.guest_room_score(), 1);
    int32_t spoken = 0;
    // The guest stands at (10, 10), outside the room on cells 0..3. It speaks of the room in
    // block.room, not of the place where it stands.
    UnitGuest& g = guest(10, 10);
    g.block.room = own.number;
    TestRandom seeds(17);
    for (int32_t n = 1; n <= 300; ++n) {
        const uint32_t seed = seeds.next();
        OpinionList::clear();
        // The guest's list holds links to the shared opinions, so both are emptied each round;
        // count() == 1 then means that this very update recorded one.
        g.opinions->clear(0);
        misc.set_seed(seed);
        const bool draw = misc.random(100) < 10;
        misc.set_seed(seed);
        g.daily_update();
        const bool recorded = g.opinions->count() == 1;
        EXPECT_EQ(recorded, draw) << seed;
        if (recorded) {
            const Opinion* o = g.linked_record(1);
            EXPECT_EQ(+o->type, 17);
            EXPECT_EQ(o->code, g.unit_number);
            EXPECT_EQ(o->layout, l.number);
            ++spoken;
        }
    }
    // 300 draws at 10 in 100 make about 30 opinions, well within the limits.
    EXPECT_GT(spoken, 10);
    EXPECT_LT(spoken, 60);
}

} // namespace

namespace {

TEST_F(GuestIdleTest, EachRoomScoreIsSpokenOfByItsChance)
{
    // Guest rooms of each score 1..6: the beds, a bath, the size and the
    // beds' quality make it.
    struct Case
    {
        int32_t side, bed_type, beds;
        bool bath;
        int32_t quality; // of each bed
        int32_t score, chance;
    };
    // The chance falls from 10 to 0 as the score rises to 4, is 1 again at score 5 and 0 at 6. The
    // side is used for both the width and the height of the layout.
    const Case cases[] = {{4, 24, 1, false, 0, 1, 10},  {16, 24, 1, false, 10, 2, 5},
                          {20, 24, 2, false, 16, 3, 1}, {24, 24, 2, false, 20, 4, 0},
                          {24, 21, 1, true, 20, 5, 1},  {32, 21, 1, true, 30, 6, 0}};
    TestRandom seeds(17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Room& own = room(0, 0, 3, 3, 1, 1);
        Layout& l = *layout_list.get(own.layout);
        l.width = l.height = c.side;
        l.add_room_number(own.number);
        ItemDef& bed = tables.add_def("DEMO\\BED", 7, c.bed_type);
        bed.quality = c.quality;
        const int32_t bed_def = bed.head.number;
        for (int32_t b = 0; b < c.beds; ++b)
            l.add_item_number(item_array.add_item(bed_def));
        if (c.bath) {
            // The bath is a layout area of kind 16, linked in both directions: the area names its
            // layout and the layout lists the area.
            LayoutArea& a = *layout_area_list.get(layout_area_list.add_new());
            a.kind = 16;
            a.layout = l.number;
            l.add_area_number(a.number);
        }
        // Confirms that the case really builds the score it is meant for; otherwise a wrong chance
        // below would be blamed on the update.
        ASSERT_EQ(l.guest_room_score(), c.score) << "quality " << l.quality_rating();
        UnitGuest& g = guest(10, 10);
        g.block.room = own.number;
        int32_t spoken = 0;
        for (int32_t n = 1; n <= 400; ++n) {
            const uint32_t seed = seeds.next();
            OpinionList::clear();
            g.opinions->clear(0);
            misc.set_seed(seed);
            // A score with chance 0 expects no opinion whatever the seed, so no draw is foretold
            // for it.
            const bool draw = c.chance != 0 && misc.random(100) < c.chance;
            misc.set_seed(seed);
            g.daily_update();
            EXPECT_EQ(g.opinions->count() == 1, draw) << seed;
            // The list was emptied in this round and holds at most one opinion, so adding its
            // count counts the rounds in which the guest spoke. At 1 in 100 about four of 400 are
            // expected.
            spoken += g.opinions->count();
        }
        if (c.chance == 0)
            EXPECT_EQ(spoken, 0);
        else
            EXPECT_GT(spoken, 0);
    }
}

} // namespace
