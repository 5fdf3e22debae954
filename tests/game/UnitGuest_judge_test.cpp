// What a guest makes of what it used: an item's quality against what its
// place asks with the tolerance of the opinion type, the opinions by the
// item's class or type, the hands that judge, fitness items on the body,
// running shows and a staff member's service.
#include "UnitFixture.h"

#include "firms/FirmTables.h"
#include "firms/Opinion.h"
#include "firms/Performance.h"
#include "items/ItemLeisure.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomTables.h"
#include "units/UnitGuest.h"

#include "ilib/Dynarr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

using unit_test::UnitTest;

// The fixture owns the rows and lends them to the global tables as raw byte pointers. SetUp fills
// them, so that a test judges against known numbers, and TearDown cuts the pointers again before
// the vectors are destroyed with the fixture. Tests change single rows in place, which works
// because the tables read the same memory.
class GuestJudgeTest : public UnitTest
{
public:
    std::vector<OpinionRecord> rows;
    // Starts empty, unlike the other tables: a test adds the texts it needs through text(), so the
    // texts present decide which opinions can arise.
    std::vector<OpinionNRecord> texts;
    std::vector<ItemClassRow> classes;
    std::vector<RoomRow> rooms;
    ItemClassRes class_table;

    void SetUp() override
    {
        UnitTest::SetUp();
        // Types 1..6 of the place's category, tolerance 0, weight 1.
        rows.resize(6);
        // Record numbers start at 1 and vector indexes at 0, so type t sits at rows[t - 1]; a test
        // that wants type 6 edits rows[5].
        for (int32_t t = 1; t <= 6; ++t) {
            OpinionRecord& r = rows[static_cast<size_t>(t - 1)];
            r = OpinionRecord{};
            r.head.number = static_cast<uint16_t>(t);
            r.category = 1;
            r.letter = 'C';
            r.gain = 1.0f;
            r.divisor = 1.0f;
            r.weight = 1.0f;
        }
        opinion_res.records = reinterpret_cast<uint8_t*>(rows.data());
        opinion_res.count = static_cast<int32_t>(rows.size());
        // Every class and type matters a lot everywhere.
        classes.resize(100);
        for (size_t c = 0; c < classes.size(); ++c) {
            classes[c] = ItemClassRow{};
            classes[c].head.number = static_cast<uint16_t>(c + 1);
            classes[c].requirement = 7;
        }
        class_table.records = reinterpret_cast<uint8_t*>(classes.data());
        class_table.count = static_cast<int32_t>(classes.size());
        item_res.item_class = &class_table;
        // The rows must exist before the loop below indexes them; types 1..300 fill indexes
        // 0..299. A test that uses a higher type has to pad the table further itself.
        tables.pad_types(300);
        for (int32_t t = 1; t <= 300; ++t) {
            ItemTypeRow& row = tables.types[static_cast<size_t>(t - 1)];
            row.requirement = 7;
            row.rooms[0] = ItemTypeRow::room_any;
        }
        // Guest rooms priced at their highest: level 100.
        rooms.resize(26);
        // With a highest price of 100, the price given to a layout can be read directly as its
        // level: a price of 50 stands for level 50.
        for (size_t k = 0; k < rooms.size(); ++k) {
            rooms[k] = RoomRow{};
            rooms[k].head.number = static_cast<uint16_t>(k + 1);
            rooms[k].max_price = 100;
        }
        room_res.records = reinterpret_cast<uint8_t*>(rooms.data());
        room_res.count = static_cast<int32_t>(rooms.size());
        // The opinion list is global. Opinions left from an earlier test could otherwise be
        // counted or merged with the ones made here.
        OpinionList::clear();
    }
    // The tables are detached while the vectors still exist, since those die after TearDown. The
    // base class comes last, because the lists cleared here belong to the world it takes down.
    void TearDown() override
    {
        OpinionList::clear();
        opinion_res.records = nullptr, opinion_res.count = 0;
        opinion_n_res.records = nullptr, opinion_n_res.count = 0;
        room_res.records = nullptr, room_res.count = 0;
        item_res.item_class = nullptr;
        class_table.records = nullptr, class_table.count = 0;
        performance_list.clear();
        layout_list.free();
        layout_area_list.free();
        UnitTest::TearDown();
    }
    UnitGuest& guest(int32_t cx = 5, int32_t cy = 5)
    {
        // The cast is to a reference, so a unit that is not a guest throws here instead of giving
        // a null pointer. The default cell 5, 5 lies inside the default rectangle of
        // priced_room(), which puts the guest in that room when a test makes both.
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
        g.home_firm = g.firm = firm->number;
        return g;
    }
    // The texts the opinions about a class or a type need in the place.
    void text(int32_t type, int32_t item_class, int32_t item_type, int32_t place)
    {
        OpinionNRecord r{};
        r.head.number = static_cast<uint16_t>(texts.size() + 1);
        r.type = type, r.item_class = item_class, r.item_type = item_type, r.place = place;
        texts.push_back(r);
        // push_back may have moved the vector's storage, so the pointer and the count are set
        // again after each added text.
        opinion_n_res.records = reinterpret_cast<uint8_t*>(texts.data());
        opinion_n_res.count = static_cast<int32_t>(texts.size());
    }
    // An item of the class and type and quality on the floor.
    Item& item(int32_t item_class, int32_t type, int32_t quality)
    {
        // Every call makes a definition of its own, so the quality set here does not change items
        // made earlier, even those of the same class and type.
        ItemDef& d = tables.add_def("DEMO\\USED", item_class, type);
        d.quality = quality;
        Item& it = *item_array.get(item_array.add_item(d.head.number));
        it.floor = floor->number;
        return it;
    }
    // A guest-room layout priced at `price` with a room over the cells.
    Room& priced_room(int32_t price, int32_t x1 = 2, int32_t y1 = 2, int32_t x2 = 9, int32_t y2 = 9)
    {
        Layout& l = *layout_list.get(layout_list.add_new(1, firm->number));
        l.price = price;
        Room& r = add_room(x1, y1, x2, y2, 1);
        r.layout = l.number;
        // The link is kept on both sides: the room names its layout and the layout lists the room.
        // Tests go from the room to its price as well as from the layout to its rooms.
        l.add_room_number(r.number);
        return r;
    }
    static int32_t opinion_type(const UnitGuest& g)
    {
        // Linked records are counted from 1, so the count itself is the position of the newest
        // one. No opinions, or a record that cannot be found, gives 0, which is no valid type
        // here.
        const Opinion* o = g.opinions->count() ? g.linked_record(g.opinions->count()) : nullptr;
        return o ? o->type : 0;
    }
};

