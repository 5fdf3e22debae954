// The requirement check: only hotels and the spa judge, a shortfall records
// one opinion and costs the first floor's or the layout's ratings, and the
// plain checks of rooms, services, sizes and prices.
#include "FirmFixture.h"

#include "firms/Opinion.h"
#include "firms/Service.h"
#include "floors/Floor.h"
#include "flow/Game.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"
#include "rooms/RoomWork.h"
#include "support/TempDir.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

class RequirementTest : public FirmFixture
{
protected:
    // The missing-text log goes to the working folder: a folder of the test's.
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    std::vector<OpinionRecord> types;
    std::vector<OpinionNRecord> texts;

    void SetUp() override
    {
        FirmFixture::SetUp();
        types.resize(Opinion::type_count);
        for (int32_t t = 1; t <= Opinion::type_count; ++t) {
            OpinionRecord& r = types[static_cast<size_t>(t - 1)];
            r = OpinionRecord{};
            r.head.number = static_cast<uint16_t>(t);
            r.letter = 'C';
            r.weight = 4.0f;
        }
        opinion_res.records = reinterpret_cast<uint8_t*>(types.data());
        opinion_res.count = Opinion::type_count;
        OpinionList::clear();
    }
    void TearDown() override
    {
        // The staff lists hold the test's units: emptied before the rooms go.
        for (int32_t n = 1; n <= room_list.count(); ++n) {
            Room* r = room_list.get(n);
            if (auto* k2 = dynamic_cast<RoomKind2*>(r))
                k2->staff_count_a = k2->staff_count_b = 0;
            else if (auto* k = dynamic_cast<RoomStaffedKind*>(r))
                k->staff_count = 0;
        }
        room_res.records = nullptr, room_res.count = 0;
        OpinionList::clear();
        opinion_res.records = nullptr, opinion_res.count = 0;
        opinion_n_res.records = nullptr, opinion_n_res.count = 0;
        layout_list.free();
        FirmFixture::TearDown();
    }
    void text(int32_t type, int32_t place, int32_t item_type = 0, int32_t room_type = 0)
    {
        OpinionNRecord r{};
        r.head.number = static_cast<uint16_t>(texts.size() + 1);
        r.type = type, r.place = place, r.item_type = item_type, r.room_type = room_type;
        texts.push_back(r);
        opinion_n_res.records = reinterpret_cast<uint8_t*>(texts.data());
        opinion_n_res.count = static_cast<int32_t>(texts.size());
    }
    Firm& firm_of(const char* type)
    {
        FirmText t;
        t.type = type;
        return make(t);
    }
    // Room rows 1..40 of the maximum price, allowed in every room: a
    // layout's price is then its price level (up to 95).
    std::vector<RoomRow> room_rows;
    void lend_room_rows(int32_t max_price = 100)
    {
        room_rows.resize(40);
        for (size_t k = 0; k < room_rows.size(); ++k) {
            room_rows[k] = RoomRow{};
            room_rows[k].head.number = static_cast<uint16_t>(k + 1);
            room_rows[k].max_price = max_price;
            room_rows[k].parent_count = 1;
            room_rows[k].parents[0] = RoomRow::parent_any;
        }
        room_res.records = reinterpret_cast<uint8_t*>(room_rows.data());
        room_res.count = static_cast<int32_t>(room_rows.size());
    }
    // A layout of the kind at the price with one room of the kind.
    Room& priced_room(Firm& f, int32_t kind, int32_t price)
    {
        Layout& l = layout(f, kind, 0);
        l.price = price;
        Room& r = add_test_room(f.get_floor(1)->number, 1, 1, 12, 12, kind);
        r.layout = l.number;
        l.add_room_number(r.number);
        return r;
    }
    static Layout& layout_of(const Room& r) { return *layout_list.get(r.layout); }
    // A staff unit of the skill; its number.
    int32_t server(float skill)
    {
        Unit& u = add_test_unit_of_class();
        Staff& s = *staff_list.get(staff_list.add_new(100.0f, 'F'));
        s.skill = skill;
        u.staff_record = s.number;
        return u.unit_number;
    }
    // The room's list of serving staff: the restaurant's second, the bar's
    // and the dining room's only one.
    static void serve(Room& r, const std::vector<int32_t>& units)
    {
        int32_t* list = nullptr;
        int32_t* count = nullptr;
        if (auto* k2 = dynamic_cast<RoomKind2*>(&r))
            list = k2->staff_b, count = &k2->staff_count_b;
        else
            list = dynamic_cast<RoomStaffedKind&>(r).staff,
            count = &dynamic_cast<RoomStaffedKind&>(r).staff_count;
        *count = 0;
        for (int32_t u : units)
            list[(*count)++] = u;
    }
    int32_t live() const
    {
        int32_t c = 0;
        for (int32_t n = 1; n <= OpinionList::count(); ++n)
            c += OpinionList::get(n) ? 1 : 0;
        return c;
    }
};

