// The performance stage: where props go, which props a show places, a
// second show, kinds that do not suit, the stage's end and its saved block.
#include "ItemPlaceFixture.h"
#include "ItemSaveFile.h"
#include "PerfGRows.h"

#include "items/ItemClasses.h"
#include "items/ItemLeisure.h"

#include "en/GameClock.h"
#include "firms/Performance.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "rooms/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using item_place_test::ItemPlaceFixture;
using item_place_test::radians;

// The type code of the stage under test. Kinds made with the same code suit it; others are chosen
// in relation to it.
constexpr int32_t stage_type = 364;

class StageTest : public ItemPlaceFixture
{
protected:
    // Held by pointer so that TearDown can end the rows at a chosen moment, before the base
    // fixture takes its own things back.
    std::unique_ptr<PerfGRows> rows = std::make_unique<PerfGRows>();
    int32_t stage_def = 0;
    int32_t idle_def = 0, running_def = 0, always_def = 0;
    Room* room = nullptr;

    void SetUp() override
    {
        ItemPlaceFixture::SetUp();
        // Class 97 makes the item an ItemStage, on which the cast in stage() depends.
        stage_def = add_def(97, stage_type);
        idle_def = add_def(0, 0);
        running_def = add_def(0, 0);
        always_def = add_def(7, 21); // a prop of a class with fields of its own
        room = &add_room(0, 0, 40, 40);
        room->type_code = 12;
        // Minutes since midnight: 600 is 10:00, the very start of the performances made below, so
        // a show started without touching the clock is already running.
        game_clock.minute = 600.0f;
    }
    void TearDown() override
    {
        // Items go first, because a stage that ends may still reach for its performance and its
        // props. The performances and their rows follow, and the floor goes last with the base.
        item_array.clear();
        performance_list.clear();
        rows.reset();
        game_clock.minute = 0.0f;
        ItemPlaceFixture::TearDown();
    }

    // A kind playing on stages of that code: rows 11 (shown idle), 12
    // (running), 13 (both) and 14 (no definition).
    int32_t add_kind(int32_t code)
    {
        // The last two arguments of each row say whether the prop is shown while idle and while
        // running. The fourth row has both set but definition 0, so it must never produce an item.
        const int32_t k = rows->add_group(code);
        rows->add_prop(k, perf_prop(idle_def, 10, 5, 3, radians(45.0f), 1, 0));
        rows->add_prop(k, perf_prop(running_def, -20, 0, 0, 0.0f, 0, 1));
        rows->add_prop(k, perf_prop(always_def, 0, 30, 0, 0.0f, 1, 1));
        rows->add_prop(k, perf_prop(0, 0, 0, 0, 0.0f, 1, 1));
        return k;
    }
    // The prop row of entry n of group k.
    int32_t prop_row(int32_t k, int32_t n) const
    {
        // Groups and props are both counted from 1, while the vectors behind them start at 0.
        return rows->groups[static_cast<size_t>(k - 1)].props[n - 1];
    }
    // A performance of the kind from 10:00 to 12:00.
    int32_t add_performance(int32_t kind)
    {
        const int32_t p = performance_list.add_new(kind, 0);
        performance_list.get(p)->set_times(600.0f, 720.0f);
        return p;
    }
    ItemStage& stage(float degrees = 0.0f, Room* in = nullptr)
    {
        Item& it = place_at(stage_def, 10, 10, degrees, in ? in : room);
        // A height other than 0 shows that the prop's own height is added: 10 + 3 = 13 in the
        // placement test.
        it.position.z = 10.0f;
        // Casting to a reference throws when the definition gave another class, so a wrong set-up
        // stops the test here.
        return dynamic_cast<ItemStage&>(it);
    }
    std::vector<int32_t> prop_defs(const ItemStage& s) const
    {
        std::vector<int32_t> defs;
        for (int32_t n = 1; n <= s.prop_count(); ++n) {
            // An entry whose item no longer exists is listed as 0, so the lengths still match the
            // stage's own count.
            defs.push_back(s.prop(n) ? s.prop(n)->def_number : 0);
        }
        return defs;
    }
    bool on_floor(int32_t item) const { return floor->item_index(item) != 0; }
};