TEST_F(GuestJudgeTest, AnItemIsGoodEnoughWithinTheToleranceOfItsPlace)
{
    UnitGuest& g = guest();
    Item& poor = item(6, 9, -20);
    EXPECT_EQ(g.judge_item_use(0, poor.number, 6), 1) << "no room and no booked room";
    Room& own = priced_room(50);
    // From here on room 0 falls back to the booked room. Before this line there was no layout to
    // compare with, and even the poor item passed.
    g.block.room = own.number;
    // The place asks nothing beyond the reference value (none here): the
    // item falls short only past the tolerance, at least 10.
    EXPECT_EQ(g.judge_item_use(0, poor.number, 6), 0) << "the booked room's layout";
    EXPECT_EQ(g.judge_item_use(own.number, poor.number, 6), 0);
    // Type 6 is the last argument of the calls, so its row decides. Quality -20 is below -10, the
    // limit with the smallest tolerance, but not below -30, so the same item now passes.
    rows[5].tolerance = 30.0f;
    EXPECT_EQ(g.judge_item_use(own.number, poor.number, 6), 1);
    rows[5].tolerance = 0.0f;
    // A fine item pleases only against a reference value above 50.
    Item& fine = item(6, 9, 100);
    // The copy lets the check below compare the whole block byte by byte, so a change to any of
    // its fields would show, not just one to a mood.
    const UnitGuestBlock before = g.block;
    const float impression = layout_list.get(own.layout)->impression;
    EXPECT_EQ(g.judge_item_use(own.number, fine.number, 6), 1);
    EXPECT_EQ(std::memcmp(&before, &g.block, sizeof before), 0) << "no mood gained";
    EXPECT_FLOAT_EQ(+layout_list.get(own.layout)->impression, impression);
    EXPECT_EQ(g.judge_item_use(own.number, 999, 6), 1) << "no item";
}

