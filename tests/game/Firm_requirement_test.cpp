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

#include <cstddef>
#include <cstring>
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
        EXPECT_EQ(f.check_requirement(19, 0, l.number, 0, 0), c.answer) << c.price;
    }
    EXPECT_LT(+l.impression, impression) << "the layout's own rating pays";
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
                fired += f.check_requirement(c.type, 0, l_number, 0, 0);
            }
            // 2 x limit x per tables for heads x per: the draw comes past
            // them with a chance of 1 - heads / (2 x limit).
            EXPECT_GT(fired, 40);
            EXPECT_LT(fired, 200);
            EXPECT_EQ(live(), heads < c.limit ? 1 : 0) << "short only below the limit";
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

} // namespace