TEST_F(StageTest, PropPlacesTurnWithTheStage)
{
    // The offsets 10 and 5 differ, so swapped axes or a wrong sign show. A quarter turn maps (x,
    // y) to (-y, x), giving (-5, 10), and the facing becomes 45 + 90 = 135.
    const PerfGItemRecord row = perf_prop(1, 10, 5, 3, radians(45.0f), 1, 1);
    struct Case
    {
        float stage_degrees, dx, dy, degrees;
    } cases[] = {
        {0.0f, 10.0f, 5.0f, 45.0f},      {90.0f, -5.0f, 10.0f, 135.0f},
        {180.0f, -10.0f, -5.0f, 225.0f}, {270.0f, 5.0f, -10.0f, 315.0f},
        {45.0f, 0.0f, 0.0f, 90.0f}, // between quarter turns only the height moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage_degrees);
        ItemStage& s = stage(c.stage_degrees);
        D3DVECTOR at{};
        float direction = 0.0f;
        s.prop_position(row, at, direction);
        EXPECT_FLOAT_EQ(at.x, s.position.x + c.dx);
        EXPECT_FLOAT_EQ(at.y, s.position.y + c.dy);
        EXPECT_FLOAT_EQ(at.z, 13.0f);
        EXPECT_NEAR(direction, radians(c.degrees), 1e-4f);

        const PerfGUnitRecord performer = perf_performer(2, 10, 5, 3, radians(45.0f), 0);
        D3DVECTOR at2{};
        float direction2 = 0.0f;
        // Performers and props are separate record types but must follow the same turning rule, so
        // equal offsets have to give equal places.
        s.performer_position(performer, at2, direction2);
        EXPECT_FLOAT_EQ(at2.x, at.x);
        EXPECT_FLOAT_EQ(at2.y, at.y);
        EXPECT_FLOAT_EQ(direction2, direction);
    }
    // A full turn wraps.
    ItemStage& s = stage(270.0f);
    // 270 + 180 = 450 degrees, which has to come back as 450 - 360 = 90.
    const PerfGItemRecord back = perf_prop(1, 0, 0, 0, radians(180.0f), 1, 1);
    D3DVECTOR at{};
    float direction = 0.0f;
    s.prop_position(back, at, direction);
    EXPECT_NEAR(direction, radians(90.0f), 1e-4f);
}

TEST_F(StageTest, ShowPlacesThePropsOfItsState)
{
    const int32_t kind = add_kind(stage_type);
    struct Case
    {
        float minute;
        std::vector<int32_t> shown; // from the last row to the first
    } cases[] = {{500.0f, {}}, {650.0f, {}}};
    // Minute 500 lies before the start at 600, so the idle prop stands there; minute 650 lies
    // within the show, so the running one does. The prop marked for both appears each time, and
    // first, as the rows are walked backwards.
    cases[0].shown = {always_def, idle_def};
    cases[1].shown = {always_def, running_def};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minute);
        game_clock.minute = c.minute;
        ItemStage& s = stage(90.0f);
        const int32_t p = add_performance(kind);
        s.start_show(p);
        EXPECT_EQ(s.performance_number, p);
        EXPECT_EQ(performance_list.get(p)->stage, s.number);
        EXPECT_EQ(prop_defs(s), c.shown);
        for (int32_t n = 1; n <= s.prop_count(); ++n) {
            const Item* prop = s.prop(n);
            // The link goes both ways: the stage lists the prop and the prop names its stage. Room
            // and floor are taken over from the stage.
            EXPECT_EQ(prop->prop_stage(), s.number);
            EXPECT_EQ(prop->room, s.room);
            EXPECT_EQ(prop->floor, s.floor);
            EXPECT_TRUE(on_floor(prop->number));
        }
        // Finds the item made from a given prop row. The row without a definition gives 0, the
        // same as a row that is not placed.
        const int32_t always = s.prop_of_row(prop_row(kind, 3));
        ASSERT_NE(always, 0);
        // The prop is made through its definition's class and not as a plain item, so fields of
        // that class exist.
        EXPECT_NE(dynamic_cast<ItemClass7*>(item_array.get(always)), nullptr);
        EXPECT_EQ(s.prop_of_row(prop_row(kind, 4)), 0);
        // Row 13 lies 30 to the right of a stage facing 90 degrees: -30 in x.
        EXPECT_FLOAT_EQ(item_array.get(always)->position.x, s.position.x - 30.0f);
        EXPECT_FLOAT_EQ(item_array.get(always)->position.y, s.position.y);

        // The numbers are gathered before the show stops, because the stage's list is empty
        // afterwards and could no longer name them.
        std::vector<int32_t> props;
        for (int32_t n = 1; n <= s.prop_count(); ++n) {
            props.push_back(s.prop(n)->number);
        }
        game_clock.day = 42;
        s.stop_show();
        EXPECT_EQ(s.performance_number, 0);
        EXPECT_EQ(s.prop_count(), 0);
        for (int32_t n : props) {
            EXPECT_EQ(item_array.get(n), nullptr);
            EXPECT_FALSE(on_floor(n));
        }
        // The clock is shared by all tests, and TearDown resets only the minute, so the day is put
        // back here.
        game_clock.day = 0;
    }
}