TEST_F(RequirementTest, OnlyTheSpaAndHotelsJudge)
{
    text(9, 5);
    const struct
    {
        const char* type;
        int32_t answer;
    } cases[] = {{"SPA", 1}, {"HOTEL2", 1}, {"HOTEL6", 1}, {"KIND7", 0}, {"PLAIN8", 0}};
    for (const auto& c : cases) {
        OpinionList::clear();
        Firm& f = firm_of(c.type);
        EXPECT_EQ(f.check_requirement(9, 5, 0, 0, 0), c.answer) << c.type;
        EXPECT_EQ(live(), c.answer) << c.type;
    }
}

TEST_F(RequirementTest, AFirmLevelShortfallRecordsOnceAndCostsTheFirstFloorsRating)
{
    text(9, 5);
    Firm& f = firm_of("HOTEL2");
    ASSERT_EQ(f.check_requirement(9, 5, 0, 0, 0), 1);
    ASSERT_EQ(live(), 1);
    const Opinion& o = *OpinionList::get(1);
    EXPECT_EQ(o.firm, f.number);
    EXPECT_EQ(o.type, 9);
    EXPECT_EQ(o.code, 5);
    EXPECT_FLOAT_EQ(+f.adjustments[14], -4.0f);
    EXPECT_EQ(f.check_requirement(9, 5, 0, 0, 0), 1);
    EXPECT_EQ(live(), 1) << "the same complaint merges";
    EXPECT_FLOAT_EQ(+f.adjustments[14], -8.0f) << "but costs again";
}

TEST_F(RequirementTest, AMissingTextLeavesNoOpinionButTheAnswerStands)
{
    Firm& f = firm_of("HOTEL2");
    EXPECT_EQ(f.check_requirement(9, 5, 0, 0, 0), 1);
    EXPECT_EQ(live(), 0);
}

TEST_F(RequirementTest, AClosedServiceFallsShortAndAnOpenOneOrNoneDoesNot)
{
    Firm& f = firm_of("HOTEL2");
    service_res.loaded = 1;
    for (int i = 0; i < 2; ++i) {
        service_res.append(nullptr, 0, 0);
        f.add_service(service_res.count);
    }
    f.get_service(2)->open();
    EXPECT_EQ(f.check_requirement(15, 1, 0, 0, 0), 1);
    EXPECT_EQ(f.check_requirement(15, 2, 0, 0, 0), 0);
    EXPECT_EQ(f.check_requirement(15, 3, 0, 0, 0), 0) << "past the firm's services";
    EXPECT_EQ(f.check_requirement(15, 0, 0, 0, 0), 0);
}

TEST_F(RequirementTest, APriceAboveTheDrawFallsShortInTheLayout)
{
    Firm& f = firm_of("HOTEL2");
    Layout& l = layout(f, 2, 1);
    const float impression = l.impression;
    const struct
    {
        int32_t price, answer;
    } cases[] = {{1, 0}, {7, 0}, {11, 1}, {200, 1}};
    for (const auto& c : cases) {
        l.price = c.price;
        misc.set_seed(7);
        EXPECT_EQ(f.check_requirement(19, l.kind, l.number, 0, 0), c.answer) << c.price;
    }
    EXPECT_LT(+l.impression, impression) << "the layout's own rating pays";
    // The complaint keeps the first price found too high; only a lower one
    // remedies it.
    ASSERT_EQ(live(), 1);
    const Opinion& o = *OpinionList::get(1);
    EXPECT_EQ(o.value, 11);
    l.set_price(11);
    EXPECT_FALSE(o.resolved());
    l.set_price(10);
    EXPECT_TRUE(o.resolved());
}

