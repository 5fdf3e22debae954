// Firms made from their rows: the kind by firm type id, the floors with
// their levels and heights, the lifts, stairs and lobby door of the
// structure, the passes, names, placement and turning, the money bookings,
// the list accessors, the package list, the type tests and deinit.
#include "FirmFixture.h"

#include "firms/FirmKinds.h"
#include "firms/FirmType.h"
#include "firms/Package.h"
#include "flow/MessageInbox.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"

#include <cmath>
#include <typeinfo>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// Adds nothing to the fixture. It gives these tests their own suite name, while rows, firms and
// layouts come from the inherited helpers.
class FirmTest : public FirmFixture
{};

TEST_F(FirmTest, TheFirmTypeIdMakesTheKind)
{
    struct Case
    {
        const char* type;
        // A reference is enough here, because type_info objects live until the program ends.
        const std::type_info& kind;
    };
    const Case cases[] = {{"SPA", typeid(SpaFirm)},      {"HOTEL2", typeid(DuzavFirm)},
                          {"HOTEL4", typeid(DuzavFirm)}, {"HOTEL6", typeid(DuzavFirm)},
                          {"KIND7", typeid(FirmKind7)},  {"PLAIN8", typeid(Firm)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FirmText t;
        t.type = c.type;
        // Made without the firm list, so the test owns the object and deletes it below. typeid on
        // the dereferenced pointer gives the class actually created, not the declared Firm.
        Firm* f = Firm::create(add_row(t));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(typeid(*f), c.kind);
        delete f;
    }
    // An id outside 1..8 makes nothing, and the list lists nothing for it.
    const int32_t row = add_row(FirmText{});
    // The id is written straight into the finished row, as the first value past the accepted
    // range.
    firm_res.row(row)->firm_type = 9;
    EXPECT_EQ(Firm::create(row), nullptr);
    EXPECT_EQ(firm_list.add_new(row), 0);
    // Rows are numbered from 1, so row 0 means no row and makes no firm either.
    EXPECT_EQ(Firm::create(0), nullptr);
}

TEST_F(FirmTest, InitBindsTheRowAndMakesItsParts)
{
    FirmText t;
    t.floors = {"F1", "F2", "F3"};
    t.outdoors = {"OUT"};
    Firm& f = make(t);
    EXPECT_EQ(f.initialised, 1);
    EXPECT_EQ(f.entry_price, 25);
    EXPECT_EQ(f.founding_day, 100);
    EXPECT_EQ(f.uniform_style, 1);
    EXPECT_EQ(f.uniform_variant, 1);
    ASSERT_TRUE(f.staff_roster);
    EXPECT_EQ(f.staff_roster->firm, f.number);
    ASSERT_TRUE(f.inbox);
    EXPECT_EQ(f.inbox->firm, f.number);
    ASSERT_EQ(f.floor_count(), 3);
    ASSERT_EQ(f.outdoor_floor_count(), 1);
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(f.get_floor(n)->level, n);
        EXPECT_EQ(f.get_floor(n)->firm, f.number);
        EXPECT_NE(f.get_floor(n)->path_grid, nullptr);
    }
    EXPECT_EQ(f.get_outdoor_floor(1)->level, 0);
    // A second init of an initialised firm changes nothing.
    const int32_t floors_before = floor_list.count();
    // Without the guard on initialised, a repeated init could make a second set of floors and
    // passes. The unchanged floor count and the three passes rule that out.
    f.init(f.firm_row);
    EXPECT_EQ(floor_list.count(), floors_before);
    EXPECT_EQ(f.pass_count, 3);
}