// Each case supplies a text by class and a text by type, so both opinions are possible and the one
// that appears shows which way the item was judged. The quality of -50 lies far below the limit of
// -10, so a case without an opinion comes from the class, the type or the set, not from a good
// item.
TEST_F(GuestJudgeTest, AUsedItemIsJudgedByItsClassOrItsType)
{
    struct Case
    {
        int32_t item_class, type;
        bool in_set;
        int32_t opinion; // 6 by class, 2 by type, 0 none
    };
    const Case cases[] = {
        {3, 5, false, 6},    {3, 6, false, 6},    {6, 9, false, 6},    {29, 9, false, 6},
        {64, 9, false, 6},   {11, 216, false, 2}, {11, 224, false, 2}, {11, 217, false, 6},
        {15, 233, false, 0}, {15, 234, false, 2}, {17, 9, false, 0},   {39, 9, false, 0},
        {41, 145, false, 0}, {41, 146, false, 2}, {50, 9, false, 2},   {8, 9, false, 2},
        {8, 9, true, 0},     {11, 217, true, 0},  {6, 9, true, 6},
    };
    // Judged on the floor against its booked room's layout.
    const Room& booked = priced_room(50, 20, 20, 24, 24);
    // The 19 cases put their guests on columns 10 to 28 of row 12, outside the booked room in rows
    // 20 to 24. A new guest for each case keeps opinions of earlier cases out of the check.
    int32_t cx = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.item_class << " type " << c.type
                                        << (c.in_set ? " in a set" : ""));
        text(6, c.item_class, 0, OpinionNRecord::place_ground);
        text(2, 0, c.type, OpinionNRecord::place_ground);
        UnitGuest& g = guest(cx++ % 30, 12);
        g.block.room = booked.number;
        Item& it = item(c.item_class, c.type, -50);
        // Being part of a set silences classes 8 and 11 in these cases, while class 6 is still
        // judged by its class.
        it.item_set = c.in_set ? 1 : 0;
        g.judge_used_item(it.number);
        EXPECT_EQ(opinion_type(g), c.opinion);
        if (c.opinion)
            EXPECT_EQ(g.linked_record(1)->code, c.opinion == 6 ? c.item_class : c.type);
    }
    // Type 6 of class 3 in a layout area of kind 26 goes by its type.
    Room& r = priced_room(0);
    LayoutArea& la = *layout_area_list.get(layout_area_list.add_new());
    la.kind = 26;
    la.layout = r.layout;
    // The guest made below on cell 5, 5 stands inside this area of cells 4 to 6. The same class
    // and type gave an opinion by class on the ground, so the area's kind makes the difference.
    add_area(r, la.number, 4, 4, 6, 6);
    text(2, 0, 6, 26);
    UnitGuest& g = guest(5, 5);
    g.judge_used_item(item(3, 6, -50).number);
    EXPECT_EQ(opinion_type(g), 2);
    // The opinion also names the area, not just the room's layout, so it can be traced to the
    // place it was formed in.
    EXPECT_EQ(g.linked_record(1)->area, la.number);
}

TEST_F(GuestJudgeTest, TheHandsJudgeTheirItemAndReturnItsClass)
{
    text(6, 6, 0, OpinionNRecord::place_ground);
    const int32_t booked = priced_room(50, 20, 20, 24, 24).number;
    UnitGuest& g = guest();
    g.block.room = booked;
    Item& it = item(6, 9, -50);
    // The slot is filled directly, without an order that takes the item, so the call under test is
    // what judges it. Slot 0 stays empty for the check that nothing is judged without an item.
    g.hands[1].item = it.number;
    EXPECT_EQ(g.release_hand(0), 0) << "slot 0 holds no item";
    EXPECT_EQ(g.opinions->count(), 0);
    EXPECT_EQ(g.release_hand(1), 1);
    EXPECT_EQ(opinion_type(g), 6);
    UnitGuest& h = guest(6, 5);
    h.block.room = booked;
    // The same item goes into the hand of a second guest, whose opinions start empty. The two
    // calls answer differently: release_hand gives 1 for a judged item, return_hand gives the
    // item's class, here 6.
    h.hands[2].item = it.number;
    EXPECT_EQ(h.return_hand(2), 6) << "the class of a plain item";
    EXPECT_EQ(opinion_type(h), 6) << "no continuous stage: judged at the end";
    EXPECT_EQ(h.return_hand(3), 0);
}