TEST_F(RequirementTest, AnItemBetterThanNoExpectationOnlyGains)
{
    Firm& f = firm_of("HOTEL2");
    for (int32_t type : {1, 2, 5, 6})
        EXPECT_EQ(f.check_requirement(type, 3, 0, 0, 0), 0) << "no item: nothing" << type;
    EXPECT_EQ(live(), 0);
    // A lamp (type 2, class 9) of quality 30 on the first floor, judged
    // (requirement 7) by type and by class: a gain of 30 x 2 / 4 each time.
    items.pad_types(1);
    items.add_type(9).requirement = 7;
    std::vector<ItemClassRow> class_rows(9);
    for (size_t i = 0; i < class_rows.size(); ++i) {
        class_rows[i] = ItemClassRow{};
        class_rows[i].head.number = static_cast<uint16_t>(i + 1);
        class_rows[i].requirement = 7;
    }
    ItemClassRes classes;
    classes.records = reinterpret_cast<uint8_t*>(class_rows.data());
    classes.count = static_cast<int32_t>(class_rows.size());
    item_res.item_class = &classes;
    ItemDef& lamp = items.add_def("LAMP", 9, 2);
    lamp.quality = 30;
    const int32_t n = item_array.add_item(lamp.head.number);
    f.get_floor(1)->items->add(&n);
    for (OpinionRecord& r : types)
        r.gain = 2.0f, r.divisor = 4.0f;
    for (const auto& [type, code] : {std::pair{1, 2}, {2, 2}, {5, 9}, {6, 9}}) {
        SCOPED_TRACE(type);
        const float before = f.adjustments[14];
        EXPECT_EQ(f.check_requirement(type, code, 0, 0, 0), 0);
        EXPECT_FLOAT_EQ(f.adjustments[14] - before, 15.0f);
    }
    EXPECT_EQ(live(), 0) << "never short";
    item_res.item_class = nullptr;
    classes.records = nullptr; // the test's own
    classes.count = 0;
}

TEST_F(RequirementTest, OnTheFirstFloorAChairOfASetIsJudgedThoughItsClassIsNotExpected)
{
    // Chairs (class 11, type 2) of quality 20 that guests expect nothing of.
    items.pad_types(1);
    items.add_type(11).requirement = 0;
    std::vector<ItemClassRow> class_rows(11);
    for (size_t i = 0; i < class_rows.size(); ++i) {
        class_rows[i] = ItemClassRow{};
        class_rows[i].head.number = static_cast<uint16_t>(i + 1);
    }
    ItemClassRes classes;
    classes.records = reinterpret_cast<uint8_t*>(class_rows.data());
    classes.count = static_cast<int32_t>(class_rows.size());
    item_res.item_class = &classes;
    for (OpinionRecord& r : types)
        r.gain = 1.0f, r.divisor = 2.0f;
    Firm& f = firm_of("HOTEL2");
    ItemDef& chair = items.add_def("CHAIR", 11, 2);
    chair.quality = 20;
    const int32_t n = item_array.add_item(chair.head.number);
    f.get_floor(1)->items->add(&n);
    for (const bool in_set : {false, true}) {
        SCOPED_TRACE(in_set);
        item_array.get(n)->item_set = in_set ? item_set_array.add_set_plain() : 0;
        for (const auto& [type, code] : {std::pair{1, 2}, {5, 11}}) {
            const float before = f.adjustments[14];
            EXPECT_EQ(f.check_requirement(type, code, 0, 0, 0), 0);
            EXPECT_FLOAT_EQ(f.adjustments[14] - before, in_set ? 10.0f : 0.0f) << type;
        }
    }
    item_set_array.clear();
    item_res.item_class = nullptr;
    classes.records = nullptr; // the test's own
    classes.count = 0;
}