TEST_F(FirmTest, FloorsStandAtTheirLevelsAndOutdoorFloorsAtTheirOffsets)
{
    FirmText t;
    t.floors = {"F1", "F2", "F3"};
    t.outdoors = {"OUT"};
    Firm& f = make(t);
    f.set_position(1000.0f, 2000.0f, 50.0f);
    // The first floor stands 18 above the firm and each further one 160 higher: 18, 178, 338.
    const float heights[] = {18.0f, 178.0f, 338.0f};
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const Floor& fl = *f.get_floor(n);
        EXPECT_FLOAT_EQ(fl.position.x, 1000.0f);
        EXPECT_FLOAT_EQ(fl.position.y, 2000.0f);
        EXPECT_FLOAT_EQ(fl.position.z, 50.0f + heights[n - 1]);
    }
    const Floor& out = *f.get_outdoor_floor(1);
    // The outdoor floor keeps an offset of (100, -50, 0) from the firm, so 1000 becomes 1100 and
    // 2000 becomes 1950.
    EXPECT_FLOAT_EQ(out.position.x, 1100.0f);
    EXPECT_FLOAT_EQ(out.position.y, 1950.0f);
    EXPECT_FLOAT_EQ(out.position.z, 50.0f);
    // Turning the firm must reach both kinds of floor. The reference taken above is still valid
    // and shows the new direction.
    f.set_direction(firm_test::quarter);
    EXPECT_FLOAT_EQ(f.get_floor(2)->direction, firm_test::quarter);
    EXPECT_FLOAT_EQ(out.direction, firm_test::quarter);
}

TEST_F(FirmTest, ALiftFromFloorTwoToFourHasItsBodyOnTwoAndADoorOnEachFloor)
{
    FirmText t;
    // Row F1 is used twice. Floors are told apart by their place in the list, so the fourth is an
    // object of its own with level 4.
    t.floors = {"F1", "F2", "F3", "F1"};
    t.lifts = {{2, 4}};
    Firm& f = make(t);
    f.build_structure();
    ASSERT_EQ(f.lift_count(), 1);
    const Lift& l = *f.get_lift(1);
    EXPECT_EQ(l.firm, f.number);
    EXPECT_EQ(l.first_floor, 2);
    EXPECT_EQ(l.last_floor, 4);
    const Item* body = item_array.get(l.car_item);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->def_number, lift_body);
    EXPECT_EQ(body->firm, f.number);
    EXPECT_FLOAT_EQ(body->position.z, f.get_floor(2)->position.z);
    EXPECT_EQ(body->rect_x1, 10);
    EXPECT_EQ(body->rect_y2, 11);
    // door_items is indexed by level minus one. Slot 0 belongs to floor 1, which this lift does
    // not serve, so it holds 0, meaning no item.
    EXPECT_EQ(l.door_items[0], 0);
    for (int32_t level = 2; level <= 4; ++level) {
        SCOPED_TRACE(level);
        const Item* door = item_array.get(l.door_items[level - 1]);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->def_number, lift_door);
        EXPECT_EQ(door->floor, f.get_floor(level)->number);
        // The door begins at y 12, the cell right after the body's last one at 11.
        EXPECT_EQ(door->rect_y1, 12);
    }
    // A floor below the shaft gets neither body nor door.
    EXPECT_EQ(f.get_floor(1)->item_count(), 0);
}

TEST_F(FirmTest, StairsAreLinkedFromTheTopDownAndTheTopmostLobbyDoorIsTheFirms)
{
    for (int32_t r = 1; r <= 3; ++r)
        floor_rows.row(r).stair_item = stair;
    // Floors 1 and 3 both ask for a lobby door and floor 2 does not, so the test can tell the
    // topmost door from the first one found. The rows are filled before the firm is made from
    // them.
    floor_rows.row(1).lobby_door_item = lobby_door;
    floor_rows.row(3).lobby_door_item = lobby_door;
    FirmText t;
    t.floors = {"F1", "F2", "F3"};
    Firm& f = make(t);
    f.build_structure();
    // Each floor has its own stair item; floors 1 and 2 also the one of
    // the floor above.
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const Floor& fl = *f.get_floor(n);
        // The lookup takes the floor's number in floor_list, not its level in the building.
        const Stair* s = stair_list.find_by_floor(fl.number);
        ASSERT_NE(s, nullptr);
        const Item* own = item_array.get(s->lower_item);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->floor, fl.number);
        const Item* upper = item_array.get(s->upper_item);
        // The top floor has no floor above it to be linked with, so its upper_item leads to no
        // item.
        if (n == 3) {
            EXPECT_EQ(upper, nullptr);
        } else {
            ASSERT_NE(upper, nullptr);
            EXPECT_EQ(upper->floor, fl.number);
        }
    }
    EXPECT_EQ(stair_list.count(), 3);
    const Item* door = item_array.get(f.lobby_door);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->floor, f.get_floor(3)->number);
    EXPECT_EQ(door->firm, f.number);
    EXPECT_EQ(f.get_floor(1)->item_count(), 2); // its stair and the lobby door
}