TEST_F(StageTest, SecondShowTakesTheFirstOnesPropsAway)
{
    const int32_t kind = add_kind(stage_type);
    ItemStage& s = stage();
    const int32_t first = add_performance(kind);
    const int32_t second = add_performance(kind);
    s.start_show(first);
    ASSERT_EQ(s.prop_count(), 2);
    // Both shows place props of the same definitions, so only the item numbers tell the old props
    // from the new ones.
    const int32_t old_prop = s.prop(1)->number;
    EXPECT_TRUE(performance_list.get(first)->is_running());

    // Starting over a running show must first stop it: the old props are removed and the first
    // performance loses its stage, or two performances would claim the same one.
    s.start_show(second);
    EXPECT_EQ(s.performance_number, second);
    EXPECT_EQ(item_array.get(old_prop), nullptr);
    EXPECT_EQ(s.prop_count(), 2);
    EXPECT_EQ(performance_list.get(first)->stage, 0); // the first was released
    EXPECT_NE(s.prop(1)->number, old_prop);
}

TEST_F(StageTest, KindsThatDoNotSuitLeaveTheStageIdle)
{
    const int32_t other = add_kind(999);
    ItemStage& s = stage();
    const int32_t p = add_performance(other);
    s.start_show(p);
    EXPECT_EQ(s.performance_number, 0);
    EXPECT_EQ(s.prop_count(), 0);
    // The refusal comes before anything is linked, so the performance remains free for another
    // stage.
    EXPECT_EQ(performance_list.get(p)->stage, 0);
    s.start_show(777); // no such performance
    EXPECT_EQ(s.performance_number, 0);

    struct Case
    {
        int32_t code, stage_type;
        bool suits;
    } cases[] = {// A larger stage hosts the groups of the smaller ones, not the other way.
                 {364, 364, true},  {364, 365, true}, {365, 365, true}, {366, 365, false},
                 {364, 366, true},  {365, 366, true}, {366, 366, true}, {363, 366, false},
                 {365, 364, false}, {999, 364, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " on " << c.stage_type);
        const int32_t k = add_kind(c.code);
        ItemStage& t = dynamic_cast<ItemStage&>(place_at(add_def(97, c.stage_type), 5, 5));
        // A kind suits when its code lies in 364 to 366 and is not above the stage's type. Code
        // 363 fails on the largest stage, and 366 fails on 365.
        EXPECT_EQ(t.suits(k), c.suits);
    }
    EXPECT_FALSE(s.suits(0));
    // Kind numbers start at 1 and only a handful exist here, so 0 and 1000 test both ends of the
    // range.
    EXPECT_FALSE(s.suits(1000));
}

TEST_F(StageTest, BusyWhileItsShowRuns)
{
    const int32_t kind = add_kind(stage_type);
    ItemStage& s = stage();
    EXPECT_TRUE(s.is_available());
    s.start_show(add_performance(kind));
    EXPECT_FALSE(s.is_available());
    // Nobody stops the show; passing its end at 720 on the clock is enough to free the stage,
    // although the performance is still linked.
    game_clock.minute = 800.0f; // over
    EXPECT_TRUE(s.is_available());
}

TEST_F(StageTest, EndingTheStageEndsItsShowUnlessOnlyALayoutHoldsIt)
{
    const int32_t kind = add_kind(stage_type);
    const int32_t layout = layout_list.add();
    struct Case
    {
        // The show survives only when the stage is in a layout and not in a room. In a room it
        // ends even if a layout holds the stage too, and with neither it ends as well.
        bool in_room, in_layout, keeps;
    } cases[] = {
        {true, false, false}, {true, true, false}, {false, false, false}, {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in_room << c.in_layout);
        ItemStage& s = stage();
        const int32_t p = add_performance(kind);
        s.start_show(p);
        // Noted before deinit, which empties the list in every case, even where the prop itself
        // stays in the game.
        const int32_t prop = s.prop(1)->number;
        // The fields are written directly, so that deinit sees exactly this combination and
        // nothing else about the stage changes.
        s.room = c.in_room ? room->number : 0;
        s.layout = c.in_layout ? layout : 0;
        s.deinit();
        EXPECT_EQ(performance_list.get(p) != nullptr, c.keeps);
        EXPECT_EQ(item_array.get(prop) != nullptr, c.keeps);
        EXPECT_EQ(s.prop_count(), 0);
        s.deinit(); // twice is harmless
    }
}