TEST_F(RequirementTest, ATelevisionOfAnyOfTheFourIdsIsATelevision)
{
    // Televisions are needed in this room kind (requirement 2) and may
    // stand anywhere; a layout without one misses it, one with a 339 not.
    items.pad_types(339);
    for (int32_t t : {51, 61, 63, 339}) {
        ItemTypeRow& row = items.types[static_cast<size_t>(t - 1)];
        row.requirement = 2;
        int16_t rooms[ItemTypeRow::room_kinds] = {ItemTypeRow::room_any};
        std::memcpy(reinterpret_cast<char*>(&row) + offsetof(ItemTypeRow, rooms), rooms,
                    sizeof rooms);
    }
    text(3, 2, 63);
    Firm& f = firm_of("HOTEL2");
    Layout& l = layout(f, 2, 1);
    EXPECT_EQ(f.check_requirement(3, 63, l.number, 0, 0), 1) << "no television at all";
    EXPECT_EQ(live(), 1);
    OpinionList::clear();
    const int32_t tv = item_array.add_item(items.add_def("TV", 0, 339).head.number);
    room_work::list_add(l.items, tv);
    EXPECT_EQ(f.check_requirement(3, 63, l.number, 0, 0), 0);
    EXPECT_EQ(live(), 0);
}

TEST_F(RequirementTest, ARoomKindTheScenarioForbidsCountsAsReportedWithoutAnOpinion)
{
    text(9, 5);
    text(11, 2, 0, 30);
    // Area kind 30 may be in any room.
    std::vector<RoomRow> rooms(30);
    for (size_t k = 0; k < rooms.size(); ++k) {
        rooms[k] = RoomRow{};
        rooms[k].head.number = static_cast<uint16_t>(k + 1);
        rooms[k].parent_count = 1;
        rooms[k].parents[0] = RoomRow::parent_any;
    }
    room_res.records = reinterpret_cast<uint8_t*>(rooms.data());
    room_res.count = static_cast<int32_t>(rooms.size());
    Firm& f = firm_of("HOTEL2");
    Layout& l = layout(f, 2, 1);
    const int32_t playing = game.scenario;
    for (const int32_t scenario : {0, 999}) {
        SCOPED_TRACE(scenario);
        game.scenario = scenario; // 999 names no scenario: it allows nothing
        OpinionList::clear();
        EXPECT_EQ(f.check_requirement(9, 5, 0, 0, 0), 1);
        EXPECT_EQ(f.check_requirement(11, 30, l.number, 0, 0), 1);
        EXPECT_EQ(live(), scenario ? 0 : 2);
    }
    game.scenario = playing;
    room_res.records = nullptr, room_res.count = 0;
}