TEST_F(FirmTest, DeinitFreesTheBuildingAndLeavesNoLiftOrStairForTheNextFirm)
{
    for (int32_t r = 1; r <= 2; ++r)
        floor_rows.row(r).stair_item = stair;
    FirmText t;
    t.floors = {"F1", "F2"};
    t.lifts = {{1, 2}};
    Firm& f = make(t);
    f.build_structure();
    Layout& l = layout(f, 1, 2);
    // The numbers are copied out before the removal, because the firm and its parts are gone
    // afterwards and the references f and l must not be used any more.
    const int32_t layout_number = l.number;
    const int32_t body = f.get_lift(1)->car_item;
    const int32_t number = f.number;
    // Makes sure there were stairs to free. Otherwise the loop over the stair list at the end
    // could pass without checking anything.
    ASSERT_GT(stair_list.count(), 0);
    firm_list.remove(number);
    // The lists are walked by slot number. A slot may remain after its object is freed, so the
    // test asks that each one reads as null, not that the count is 0.
    for (int32_t n = 1; n <= floor_list.count(); ++n)
        EXPECT_EQ(floor_list.get(n), nullptr);
    EXPECT_EQ(layout_list.get(layout_number), nullptr);
    EXPECT_EQ(item_array.get(body), nullptr);
    for (int32_t n = 1; n <= lift_list.count(); ++n)
        EXPECT_EQ(lift_list.get(n), nullptr);
    for (int32_t n = 1; n <= stair_list.count(); ++n)
        EXPECT_EQ(stair_list.get(n), nullptr);
    // The number goes to the next firm, which finds nothing of the old one.
    Firm& next = make(add_row(FirmText{}, "NEXT"));
    // Getting the same number back is what makes the next check meaningful: a lift left behind
    // under the old firm number would now turn up in the new firm.
    EXPECT_EQ(next.number, number);
    EXPECT_EQ(next.lift_count(), 0);
}

TEST_F(FirmTest, ThreePassesAreOfferedAndAnEleventhIsRefused)
{
    Firm& f = make(FirmText{});
    ASSERT_EQ(f.pass_count, 3);
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const TimedRecord& p = *f.get_pass(n);
        EXPECT_EQ(p.kind, n);
        EXPECT_EQ(p.price, 100);
        EXPECT_EQ(p.days, 30);
        EXPECT_EQ(p.uses, 10);
        EXPECT_EQ(p.start_day, 100);
        EXPECT_EQ(p.owner, f.number);
    }
    // add_pass answers the new pass's position, so the three passes from init are followed by 4 to
    // 10. When all ten places are taken it answers 0 and the count stays.
    for (int32_t n = 4; n <= 10; ++n)
        EXPECT_EQ(f.add_pass(TimedRecord::kind_unlimited), n);
    EXPECT_EQ(f.add_pass(TimedRecord::kind_unlimited), 0);
    EXPECT_EQ(f.pass_count, 10);
    // Removing the second moves the later ones down.
    TimedRecord* third = f.get_pass(3);
    f.remove_pass(2);
    EXPECT_EQ(f.pass_count, 9);
    EXPECT_EQ(f.get_pass(2), third);
    EXPECT_EQ(f.get_pass(10), nullptr);
    // A position past the end removes nothing.
    f.remove_pass(12);
    EXPECT_EQ(f.pass_count, 9);
}

TEST_F(FirmTest, APassExpiresByItsKind)
{
    TimedRecord days;
    days.start(TimedRecord::kind_days);
    days.days = 30;
    // The pass was started on day 100 and lasts 30 days. Day 130 is still covered and day 131 is
    // the first one past it.
    game_clock.day = 130;
    EXPECT_FALSE(days.is_expired());
    game_clock.day = 131;
    EXPECT_TRUE(days.is_expired());

    TimedRecord uses;
    uses.start(TimedRecord::kind_uses);
    uses.uses = 10;
    // Nine of ten uses leave the pass valid, and the tenth expires it at once, not the attempt
    // after it.
    for (int i = 0; i < 9; ++i)
        uses.use();
    EXPECT_FALSE(uses.is_expired());
    uses.use();
    EXPECT_TRUE(uses.is_expired());
    // The clock still stands at the 131 set for the first pass, and use records that day.
    EXPECT_EQ(uses.last_use_day, 131);

    TimedRecord unlimited;
    unlimited.start(TimedRecord::kind_unlimited);
    game_clock.day = 100000;
    EXPECT_FALSE(unlimited.is_expired());
    TimedRecord odd;
    // A kind that matches none of the known ones counts as expired, so a damaged or unset record
    // grants nothing.
    odd.kind = 7;
    EXPECT_TRUE(odd.is_expired());
}