TEST_F(GuestJudgeTest, AFitnessItemMovesTheBodyTowardItsTargets)
{
    UnitGuest& g = guest();
    give_test_customer(g);
    Customer& c = *g.get_customer();
    ItemDef& d = tables.add_def("DEMO\\FIT", 62, 9);
    // The first amount is the step of the body mass index, the next four are a man's shape steps
    // and the last four a woman's. The values differ between the sexes so that a mix-up would
    // show.
    const float amounts[9] = {2.0f, 5.0f, 5.0f, 5.0f, 5.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    // The nine floats are copied as bytes from the offset of physical_values on, which makes no
    // demand on how the definition is aligned.
    std::memcpy(reinterpret_cast<char*>(&d) + offsetof(ItemDef, physical_values), amounts,
                sizeof amounts);
    const int32_t fit = item_array.add_item(d.head.number);
    struct Case
    {
        char sex;
        float bmi, shape[4];
        float bmi_after, shape_after[4];
    };
    // A step stops at its target instead of passing it. For a man, 22 - 2 would be 20 and 19.5 + 2
    // would be 21.5, and both end at 21; his shape of 68 + 5 ends at 70. For a woman, 60.5 - 1
    // ends at 60.
    const Case cases[] = {
        // A man's first three shapes go toward 70, his fourth toward 60.
        {'M', 30.0f, {50.0f, 68.0f, 75.0f, 70.0f}, 28.0f, {55.0f, 70.0f, 70.0f, 65.0f}},
        {'M', 22.0f, {70.0f, 70.0f, 70.0f, 60.0f}, 21.0f, {70.0f, 70.0f, 70.0f, 60.0f}},
        {'M', 19.5f, {70.0f, 70.0f, 70.0f, 60.0f}, 21.0f, {70.0f, 70.0f, 70.0f, 60.0f}},
        // A woman's toward 60 and 70, by her own amounts.
        {'F', 18.0f, {50.0f, 60.5f, 65.0f, 50.0f}, 20.0f, {51.0f, 60.0f, 64.0f, 51.0f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.sex << " " << k.bmi);
        c.sex = k.sex;
        c.bmi = k.bmi;
        // The weight follows from the index and the height in centimetres: 180 cm at an index of
        // 28 gives 1.8 x 1.8 x 28 = 90.72. All inputs are set again in each round because the call
        // before has changed the customer.
        c.height = 180.0f;
        std::copy(std::begin(k.shape), std::end(k.shape), c.shape);
        EXPECT_EQ(g.after_item_use(fit), 1);
        EXPECT_FLOAT_EQ(c.bmi, k.bmi_after);
        EXPECT_FLOAT_EQ(c.reference_bmi, k.bmi_after);
        EXPECT_FLOAT_EQ(c.weight, 180.0f * (180.0f * k.bmi_after / 100.0f) / 100.0f);
        for (int32_t s = 0; s < 4; ++s)
            EXPECT_FLOAT_EQ(c.shape[s], k.shape_after[s]) << "shape " << s + 1;
    }
    // Other classes leave the body alone.
    c.bmi = 30.0f;
    // The result tells the two paths apart: the fitness item answered 1, an item of class 60
    // answers with its class.
    EXPECT_EQ(g.after_item_use(item(60, 9, 50).number), 60);
    EXPECT_FLOAT_EQ(c.bmi, 30.0f);
}

TEST_F(GuestJudgeTest, RunningShowsRaiseTheMoodByTheirCombinedGrade)
{
    UnitGuest& g = guest();
    Room& hall = priced_room(0);
    // priced_room() makes a guest-room layout, so its kind is changed to turn the room into a hall
    // for shows.
    layout_list.get(hall.layout)->kind = 3;
    const int32_t def = tables.add_def("DEMO\\STAGE", 97, 9).head.number;
    auto show = [&](int32_t grade, int32_t end_minute) {
        auto& stage = dynamic_cast<ItemStage&>(*item_array.get(item_array.add_item(def)));
        PerformanceG& p = *performance_list.get(performance_list.add_new(0, 0));
        p.start = 0.0f;
        p.end = static_cast<float>(end_minute);
        // The quality is scaled against the length so that the show ends up with the wanted grade:
        // for grade 50 over 1000 minutes it is 50 x 480 / 1000 = 24, and 24 x 1000 / 480 is 50
        // again.
        p.quality = static_cast<float>(grade) * 480.0f / p.end;
        stage.performance_number = p.number;
        // The show is tied to the stage and the stage to the hall, which is what makes it a show
        // of this room.
        add_test_room_item(hall, stage.number);
    };
    EXPECT_EQ(g.enjoy_performances(hall.number), 0) << "no show";
    show(80, 500); // over by 10:00
    EXPECT_EQ(g.enjoy_performances(hall.number), 0);
    // These two run until minute 1000, which is 16:40, so they are still on when the first is
    // over.
    show(50, 1000);
    show(50, 1000);
    // Starting from zero makes the mood afterwards equal to the gain: a tenth of the combined
    // grade of 75.
    g.block.moods[2] = 0.0f;
    EXPECT_EQ(g.enjoy_performances(hall.number), 1);
    EXPECT_FLOAT_EQ(+g.block.moods[2], 7.5f) << "grades 50 and 50 make 75";
    EXPECT_EQ(g.enjoy_performances(0), 0);
}

// The room argument and the booked room play different parts: either can supply the level to judge
// against, but the impression moves just for the room that was passed in.
TEST_F(GuestJudgeTest, AServiceIsGoodEnoughUnlessTheSkillIsClearlyBelowTheLevel)
{
    UnitGuest& g = guest();
    Room& own = priced_room(50);
    Layout& l = *layout_list.get(own.layout);
    const int32_t staff = staff_list.add_new(1.0f, 'F');
    EXPECT_EQ(g.judge_service(0, staff), 1) << "no booked room";
    g.block.room = own.number;
    EXPECT_EQ(g.judge_service(own.number, 0), 1) << "no staff member";
    struct Case
    {
        float skill;
        int32_t result;
    };
    // The level 50 asks for 40..60 at random.
    const Case cases[] = {{70.0f, 1}, {45.0f, 1}, {39.9f, 0}, {30.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        staff_list.get(staff)->skill = c.skill;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            misc.set_seed(seed);
            EXPECT_EQ(g.judge_service(own.number, staff), c.result);
        }
    }
    // A good service wears the layout's impression up; the booked room's
    // layout is judged but not worn.
    staff_list.get(staff)->skill = 100.0f;
    l.impression = 0.0f;
    g.judge_service(0, staff);
    EXPECT_FLOAT_EQ(+l.impression, 0.0f);
    g.judge_service(own.number, staff);
    EXPECT_GT(+l.impression, 0.0f);
    // The TearDown of this fixture does not itself empty the staff list, so the test does.
    staff_list.clear();
}

TEST_F(GuestJudgeTest, ATelevisionOfAnyKindCountsForTheOneAGuestLooksFor)
{
    // SetUp pads the table to 300 types, and type 339 needs a row as well. The added rows get the
    // same requirement and room setting as the others, so the new types matter just as much.
    tables.pad_types(339);
    for (int32_t t = 301; t <= 339; ++t) {
        ItemTypeRow& row = tables.types[static_cast<size_t>(t - 1)];
        row.requirement = 7;
        row.rooms[0] = ItemTypeRow::room_any;
    }
    Layout& l = *layout_list.get(layout_list.add_new(5, firm->number));
    // Opinion type 3 speaks of a missing item type and type 4 of a present one. Both texts are for
    // place 5, the kind of this layout, and for code 63, the type asked for.
    text(3, 0, 63, 5);
    text(4, 0, 63, 5);
    UnitGuest& missing = guest(5, 5);
    missing.opinion_item_type(63, 0, l.number);
    EXPECT_EQ(opinion_type(missing), 3) << "no set at all";
    // A set of type 339 is one of the family the guest asks for.
    Item& tv = item(12, 339, 0);
    l.add_item_number(tv.number);
    UnitGuest& pleased = guest(6, 5);
    pleased.opinion_item_type(63, 0, l.number);
    EXPECT_EQ(opinion_type(pleased), 4);
    // The opinion carries the type that was asked for, 63, and not the 339 that was found.
    EXPECT_EQ(pleased.linked_record(1)->code, 63);
    // Other types ask for themselves alone.
    UnitGuest& other = guest(7, 5);
    text(3, 0, 64, 5);
    // The set of type 339 is still in the layout, yet type 64 is reported missing.
    other.opinion_item_type(64, 0, l.number);
    EXPECT_EQ(opinion_type(other), 3);
}

} // namespace

namespace {

TEST_F(GuestJudgeTest, OnTheFloorAMissingKindIsNotedFromLevelTwoAndItsNumberFromLevelFour)
{
    // Off every layout the place kind is 0: the class's and type's own
    // levels count.
    constexpr int32_t cls = 50, type = 250;
    struct Case
    {
        int32_t level, on_floor;
        int32_t opinion, value; // 0: nothing, the level answered
    };
    // A missing kind is spoken of at level 2 but not at level 1. At level 3 one or two on the
    // floor draw no remark, and at level 4 one present gives the value 2 and two give 3.
    const Case cases[] = {{1, 0, 0, 0}, {2, 0, 1, 0}, {3, 1, 0, 0},
                          {3, 2, 0, 0}, {4, 1, 2, 2}, {4, 2, 2, 3}};
    int32_t cx = 1;
    for (const bool by_class : {true, false}) {
        // By class the opinion types are 7 for missing and 8 for present, by type 3 and 4. Both
        // texts are supplied in each run, so silence comes from the level and not from a lack of
        // words.
        const int32_t missing = by_class ? 7 : 3, present = by_class ? 8 : 4;
        text(missing, by_class ? cls : 0, by_class ? 0 : type, OpinionNRecord::place_ground);
        text(present, by_class ? cls : 0, by_class ? 0 : type, OpinionNRecord::place_ground);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (by_class ? "class " : "type ") << c.level << " " << c.on_floor);
            OpinionList::clear();
            // The floor is emptied for each case because items of the case before would be counted
            // too. The opinions are cleared for the same reason.
            floor->items->clear(0);
            classes[cls - 1].requirement = static_cast<int8_t>(c.level);
            tables.types[type - 1].requirement = static_cast<int8_t>(c.level);
            for (int32_t i = 0; i < c.on_floor; ++i)
                floor->items->add(&item(by_class ? cls : 9, by_class ? 9 : type, 50).number);
            UnitGuest& g = guest(cx++, 20);
            // The result has two meanings: the number of the opinion when one was made, otherwise
            // the level that was looked up.
            const int32_t r =
                by_class ? g.opinion_item_class(cls, 0, 0) : g.opinion_item_type(type, 0, 0);
            if (c.opinion == 0) {
                EXPECT_EQ(r, c.level);
                EXPECT_EQ(g.opinions->count(), 0);
                continue;
            }
            // The check stops the test here if it fails, because the lines below read through the
            // record's pointer.
            ASSERT_EQ(g.opinions->count(), 1);
            const Opinion* o = g.linked_record(1);
            EXPECT_EQ(r, o->number);
            EXPECT_EQ(o->type, c.opinion == 1 ? missing : present);
            EXPECT_EQ(o->code, by_class ? cls : type);
            EXPECT_EQ(o->value, c.value) << "the number found and one more";
            EXPECT_EQ(o->layout, 0);
        }
    }
    // Type 148 is never spoken of when there is one.
    OpinionList::clear();
    floor->items->clear(0);
    // Type 148 sits at index 147. It gets the highest level used here and a text of its own, so
    // the silence below can come neither from a low level nor from a missing text.
    tables.types[147].requirement = 7;
    text(4, 0, 148, OpinionNRecord::place_ground);
    floor->items->add(&item(9, 148, 50).number);
    UnitGuest& g = guest(cx, 20);
    EXPECT_EQ(g.opinion_item_type(148, 0, 0), 7);
    EXPECT_EQ(g.opinions->count(), 0);
    floor->items->clear(0);
}

} // namespace