TEST_F(RequirementTest, AStaffingDrawThatFiresAnswersOneAndIsShortOnlyBelowTheLimit)
{
    // Tables of the kind's type, more than the staff serve; per head and
    // the list's limit as the kinds give them.
    const struct
    {
        int32_t type, kind, table_type, per, limit;
    } cases[] = {{22, 2, 46, 5, 6}, {25, 2, 46, 9, 2}, {29, 4, 47, 6, 6}, {33, 3, 48, 5, 6}};
    items.pad_types(48);
    Firm& f = firm_of("HOTEL2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const int32_t def = items.add_def("TABLE", 0, c.table_type).head.number;
        // A layout of the kind whose room has that many tables.
        const auto room_with = [&](int32_t tables) -> Room& {
            Layout& l = layout(f, c.kind, 0);
            Room& r = add_test_room(f.get_floor(1)->number, 1, 1, 12, 12, c.kind);
            r.layout = l.number;
            l.add_room_number(r.number);
            for (int32_t i = 0; i < tables; ++i)
                add_test_room_item(r, item_array.add_item(def));
            return r;
        };
        // The heads counted in the list the type judges; the lists hold no
        // units, so they are emptied again before the rooms go.
        const auto staff = [&](Room& r, int32_t heads) {
            if (auto* k2 = dynamic_cast<RoomKind2*>(&r))
                (c.type == 22 ? k2->staff_count_b : k2->staff_count_a) = heads;
            else
                dynamic_cast<RoomStaffedKind&>(r).staff_count = heads;
        };
        Room& r = room_with(2 * c.limit * c.per);
        const int32_t l_number = r.layout;
        for (const int32_t heads : {c.limit, c.limit - 1}) {
            SCOPED_TRACE(heads);
            staff(r, heads);
            OpinionList::clear();
            int32_t fired = 0;
            for (uint32_t seed = 1; seed <= 200; ++seed) {
                misc.set_seed(seed);
                fired += f.check_requirement(c.type, c.kind, l_number, 0, 0);
            }
            // 2 x limit x per tables for heads x per: the draw comes past
            // them with a chance of 1 - heads / (2 x limit).
            EXPECT_GT(fired, 40);
            EXPECT_LT(fired, 200);
            ASSERT_EQ(live(), heads < c.limit ? 1 : 0) << "short only below the limit";
            if (heads == c.limit)
                continue;
            // The complaint keeps the head count: one more hire remedies it.
            const Opinion& o = *OpinionList::get(1);
            EXPECT_EQ(o.value, heads);
            const auto hired = [&](int32_t n) {
                if (c.type == 25)
                    OpinionList::on_staff_added_b(l_number, n);
                else
                    OpinionList::on_staff_added(l_number, n);
            };
            hired(heads);
            EXPECT_FALSE(o.resolved());
            hired(heads + 1);
            EXPECT_TRUE(o.resolved());
        }
        staff(r, 0);
        Room& served = room_with(c.limit * c.per);
        staff(served, c.limit);
        for (uint32_t seed = 1; seed <= 50; ++seed) {
            misc.set_seed(seed);
            EXPECT_EQ(f.check_requirement(c.type, 0, served.layout, 0, 0), 0) << "staff for all";
        }
        staff(served, 0);
    }
}

TEST_F(RequirementTest, ARestaurantWithoutAnyDishOfItsCuisineFallsShort)
{
    Firm& f = firm_of("HOTEL2");
    Layout& l = layout(f, 2, 0);
    auto& r = dynamic_cast<RoomKind2&>(add_test_room(f.get_floor(1)->number, 1, 1, 8, 8, 2));
    r.layout = l.number;
    l.add_room_number(r.number);
    r.cuisine = 2;
    EXPECT_EQ(f.check_requirement(26, 0, l.number, 0, 0), 1);
    r.cuisine = 5;
    EXPECT_EQ(f.check_requirement(26, 0, l.number, 0, 0), 0) << "guests serve themselves";
    r.cuisine = 2;
    r.menu[(2 - 1) * RoomKind2::food_types + 3] = std::make_unique<Dynarr>(4, 4);
    const int32_t food = 7;
    r.menu_list(2, 4)->add(&food);
    EXPECT_EQ(f.check_requirement(26, 0, l.number, 0, 0), 0);
}

TEST_F(RequirementTest, ACheckTheRelevanceTestRefusesAnswersZeroEvenWhenShort)
{
    // Lamps (type 2) are needed (requirement 2) but may stand only in
    // room kind 4: missing from a kind-2 layout they are no complaint.
    items.pad_types(1);
    ItemTypeRow& lamp = items.add_type(9);
    lamp.requirement = 2;
    int16_t rooms[ItemTypeRow::room_kinds] = {4};
    std::memcpy(reinterpret_cast<char*>(&lamp) + offsetof(ItemTypeRow, rooms), rooms, sizeof rooms);
    text(3, 2, 2);
    text(3, 4, 2);
    Firm& f = firm_of("HOTEL2");
    EXPECT_EQ(f.check_requirement(3, 2, layout(f, 2, 1).number, 0, 0), 0);
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(f.check_requirement(3, 2, layout(f, 4, 1).number, 0, 0), 1);
    EXPECT_EQ(live(), 1);
}