TEST_F(FirmTest, SellingAPassBooksItsPriceToFirmAndGroup)
{
    Firm& f = make(FirmText{});
    const float cash = player().cash;
    // One sale raises three figures by the price of 100: the firm's income for the month, the
    // group's cash and the group's income for the month.
    f.sell_pass(*f.get_pass(2));
    EXPECT_FLOAT_EQ(f.this_month[0], 100.0f);
    EXPECT_FLOAT_EQ(player().cash, cash + 100.0f);
    EXPECT_FLOAT_EQ(player().this_month[0], 100.0f);
    // A fresh record has no firm of type 7 as its owner, so the test answers false until the owner
    // is set below.
    EXPECT_TRUE(TimedRecord{}.is_kind7_firm() == false);
    TimedRecord p;
    FirmText seven;
    seven.type = "KIND7";
    p.owner = make(seven).number;
    EXPECT_TRUE(p.is_kind7_firm());
}

TEST_F(FirmTest, AnOffsetIsTurnedWithTheFirm)
{
    Firm& f = bare();
    f.position = {500.0f, 600.0f, 7.0f};
    f.direction = firm_test::quarter;
    const D3DVECTOR p = f.offset_to_world(100.0f, 0.0f, 3.0f);
    // A quarter turn carries the offset (100, 0) to (0, 100), so x stays 500 and y becomes 700.
    // The height is only added, 7 + 3 = 10. The tolerance is there because the cosine of a quarter
    // turn is not exactly 0 in floating point.
    EXPECT_NEAR(p.x, 500.0f, 0.01f);
    EXPECT_NEAR(p.y, 700.0f, 0.01f);
    EXPECT_FLOAT_EQ(p.z, 10.0f);
    f.direction = 0.0f;
    // Unturned, the offset is added as it is. (0, 100) therefore reaches the same point as (100,
    // 0) did after the quarter turn.
    const D3DVECTOR q = f.offset_to_world(0.0f, 100.0f, 0.0f);
    EXPECT_NEAR(q.x, 500.0f, 0.01f);
    EXPECT_NEAR(q.y, 700.0f, 0.01f);
}

TEST_F(FirmTest, RandomNamesAreUniqueAndANameStaysWhenAllAreTaken)
{
    firm_name_res.loaded = 1;
    const char* names[] = {"Alpha House", "Beta Lodge", "Gamma Rest"};
    for (const char* n : names) {
        auto& r = *reinterpret_cast<FirmNameRow*>(firm_name_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "%s", n);
        r.firm_type = 2;
    }
    // A row naming no firm type is never drawn.
    auto& none = *reinterpret_cast<FirmNameRow*>(firm_name_res.append(nullptr, 0, 0));
    std::snprintf(none.head.name, sizeof none.head.name, "Nowhere");
    const int32_t row = add_row(FirmText{});
    std::vector<std::string> given;
    for (int i = 0; i < 3; ++i) {
        Firm& f = make(row);
        f.set_name("DEMO");
        f.random_name();
        given.emplace_back(f.name);
    }
    // The draw is random, so which firm got which name is unknown. Sorted, the three must be
    // exactly the three rows, which also shows that none was given twice.
    std::sort(given.begin(), given.end());
    EXPECT_EQ(given, (std::vector<std::string>{"Alpha House", "Beta Lodge", "Gamma Rest"}));
    Firm& fourth = make(row);
    fourth.set_name("DEMO");
    // With no free name left, random_name must come back and leave the old name alone instead of
    // searching on.
    fourth.random_name();
    EXPECT_STREQ(fourth.name, "DEMO");
    // Names are compared without regard to case.
    firm_list.get(1)->set_name("ALPHA HOUSE");
    firm_list.get(2)->set_name("beta lodge");
    firm_list.get(3)->set_name("GAMMA rest");
    Firm& other = make(row);
    other.set_name("x");
    other.random_name();
    EXPECT_STREQ(other.name, "x");
}

