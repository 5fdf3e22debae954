// The action stack: starting suspends the current action, finishing resumes
// the one below and tells its activity, a sixth suspension is refused; the
// finish counts and the repeat test across midnight; the sentence of the
// current action; and the item the unit targets, the item bound to it and
// the area it occupies.
#include "UnitFixture.h"

#include "items/ItemClasses.h"
#include "items/ItemDining.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "tables/TaskRes.h"

#include "support/TestFirm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using unit_test::UnitTest;

// A plain unit that notes each finish: the kind it finished and, for a
// resumed action, the result its activity was told.
class RecordingUnit : public Unit
{
public:
    // Kinds in the order they finished, so a test can check order as well as number.
    std::vector<int32_t> finished;
    std::vector<std::pair<int32_t, int32_t>> told; // (resumed kind, result)

    // The kind is noted before the base call, because the base version replaces action with the
    // resumed one; read afterwards, it would give the wrong kind.
    int finish_action(int8_t result) override
    {
        finished.push_back(action.kind);
        return Unit::finish_action(result);
    }
    // By the time this runs, action already holds the resumed action, so action.kind names who is
    // told, not what ended. The 7 is a marker that lets a test see finish_action hand this answer
    // back. The base version is not called.
    int activity_finish(int32_t result) override
    {
        told.push_back({action.kind, result});
        return 7;
    }
};

class UnitActionTest : public UnitTest
{
public:
    void SetUp() override
    {
        UnitTest::SetUp();
        task_res.loaded = 1;
        // Kinds 1 to 79 get a row, which makes 0 and 80 the nearest kinds outside the table.
        for (int32_t n = 1; n <= 79; ++n) {
            auto* t = reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0));
            std::snprintf(t->head.name, sizeof t->head.name, "T%d", n);
            // High enough that the limit never refuses a repeat unless a test lowers it.
            t->max_uses = 99;
            // The doubled percent signs survive this snprintf as single ones, so row 5 stores
            // "kind 5: %1d|%2s", a pattern that action_text fills in later.
            std::snprintf(t->text, sizeof t->text, "kind %d: %%1d|%%2s", n);
        }
        row_of_class = add_test_unit_of_class().unit_type;
    }
    void TearDown() override
    {
        // The tables filled here are emptied before the base fixture goes, so no rows carry over
        // into the next test.
        task_res.unload();
        room_res.unload();
        clear_test_firm_rows();
        UnitTest::TearDown();
    }
    // The unit is handed to unit_array as a raw pointer and is not deleted here. The check after
    // init makes sure the unit's own number agrees with its place in the array.
    RecordingUnit& recording_unit()
    {
        auto* u = new RecordingUnit;
        const int32_t n = unit_array.append(u);
        u->init(row_of_class, 0);
        EXPECT_EQ(u->unit_number, n);
        return *u;
    }
    // The reference points into the shared table, so a change made through it lasts until
    // TearDown. The result of row is not checked: pass only kinds 1 to 79.
    static TaskRow& task(int32_t kind) { return *task_res.row(kind); }

    int32_t row_of_class = 0;
};

TEST_F(UnitActionTest, StartingSuspendsAndFinishingResumesWithTheResult)
{
    RecordingUnit& u = recording_unit();
    EXPECT_EQ(u.start_action(5, 50, 500), 1);
    EXPECT_EQ(u.action.step, 1);
    // Moved off the starting value of 1, so a suspended copy that had been restarted instead of
    // kept would show.
    u.action.step = 4;
    u.start_action(6, 60, 600);
    u.start_action(7, 70, 700);
    // The oldest action sits at index 0: kind 5 there, kind 6 at index 1, and kind 7 is current.
    ASSERT_EQ(u.suspended_count, 2);
    EXPECT_EQ(u.suspended_actions[0].kind, 5);
    EXPECT_EQ(u.suspended_actions[0].step, 4) << "kept as it was";
    EXPECT_EQ(u.action.kind, 7);
    EXPECT_EQ(u.action.target, 70);
    EXPECT_EQ(u.action.value, 700);

    EXPECT_EQ(u.finish_action(-3), 7) << "the resumed activity's answer";
    ASSERT_EQ(u.told.size(), 1u);
    EXPECT_EQ(u.told[0], std::make_pair(6, -3)) << "told with the result, sign and all";
    EXPECT_EQ(u.action.kind, 6);
    EXPECT_EQ(u.suspended_count, 1);
    EXPECT_EQ(u.suspended_actions[1].kind, 0) << "the top is cleared";
    // Counts are indexed by kind less one, so index 6 belongs to kind 7.
    EXPECT_EQ(u.finish_count[6], 1) << "kind 7 counted";

    // Ends kind 6 and resumes kind 5; the next call ends kind 5 with nothing left to tell, hence 0
    // and not the marker 7.
    u.finish_action(0);
    EXPECT_EQ(u.finish_action(0), 0) << "nothing below: cleared";
    EXPECT_EQ(u.action.kind, 0);
    EXPECT_EQ(u.action.step, 0);
    u.pop_action();
    EXPECT_EQ(u.action.kind, 0) << "an empty stack pops nothing";
}