TEST_F(RequirementTest, TheExpectationIsDrawnAroundTheStandardAndCappedByTheBestOfTheKind)
{
    // A lamp (type 2, class 9) of quality 100 on the first floor, whose
    // type comes at best in `best`: each check gains 100 - E2, so the gain
    // shows the expectation drawn.
    items.pad_types(1);
    ItemTypeRow& lamp_type = items.add_type(9);
    lamp_type.requirement = 7;
    ItemDef& lamp = items.add_def("LAMP", 9, 2);
    lamp.quality = 100;
    for (OpinionRecord& r : types)
        r.gain = 1.0f, r.divisor = 1.0f;
    Firm& f = firm_of("HOTEL2");
    const int32_t n = item_array.add_item(lamp.head.number);
    f.get_floor(1)->items->add(&n);
    const struct
    {
        int32_t expectation, best, low, high;
    } cases[] = {
        {50, 100, 40, 60},   // four fifths to six fifths of the expectation
        {50, 45, 36, 45},    // both the expectation and the draw within the best
        {150, 100, 80, 100}, // the caller's expectation kept within 100
        {-20, 100, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expectation << " of best " << c.best);
        items.types[1].highest_quality = c.best;
        int32_t lowest = std::numeric_limits<int32_t>::max(), highest = -1;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            misc.set_seed(seed);
            f.adjustments[14] = 0.0f;
            ASSERT_EQ(f.check_requirement(2, 2, 0, 0, c.expectation), 0);
            const int32_t drawn = 100 - static_cast<int32_t>(f.adjustments[14]);
            lowest = std::min(lowest, drawn);
            highest = std::max(highest, drawn);
        }
        EXPECT_EQ(lowest, c.low);
        EXPECT_LE(highest, c.high);
        EXPECT_GE(highest, c.high - 1) << "six fifths is the draw's bound, hardly reached";
    }
    EXPECT_EQ(live(), 0);
}

TEST_F(RequirementTest, InALayoutAnItemIsJudgedAgainstThePriceOfItsPlace)
{
    // Lamps (type 2, class 9, wanted for their quality anywhere) of quality
    // 30 in a layout of kind 2; prices are price levels here. The tolerance
    // is 10: short when 30 < E1 - 10.
    lend_room_rows();
    items.pad_types(1);
    ItemTypeRow& lamp_type = items.add_type(9);
    lamp_type.requirement = 7;
    int16_t anywhere[ItemTypeRow::room_kinds] = {ItemTypeRow::room_any};
    std::memcpy(reinterpret_cast<char*>(&lamp_type) + offsetof(ItemTypeRow, rooms), anywhere,
                sizeof anywhere);
    ItemDef& lamp = items.add_def("LAMP", 9, 2);
    lamp.quality = 30;
    text(2, 2, 2);
    Firm& f = firm_of("HOTEL2");
    const struct
    {
        int32_t price, area_price, best;
        bool short_of;
    } cases[] = {
        {60, -1, 100, true},                       // expected 48..72
        {30, -1, 100, false},                      // expected 24..36: a gain when 30 reaches it
        {60, 30, 100, false},                      // the item's area sets the standard
        {30, 60, 100, true},  {60, -1, 35, false}, // no more is expected than the best lamp gives
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << "/" << c.area_price << " best " << c.best);
        items.types[1].highest_quality = c.best;
        OpinionList::clear();
        Layout& l = layout(f, 2, 1);
        l.price = c.price;
        const int32_t it = item_array.add_item(lamp.head.number);
        room_work::list_add(l.items, it);
        if (c.area_price >= 0) {
            const int32_t a = layout_area_list.add_new();
            LayoutArea& area = *layout_area_list.get(a);
            area.kind = 20, area.layout = l.number, area.price = c.area_price;
            area.set_rect(1, 1, 3, 3);
            l.add_area_number(a);
            item_array.get(it)->room_area = a;
        }
        const float impression = l.impression;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            misc.set_seed(seed);
            ASSERT_EQ(f.check_requirement(2, 2, l.number, 0, 0), c.short_of ? 1 : 0) << seed;
        }
        ASSERT_EQ(live(), c.short_of ? 1 : 0);
        if (c.short_of) {
            EXPECT_EQ(OpinionList::get(1)->value, 30) << "the lamp's quality";
            EXPECT_LT(+l.impression, impression);
        } else {
            EXPECT_GE(+l.impression, impression) << "only gains";
        }
    }
}