TEST_F(FirmTest, ANameKeepsAtMost32Characters)
{
    Firm& f = bare();
    f.set_name("A name that is very much longer than thirty-two characters");
    // The 32 characters do not include the terminating zero. Longer text is cut off, and a null
    // pointer gives an empty name.
    EXPECT_EQ(std::strlen(f.name), 32u);
    f.set_name(nullptr);
    EXPECT_STREQ(f.name, "");
}

TEST_F(FirmTest, AGuestsPaymentIsBookedToFirmGroupAndRoom)
{
    Firm& f = make(FirmText{});
    Layout& l = layout(f, 2, 1);
    Room& r = *l.get_room(1);
    const float cash = player().cash;
    // The arguments are price, cost and room number. The price counts as income and the cost as a
    // running expense, so net and cash move by 300 - 50 = 250. This layout is not of the
    // guest-room kind, so its cost goes to stat_sold_cost.
    f.receive_payment(300, 50, r.number);
    EXPECT_FLOAT_EQ(f.this_month[0], 300.0f);
    EXPECT_FLOAT_EQ(f.this_month[2], 50.0f);
    EXPECT_FLOAT_EQ(f.total[0], 300.0f);
    EXPECT_FLOAT_EQ(f.net_by_month[0], 250.0f);
    EXPECT_FLOAT_EQ(player().cash, cash + 250.0f);
    EXPECT_FLOAT_EQ(r.month_stats[Room::stat_income], 300.0f);
    EXPECT_FLOAT_EQ(r.month_stats[Room::stat_sold_cost], 50.0f);
    // A guest room's cost goes to the running costs' statistic.
    Room& guest = *layout(f, 1, 1).get_room(1);
    f.receive_payment(10, 4, guest.number);
    EXPECT_FLOAT_EQ(guest.month_stats[Room::stat_costs], 4.0f);
    // No cost: no expense; no room: only the firm and the group.
    f.receive_payment(20, 0, 0);
    // The earlier costs add up to 50 + 4 = 54, to which a cost of 0 adds nothing. Income is 300 +
    // 10 + 20 = 330, so a payment without a room still counts for the firm.
    EXPECT_FLOAT_EQ(f.this_month[2], 54.0f);
    EXPECT_FLOAT_EQ(f.this_month[0], 330.0f);
}

TEST_F(FirmTest, TheMonthsExpenseLeavesOutCategoriesSixAndSeven)
{
    Firm& f = bare();
    for (int32_t c = 1; c <= 8; ++c)
        f.add_expense(c, static_cast<float>(c * 10));
    // Categories 1 to 8 hold 10 to 80. Without the 60 and 70 of categories six and seven the sum
    // is 230.
    EXPECT_FLOAT_EQ(f.month_expense(), 10 + 20 + 30 + 40 + 50 + 80);
    f.add_income(0, 77.0f);
    EXPECT_FLOAT_EQ(f.month_income(), 77.0f);
    EXPECT_FLOAT_EQ(f.income_by_month[0], 77.0f);
    // The monthly history takes every category, 360 in all, so it differs on purpose from the 230
    // that month_expense gives. The net of -283 follows the history.
    EXPECT_FLOAT_EQ(f.expense_by_month[0], 360.0f);
    EXPECT_FLOAT_EQ(f.net_by_month[0], 77.0f - 360.0f);
    // A category outside 0..8 moves only the month's totals.
    f.add_expense(12, 5.0f);
    EXPECT_FLOAT_EQ(f.month_expense(), 230.0f);
    EXPECT_FLOAT_EQ(f.expense_by_month[0], 365.0f);
}