TEST_F(UnitActionTest, EndingAllFinishesEveryActionFromTheTop)
{
    RecordingUnit& u = recording_unit();
    for (int32_t k : {11, 12, 13, 14})
        u.start_action(k, 0, 0);
    ASSERT_EQ(u.suspended_count, 3);
    u.end_all_actions();
    EXPECT_EQ(u.finished, (std::vector<int32_t>{14, 13, 12, 11}));
    // Three entries for four finishes: kind 14 was never resumed, and each of the others was told
    // 0 before being finished itself.
    EXPECT_EQ(u.told, (std::vector<std::pair<int32_t, int32_t>>{{13, 0}, {12, 0}, {11, 0}}));
    EXPECT_EQ(u.action.kind, 0);
    EXPECT_EQ(u.suspended_count, 0);
    for (int32_t k : {11, 12, 13, 14})
        EXPECT_EQ(u.finish_count[k - 1], 1) << k;
}

TEST_F(UnitActionTest, ASixthSuspensionIsRefusedAndTheCurrentActionStays)
{
    RecordingUnit& u = recording_unit();
    // The first start has nothing to suspend, so six starts fill exactly five places.
    for (int32_t k = 1; k <= 6; ++k)
        ASSERT_EQ(u.start_action(k, k, 0), 1);
    ASSERT_EQ(u.suspended_count, 5);
    testing::internal::CaptureStderr();
    EXPECT_EQ(u.start_action(40, 1, 2), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("five actions"), std::string::npos);
    EXPECT_EQ(u.action.kind, 6) << "not dropped";
    EXPECT_EQ(u.action.target, 6);
    EXPECT_EQ(u.suspended_count, 5);
    EXPECT_EQ(u.suspended_actions[4].kind, 5);
    // The refusal also holds when push_action is called directly, and it leaves the current action
    // untouched.
    EXPECT_FALSE(u.push_action());
    EXPECT_EQ(u.action.kind, 6);
}

TEST_F(UnitActionTest, RepeatingWaitsTheIntervalAcrossMidnight)
{
    Unit& u = unit_on_cell(1, 1);
    task(20).min_interval = 20;
    game_clock.day = 5;
    game_clock.minute = 1430.7f;
    EXPECT_TRUE(u.can_repeat_action(20)) << "never finished";
    u.count_action(20);
    EXPECT_EQ(u.finish_count[19], 1);
    EXPECT_EQ(u.last_finish_day[19], 5);
    EXPECT_EQ(u.last_finish_minute[19], 1430) << "the minute truncated";
    // The finish is stored as day 5, minute 1430, so with an interval of 20 the next is due at
    // 1450, which is minute 10 of day 6. Day 6 at 9.9 gives 1440 + 9.9 - 1430 = 19.9, too early.
    // The truncation matters: counted from 1430.7, minute 1450.0 would be only 19.3 later. A clock
    // set before the finish also refuses.
    const struct
    {
        int32_t day;
        float minute;
        bool again;
    } cases[] = {{5, 1449.9f, false}, {5, 1450.0f, true}, {6, 9.9f, false},
                 {6, 10.0f, true},    {7, 0.0f, true},    {4, 1000.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << " " << c.minute);
        game_clock.day = c.day;
        game_clock.minute = c.minute;
        EXPECT_EQ(u.can_repeat_action(20), c.again);
    }
    // A limit: reached, never again; a limit of 0 never allows one.
    game_clock.day = 9;
    // Kind 20 has one finish counted, and day 9 is well past its interval, so only the limit can
    // refuse here.
    task(20).max_uses = 1;
    EXPECT_FALSE(u.can_repeat_action(20));
    task(21).max_uses = 0;
    EXPECT_FALSE(u.can_repeat_action(21));
    // Kinds outside the table count nothing and never repeat.
    for (int32_t k : {0, -1, 80}) {
        u.count_action(k);
        EXPECT_FALSE(u.can_repeat_action(k)) << k;
    }
}