TEST_F(RequirementTest, TheRestaurantsKitchenAndEquipmentFallShortOfATenthOfTheStandard)
{
    // Kitchen (20): two stoves (type 82, maintenance 50) and two pots (type
    // 393) score the pots' cost / 50. Equipment (23): a station of class 54
    // (maintenance 50) and a piece of type 234 score twice its cost / 50.
    lend_room_rows();
    for (OpinionRecord& r : types)
        r.weight = 4.0f;
    ItemDef& stove = items.add_def("STOVE", 0, 82);
    stove.maintenance = 50;
    ItemDef& pot = items.add_def("POT", 0, 393);
    ItemDef& counter = items.add_def("COUNTER", 54, 0);
    counter.maintenance = 50;
    ItemDef& kit = items.add_def("KIT", 0, 234);
    Firm& f = firm_of("HOTEL2");
    const struct
    {
        int32_t cost, price;
        bool short_of;
        int32_t score;
    } cases[] = {{0, 0, false, 0},
                 {0, 1, true, 0},
                 {100, 40, false, 4},
                 {100, 41, true, 4},
                 {250, 95, false, 10}};
    for (const int32_t type : {20, 23}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "type " << type << ", cost " << c.cost << ", price " << c.price);
            OpinionList::clear();
            auto& r = dynamic_cast<RoomKind2&>(priced_room(f, 2, c.price));
            pot.cost = kit.cost = c.cost;
            const int32_t pieces = c.cost ? (type == 20 ? 2 : 1) : 0;
            for (int32_t i = 0; i < pieces; ++i) {
                add_test_room_item(r,
                                   item_array.add_item((type == 20 ? stove : counter).head.number));
                add_test_room_item(r, item_array.add_item((type == 20 ? pot : kit).head.number));
            }
            ASSERT_FLOAT_EQ(type == 20 ? r.kitchen_score() : r.score_class54(),
                            static_cast<float>(c.score));
            Layout& l = layout_of(r);
            const float impression = l.impression, firm_rating = f.adjustments[1];
            EXPECT_EQ(f.check_requirement(type, l.kind, l.number, 0, 0), c.short_of ? 1 : 0);
            ASSERT_EQ(live(), c.short_of ? 1 : 0);
            if (!c.short_of) {
                EXPECT_EQ(+l.impression, impression);
                continue;
            }
            const Opinion& o = *OpinionList::get(1);
            EXPECT_EQ(o.value, c.score);
            EXPECT_EQ(o.code, 2);
            EXPECT_LT(+l.impression, impression);
            EXPECT_LT(+f.adjustments[1], firm_rating) << "the firm's restaurant rating";
            if (type == 20 && c.cost) {
                // Dearer pots make a kitchen of 10: reported with the service level.
                pot.cost = 250;
                r.set_service_level(5);
                EXPECT_TRUE(o.resolved());
            }
        }
    }
}

TEST_F(RequirementTest, AServiceLevelBelowATenthOfTheStandardFallsShortUntilItIsRaised)
{
    lend_room_rows();
    Firm& f = firm_of("HOTEL2");
    const struct
    {
        int32_t type, kind, level, price;
        bool short_of;
    } cases[] = {{28, 4, 5, 50, false},
                 {28, 4, 5, 51, true},
                 {28, 4, 1, 9, false},
                 {32, 3, 9, 95, true},
                 {32, 3, 10, 95, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << ", level " << c.level << ", price " << c.price);
        OpinionList::clear();
        auto& r = dynamic_cast<RoomStaffedKind&>(priced_room(f, c.kind, c.price));
        r.service_level = c.level;
        Layout& l = layout_of(r);
        const float impression = l.impression, firm_rating = f.adjustments[c.kind - 1];
        EXPECT_EQ(f.check_requirement(c.type, l.kind, l.number, 0, 0), c.short_of ? 1 : 0);
        ASSERT_EQ(live(), c.short_of ? 1 : 0);
        if (!c.short_of) {
            EXPECT_EQ(+l.impression, impression);
            continue;
        }
        const Opinion& o = *OpinionList::get(1);
        EXPECT_EQ(o.value, c.level);
        EXPECT_LT(+l.impression, impression);
        EXPECT_LT(+f.adjustments[c.kind - 1], firm_rating);
        r.set_service_level(c.level);
        EXPECT_FALSE(o.resolved()) << "the same level again";
        r.set_service_level(c.level + 1);
        EXPECT_TRUE(o.resolved());
    }
    // A room without a service level is not judged.
    Room& plain = priced_room(f, 5, 95);
    EXPECT_EQ(f.check_requirement(28, 5, plain.layout, 0, 0), 0);
    EXPECT_EQ(live(), 0);
}