TEST_F(FirmTest, ThirtyDayFiguresBlendLastMonthAfterTheFirstThirtyDays)
{
    Firm& f = bare();
    f.last_month[0] = 300.0f;
    f.this_month[0] = 50.0f;
    f.last_month[2] = 90.0f;
    game_clock.day = 20;
    // Before day 30 there is no full earlier month to draw on, so the 300 from last month is
    // ignored.
    EXPECT_FLOAT_EQ(f.income_30_days(), 50.0f);
    game_clock.day = 100;
    game_clock.month_day = 10;
    // On day 10 of the month, 20 of the 30 days still belong to last month: 300 * 20 / 30 = 200,
    // plus this month's 50, gives 250. The expense has no share from this month, so it is 90 * 20
    // / 30 = 60.
    EXPECT_FLOAT_EQ(f.income_30_days(), 300.0f * 20 / 30 + 50.0f);
    EXPECT_FLOAT_EQ(f.expense_30_days(), 60.0f);
}

TEST_F(FirmTest, AccountsOutsideTheThreeTakeNothing)
{
    Firm& f = bare();
    // The target account comes first, then the source: account 2 gains what account 0 loses.
    // Account 0 may go below zero.
    f.move_between_accounts(2, 0, 1000.0f);
    EXPECT_FLOAT_EQ(f.accounts[0], -1000.0f);
    EXPECT_FLOAT_EQ(f.accounts[2], 1000.0f);
    // If either account is out of range the whole move is dropped. Booking just the valid side
    // would change the sum of the accounts.
    f.move_between_accounts(5, 0, 1000.0f);
    f.move_between_accounts(0, -1, 1000.0f);
    f.add_to_account(3, 7.0f);
    EXPECT_FLOAT_EQ(f.accounts[0], -1000.0f);
    EXPECT_FLOAT_EQ(f.accounts[1], 0.0f);
}

TEST_F(FirmTest, ListGettersAnswerNoneOutOfRangeAndRemoversDropEveryEqualEntry)
{
    Firm& f = make(FirmText{});
    EXPECT_EQ(f.get_floor(0), nullptr);
    EXPECT_EQ(f.get_floor(2), nullptr);
    EXPECT_EQ(f.get_unit(1), nullptr);
    EXPECT_EQ(f.get_layout(-1), nullptr);
    EXPECT_EQ(f.get_service(1), nullptr);
    // The firm's unit list holds plain numbers, so entries need no unit behind them, and the same
    // number may stand in it twice. remove_unit(5) takes out both.
    f.add_unit(5);
    f.add_unit(6);
    f.add_unit(5);
    f.remove_unit(5);
    ASSERT_EQ(f.unit_count(), 1);
    EXPECT_EQ(f.unit_number(1), 6);
    f.remove_unit(99);
    EXPECT_EQ(f.unit_count(), 1);
    // A removed floor reads as none while its number stays in the list.
    const int32_t n = f.floor_number(1);
    // Freeing a floor in floor_list does not touch the firm's own list. Callers of get_floor must
    // therefore expect null even below floor_count, until remove_floor drops the number.
    floor_list.remove(n);
    EXPECT_EQ(f.floor_count(), 1);
    EXPECT_EQ(f.get_floor(1), nullptr);
    f.remove_floor(n);
    EXPECT_EQ(f.floor_count(), 0);
}

TEST_F(FirmTest, ServicesAreMadeOnePerRowClosed)
{
    // The service rows must be in place before the firm is made, because init makes one service
    // per row it finds.
    service_res.loaded = 1;
    for (int i = 0; i < 3; ++i) {
        auto& r = *reinterpret_cast<ServiceRow*>(service_res.append(nullptr, 0, 0));
        r.cost_mode = 1;
        r.running_cost = 300 * (i + 1);
    }
    Firm& f = make(FirmText{});
    ASSERT_EQ(f.service_count(), 3);
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const Service& s = *f.get_service(n);
        // The unary plus hands the macro a plain int value instead of binding a reference to the
        // field itself.
        EXPECT_EQ(+s.service, n);
        EXPECT_EQ(+s.firm, f.number);
        EXPECT_FALSE(s.is_open());
        EXPECT_EQ(+s.cost, 300 * n);
    }
}