TEST_F(UnitActionTest, TheSentenceOfTheCurrentAction)
{
    Unit& u = unit_on_cell(1, 1);
    EXPECT_EQ(u.action_text(), "") << "no action";
    room_res.loaded = 1;
    for (const char* name : {"Single", "Suite"}) {
        auto* head = reinterpret_cast<RecordHeader*>(room_res.append(nullptr, 0, 0));
        std::snprintf(head->name, sizeof head->name, "%s", name);
    }
    Room& room = add_room(1, 1, 3, 3);
    // Room types count from 1 in the rows just added, so 2 reads "Suite".
    room.type_code = 2;
    set_test_firm_type(*firm, 4);
    u.firm = firm->number;

    // In these rows kinds 1 and 2 print the target, 18 and 30 print text_index as it is, and 47
    // and 55 print one less (2 gives 1, 1 gives 0). Kinds 17 and 77 turn an index of 0 into 1.
    // Kind 3 with a room that does not exist prints 1 and no name.
    const struct
    {
        int32_t kind, target;
        uint8_t text_index;
        const char* text;
    } cases[] = {
        {1, 33, 0, "kind 1: 33|"},
        {2, 8, 3, "kind 2: 8|"},
        {3, room.number, 0, "kind 3: 0|Suite"},
        {3, 77, 0, "kind 3: 1|"},
        {4, firm->number, 1, "kind 4: 1|"},
        {17, 0, 0, "kind 17: 1|"},
        {18, 0, 3, "kind 18: 3|"},
        {77, 0, 0, "kind 77: 1|"},
        {47, 0, 2, "kind 47: 1|"},
        {55, 0, 1, "kind 55: 0|"},
        {30, 0, 4, "kind 30: 4|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        u.action = {};
        u.action.kind = c.kind;
        u.action.target = c.target;
        u.action.text_index = c.text_index;
        EXPECT_EQ(u.action_text(), c.text);
    }
    // The firm's hotel type: codes 2..6 are 1..5; the unit's own firm when
    // the action names none.
    u.action = {};
    u.action.kind = 4;
    std::string own = u.action_text();
    EXPECT_EQ(own, "kind 4: 0|") << "the second argument is a number, not text";
    task(4).text[0] = 0;
    // With a numeric second place the firm's value becomes visible: type code 4 reads as 3.
    std::snprintf(task(4).text, sizeof task(4).text, "%%1d %%2d");
    EXPECT_EQ(u.action_text(), "0 3");
    // A code outside 2 to 6 reads as 0, the same as having no firm.
    set_test_firm_type(*firm, 9);
    EXPECT_EQ(u.action_text(), "0 0");
    u.firm = 0;
    EXPECT_EQ(u.action_text(), "0 0") << "no firm at all";
}

TEST_F(UnitActionTest, TargetItemsOfClassesTwoAndFourteenAreTakenAndLetGo)
{
    Unit& u = unit_on_cell(1, 1);
    Unit& other = unit_on_cell(2, 2);
    auto* seat = make<ItemClass2>(add_def(2, 0, {}));
    auto* table = make<ItemDiningTable>(add_def(14, 46, {}));
    auto* plain = make<Item>(add_def(30, 0, {}));
    ASSERT_TRUE(seat && table && plain);

    u.set_target_item(seat->number);
    EXPECT_EQ(u.target_item, seat->number);
    EXPECT_EQ(seat->taken, 1);
    other.set_target_item(seat->number);
    EXPECT_EQ(other.target_item, 0) << "taken already";

    // Choosing a new target also releases the old one, otherwise the seat would stay taken with
    // nobody using it.
    u.set_target_item(table->number);
    EXPECT_EQ(seat->taken, 0) << "the old seat let go";
    EXPECT_EQ(u.target_item, table->number);
    EXPECT_TRUE(table->is_laid());
    other.set_target_item(table->number);
    EXPECT_EQ(other.target_item, 0) << "in use";

    u.set_target_item(plain->number);
    EXPECT_FALSE(table->is_laid()) << "the meal is over";
    EXPECT_EQ(u.target_item, plain->number);
    u.set_target_item(999);
    EXPECT_EQ(u.target_item, 0) << "an item that is not there is not stored";
}

TEST_F(UnitActionTest, BoundItemsAndTargetAreasAreStoredEvenWhenMissing)
{
    Unit& u = unit_on_cell(1, 1);
    // No item has this number. Unlike set_target_item, which falls back to 0, the bound number is
    // kept.
    u.set_bound_item(444);
    EXPECT_EQ(u.bound_item, 444) << "stored, nothing bound";
    u.set_bound_item(0);
    EXPECT_EQ(u.bound_item, 0);

    Room& room = add_room(1, 1, 6, 6);
    const int32_t a1 = add_area(room, 1, 1, 1, 2, 2, 15).number;
    const int32_t a2 = add_area(room, 2, 3, 3, 4, 4, 26).number;
    const int32_t a3 = add_area(room, 3, 5, 5, 6, 6, 27).number;
    // The number after the last area stands for one that does not exist, and 0 clears the target;
    // both are stored unchanged.
    for (int32_t a : {a1, a2, a3, a3 + 1, 0}) {
        u.set_target_area(a);
        EXPECT_EQ(u.target_area, a);
    }
}

} // namespace