TEST_F(RequirementTest, TheServingStaffsSkillIsJudgedAgainstTheStandard)
{
    // Servers of the restaurant's second list, the bar's and the dining
    // room's; prices are price levels. Short when the skill is below the
    // standard less 10; a gain of 0.3 x (skill - the drawn expectation)
    // when it reaches the expectation, drawn from 0.8 to 1.2 x the standard.
    lend_room_rows();
    Firm& f = firm_of("HOTEL2");
    const struct
    {
        int32_t type, kind, price;
        float skill;
        int32_t shorts; // of 40 draws: 0, some or 40
        bool gains;
    } cases[] = {
        {24, 2, 80, 50.0f, 40, false}, // expected 64..96, 50 < 70
        {30, 4, 80, 75.0f, 0, true},   // at times reached; never below 70
        {34, 3, 95, 100.0f, 0, true},  // the best never falls short
        {34, 3, 40, 30.9f, 0, false},  // 30 is within 10 of 40, and reaches no draw
        {30, 4, 40, 29.9f, 40, false}, // 29 is not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << ", skill " << c.skill << ", price " << c.price);
        OpinionList::clear();
        Room& r = priced_room(f, c.kind, c.price);
        serve(r, {server(c.skill)});
        Layout& l = layout_of(r);
        bool gained = false, firm_gained = false;
        int32_t shorts = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            misc.set_seed(seed);
            const float before = l.impression, firm_before = f.adjustments[c.kind - 1];
            shorts += f.check_requirement(c.type, 0, l.number, 0, 0);
            gained = gained || l.impression > before;
            firm_gained = firm_gained || f.adjustments[c.kind - 1] > firm_before;
        }
        EXPECT_EQ(shorts, c.shorts);
        EXPECT_EQ(gained, c.gains);
        EXPECT_EQ(firm_gained, c.gains) << "the firm's rating of the kind";
        ASSERT_EQ(live(), c.shorts ? 1 : 0);
        if (c.shorts) {
            const Opinion& o = *OpinionList::get(1);
            EXPECT_EQ(o.code, r.number) << "about the room";
            EXPECT_EQ(o.value, static_cast<int32_t>(c.skill));
            OpinionList::on_training(4, c.skill + 0.5f);
            EXPECT_TRUE(o.resolved()) << "training past the skill remedies it";
        }
    }
    // One of two servers at random: the poor one falls short about half the
    // time; no server, or one without a staff record, is no judgement.
    OpinionList::clear();
    Room& r = priced_room(f, 4, 80);
    serve(r, {server(100.0f), server(20.0f)});
    int32_t shorts = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        misc.set_seed(seed);
        shorts += f.check_requirement(30, 0, r.layout, 0, 0);
    }
    EXPECT_GT(shorts, 60);
    EXPECT_LT(shorts, 140);
    Unit& stranger = add_test_unit_of_class();
    const std::vector<int32_t> lists[] = {{}, {stranger.unit_number}};
    for (const std::vector<int32_t>& staff : lists) {
        serve(r, staff);
        OpinionList::clear();
        const float impression = layout_of(r).impression;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            misc.set_seed(seed);
            EXPECT_EQ(f.check_requirement(30, 0, r.layout, 0, 0), 0);
        }
        EXPECT_EQ(live(), 0);
        EXPECT_EQ(+layout_of(r).impression, impression);
    }
}

} // namespace