TEST_F(FirmTest, ThePackageListKeepsItsSlotsNumbered)
{
    Firm& f = make(FirmText{});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.new_package(), i + 1);
    EXPECT_EQ(f.get_package(1)->firm, f.number);
    AdCampaign c;
    c.set(static_cast<int16_t>(f.number), 3, 12, 1000, 1, 2);
    f.campaigns->add(c);
    EXPECT_EQ(f.remove_package(2), 1);
    EXPECT_EQ(f.ad_campaign_count(), 0); // its campaign went with it
    EXPECT_EQ(f.package_count(), 2);
    // Removing a package leaves a hole and does not renumber the others: slots 1 and 3 stay in
    // use. A position counts only used slots, so slot 3 now has position 2 and the empty slot 2
    // has position 0, meaning none.
    EXPECT_EQ(f.get_package(2), nullptr);
    EXPECT_EQ(f.package_position(3), 2);
    EXPECT_EQ(f.package_position(2), 0);
    EXPECT_EQ(f.package_at_position(2), 3);
    // Position 0 answers the first used slot, while a position past the last package answers 0.
    EXPECT_EQ(f.package_at_position(0), 1);
    EXPECT_EQ(f.package_at_position(3), 0);
    // Slot numbers are read as 16 bits.
    EXPECT_EQ(f.get_package(65536 + 1), f.get_package(1));
    EXPECT_EQ(f.get_package(-1), nullptr);
    Package p;
    p.awareness = 40;
    const int32_t n = f.add_package(p);
    EXPECT_EQ(f.get_package(n)->awareness, 40);
}

TEST_F(FirmTest, TypeTestsReadTheRowsFirmTypeId)
{
    struct Case
    {
        const char* type;
        bool duzav_kind, duzav_type, spa, seven, seven_or_eight;
    };
    // The spa separates the first two tests: it belongs to the duzav kind but is not a duzav type.
    // PLAIN8 passes only the test that accepts both 7 and 8.
    const Case cases[] = {{"SPA", true, false, true, false, false},
                          {"HOTEL2", true, true, false, false, false},
                          {"HOTEL6", true, true, false, false, false},
                          {"KIND7", false, false, false, true, true},
                          {"PLAIN8", false, false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FirmText t;
        t.type = c.type;
        const int32_t row = add_row(t);
        EXPECT_EQ(FirmType::is_duzav_kind(row), c.duzav_kind);
        EXPECT_EQ(FirmType::is_duzav_type(row), c.duzav_type);
        EXPECT_EQ(FirmType::is_spa(row), c.spa);
        EXPECT_EQ(FirmType::is_type7(row), c.seven);
        EXPECT_EQ(FirmType::is_type7_or_8(row), c.seven_or_eight);
    }
    EXPECT_FALSE(FirmType::is_duzav_kind(0));
    // The ids tried between 2 and 6 give the id minus one. The others give 0, so a 0 means that
    // the id has no index.
    const std::pair<int32_t, int32_t> index[] = {{1, 0}, {2, 1}, {4, 3}, {6, 5}, {7, 0}, {0, 0}};
    for (const auto& [id, expected] : index)
        EXPECT_EQ(duzav_type_to_index(id), expected) << id;
}

TEST_F(FirmTest, AFirmBitmapIsBlockedOutsideAndOnItsBlackCells)
{
    FirmBitmapRow b{};
    b.width = 3;
    b.height = 2;
    // The cells lie row by row, three to a row, and 0 marks a black one. Cell (1, 0) is entry 1,
    // the single 0, and cell (2, 1) is entry 1 * 3 + 2 = 5, the last.
    const uint8_t mask[] = {1, 0, 1, 1, 1, 1};
    EXPECT_FALSE(firm_bitmap_blocked(b, mask, 0, 0));
    EXPECT_TRUE(firm_bitmap_blocked(b, mask, 1, 0));
    EXPECT_FALSE(firm_bitmap_blocked(b, mask, 2, 1)); // the last cell
    // x has to be compared with the width by itself: (3, 0) would otherwise read entry 3, the open
    // first cell of the second row.
    EXPECT_TRUE(firm_bitmap_blocked(b, mask, 3, 0));
    EXPECT_TRUE(firm_bitmap_blocked(b, mask, 0, 2));
    EXPECT_TRUE(firm_bitmap_blocked(b, mask, -1, 0));
    EXPECT_TRUE(firm_bitmap_blocked(b, mask, 0, -1));
    // Without a mask there is nothing to look up, and a cell that lies inside the bitmap is
    // blocked as well.
    EXPECT_TRUE(firm_bitmap_blocked(b, nullptr, 0, 0));
}

} // namespace