class StageSaveTest : public StageTest
{
protected:
    ItemSaveFile file{"STAGE.SAV"};

    std::vector<uint16_t> lengths() const { return file.lengths(); }
};

TEST_F(StageSaveTest, ShowAndPropsRoundTrip)
{
    const int32_t kind = add_kind(stage_type);
    ItemStage& s = stage();
    const int32_t p = add_performance(kind);
    s.start_show(p);
    file.write(s);
    // The body, the stage's own 9 bytes, then the prop list as a 32-byte block and its elements:
    // two props of 4 bytes each make 8.
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 9, 32, 8}));

    ItemStage back;
    ASSERT_EQ(file.read(back), 1);
    EXPECT_EQ(back.performance_number, p);
    ASSERT_EQ(back.prop_count(), 2);
    // The list stores item numbers, so both stages look up the very same item and the pointers are
    // equal.
    EXPECT_EQ(back.prop(1), s.prop(1));
    EXPECT_EQ(back.prop(2), s.prop(2));
    back.performance_number = 0; // the show stays the placed stage's

    // A prop keeps its row and stage in its body, whatever its class.
    Item& prop = *s.prop(2);
    file.write(prop);
    Item prop_back;
    ASSERT_EQ(file.read(prop_back), 1);
    // The list runs from the last row to the first, so with the show running entry 1 is row 3 and
    // entry 2 is row 2.
    EXPECT_EQ(prop_back.prop_row(), prop_row(kind, 2));
    EXPECT_EQ(prop_back.prop_stage(), s.number);

    ItemStage bare; // never initialised: no list, no image
    file.write(bare);
    // Without a list its two blocks are left out, and the stage's 9 bytes tell the reader not to
    // expect them.
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 9}));
    ItemStage bare_back;
    ASSERT_EQ(file.read(bare_back), 1);
    EXPECT_EQ(bare_back.props, nullptr);
}

TEST_F(StageSaveTest, EntriesNamingNoItemAreSkipped)
{
    ItemStage s;
    s.props = std::make_unique<Dynarr>(4, 30);
    // Loading drops 0 and -3, which can never be item numbers, but keeps 7 and 9 without checking
    // that such items exist.
    for (int32_t v : {0, 7, -3, 9}) {
        s.props->add(&v);
    }
    s.performance_number = 5;
    file.write(s);
    ItemStage back;
    ASSERT_EQ(file.read(back), 1);
    ASSERT_EQ(back.prop_count(), 2);
    int32_t first = 0, second = 0;
    // Read straight from the list, because prop() gives null for a number with no item and would
    // hide the stored value.
    std::memcpy(&first, back.props->element(1), 4);
    std::memcpy(&second, back.props->element(2), 4);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 9);
    EXPECT_EQ(back.prop(1), nullptr); // no item 7 here
    // Both stages carry a performance number that was made up or copied; it is cleared before they
    // are destroyed so that neither tries to end a show.
    back.performance_number = 0;
    s.performance_number = 0;
}

TEST_F(StageSaveTest, ListOfAnotherElementSizeFailsTheLoad)
{
    // The stage's block says a list follows; the list is of 8-byte elements.
    Item body;
    {
        // The file is put together by hand, as a stage would not save a list of this element size.
        // The inner scope ends the File before the stage is read back.
        File f;
        f.create(file.path().c_str(), 0, 1);
        ASSERT_EQ(body.save(f), 1);
        uint8_t block[9] = {3, 0, 0, 0, 0, 1, 0, 0, 0};
        ASSERT_TRUE(f.write(block, 9));
        // The elements are 8 bytes wide where the stage's list uses 4, so taking them over would
        // split each into two false numbers.
        Dynarr wide(8, 30);
        const int64_t v = 1;
        wide.add(&v);
        ASSERT_EQ(wide.save(f), 1);
    }
    ItemStage back;
    back.performance_number = 2;
    EXPECT_EQ(file.read(back), 0);
    // The block in the file starts with 3, so a value still at 2 shows that nothing is taken over
    // until the list has been accepted.
    EXPECT_EQ(back.performance_number, 2);
    EXPECT_EQ(back.props, nullptr);
    back.performance_number = 0;
}

} // namespace
