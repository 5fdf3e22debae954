// A party of three spends an evening at one firm: a meal at a self-service
// menu, a meal served by the room's waiter, cook and server, drinks at a bar
// table, a game of snooker that the drink leads to and a swim in the pool
// room. The firm earns what the bills come to, and every table, chair and
// game is free afterwards.
#include "MealStaff.h"
#include "UnitHandFixture.h"

#include "activities/GuestActivityTable.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/Opinion.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "items/ItemDining.h"
#include "items/ItemLeisure.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/RoomKinds.h"
#include "support/SharedRandomDraw.h"
#include "support/TestParty.h"
#include "tables/FoodTables.h"
#include "tables/TaskRes.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using unit_test::HandTest;

class EveningTest : public HandTest
{
public:
    std::vector<UnitGuest*> party;
    std::vector<FoodRow> foods;

    void SetUp() override
    {
        HandTest::SetUp();
        task_res.loaded = 1;
        for (int32_t n = 1; n <= activity_numbers; ++n)
            reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0))->max_uses = 9999;
        add_def(50, 414, {}); // a drink
        UnitGuest::forget_room_item_types();
    }
    void TearDown() override
    {
        for (UnitGuest* g : party)
            g->hands[2].item = 0;
        UnitGuest::forget_room_item_types();
        item_set_array.clear();
        OpinionList::clear();
        task_res.unload();
        food_res.records = nullptr, food_res.count = 0;
        HandTest::TearDown();
    }
    Room& room_of_kind(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        Room& r = add_room(x1, y1, x2, y2, kind);
        Layout* l = layout_list.get(layout_list.add_new(kind, 0));
        l->price = 10;
        l->firm = firm->number;
        r.layout = l->number;
        return r;
    }
    template <class T>
    T* room_item(Room& r, int32_t class_id, int32_t type_id, int32_t x, int32_t y,
                 std::vector<ItemInteract> spots = {})
    {
        T* it = make<T>(add_def(class_id, type_id, std::move(spots)), at(x), at(y));
        it->room = r.number;
        it->set_rect_fields(x, y, x, y);
        add_test_room_item(r, it->number);
        return it;
    }
    // A table for three at (x, y) with a chair and the guest's places to
    // its left, right and below, each on the cell of its chair.
    template <class T>
    std::vector<Item*> table_for_three(Room& r, int32_t type, int32_t x, int32_t y)
    {
        const float c = cell;
        T* t = room_item<T>(r, 14, type, x, y,
                            {position(5, 1, -2 * c, 0, -c, c), position(6, 2, -2 * c, 0, -c, c),
                             position(5, 3, 2 * c, 0, 3 * c, c), position(6, 4, 2 * c, 0, 3 * c, c),
                             position(5, 5, 0, 2 * c, c, 3 * c), position(6, 6, 0, 2 * c, c, 3 * c),
                             position(24, 7, c, 0, 2 * c, c), position(25, 8, c, 0, 2 * c, c),
                             position(26, 9, 0, c, c, 2 * c)});
        std::vector<Item*> v{t, room_item<Item>(r, 11, 30, x - 2, y),
                             room_item<Item>(r, 11, 30, x + 2, y),
                             room_item<Item>(r, 11, 30, x, y + 2)};
        unit_test::into_item_set(v);
        return v;
    }
    // Each member to a chair of the table: chair k + 1 for member k.
    void seat_party(const std::vector<Item*>& table)
    {
        for (size_t k = 0; k < party.size(); ++k) {
            const auto x = static_cast<int32_t>(table[k + 1]->position.x / cell);
            const auto y = static_cast<int32_t>(table[k + 1]->position.y / cell);
            party[k]->set_position(at(x), at(y), floor->position.z);
            floor->move_unit_footprint(party[k]->unit_number, x, y);
        }
    }
    // The whole party runs the activity in the room until none runs it any
    // more; the world's share is done by the hook before each guest's step.
    void run(ActivityNumber a, const Room& r, const std::function<void(UnitGuest&, size_t)>& world)
    {
        roads.assign(party.size(), {});
        asked.assign(party.size(), 0);
        for (UnitGuest* g : party) {
            g->order_queue->destroy();
            ASSERT_EQ(g->start_action(a, r.number, 0), 1);
        }
        for (int32_t t = 0; t < 2000; ++t) {
            bool any = false;
            pass(1000);
            for (size_t i = 0; i < party.size(); ++i) {
                UnitGuest& g = *party[i];
                if (!g.has_action(a))
                    continue;
                any = true;
                world(g, i);
                g.order_queue->destroy();
                g.activity_step();
                const int32_t now = g.action.kind * 1000 + g.action.step;
                if (roads[i].empty() || roads[i].back() != now)
                    roads[i].push_back(now);
            }
            if (kitchen)
                kitchen->step();
            if (!any)
                return;
        }
        ADD_FAILURE() << "the party never left";
    }
    // The guest sits on its chair after its first look at the step, which
    // notes its dish or drink at its seat and asks to use the chair.
    void sit_once_asked(UnitGuest& g, size_t i, const Item& chair)
    {
        if (asked[i] == roads[i].size())
            g.hands[2].item = chair.number;
        asked[i] = roads[i].size();
    }
    static void pass(uint32_t ms) { game_sys.total_game_time += ms; }
    // The next random_range(1, 100) gives r.
    static void seed_range_draw(int32_t r)
    {
        seed_next_draw(static_cast<uint32_t>((r - 1) * 32767.0 / 99.0 + 0.5));
    }
    int32_t spent() const
    {
        int32_t sum = 0;
        for (const UnitGuest* g : party)
            sum += g->money;
        return sum;
    }
    unit_test::MealStaff* kitchen = nullptr;
    // Each member's activity and step (kind x 1000 + step) as they changed.
    std::vector<std::vector<int32_t>> roads;
    std::vector<size_t> asked;
};

TEST_F(EveningTest, APartyOfThreeEatsTwiceDrinksPlaysAndSwimsAndTheFirmEarnsTheBills)
{
    // The self-service restaurant, the served one, and the bar with its
    // snooker table and cue rack.
    auto& self = dynamic_cast<RoomKind2&>(room_of_kind(2, 1, 1, 10, 10));
    self.cuisine = 5;
    room_item<Item>(self, 39, 60, 2, 2);
    room_item<Item>(self, 10, 90, 2, 4);
    room_item<Item>(self, 30, 270, 8, 2);
    add_area(self, 1, 7, 8, 9, 9, 17);
    room_item<Item>(self, 30, 70, 8, 8)->room_area = 1;
    room_item<Item>(self, 30, 82, 9, 9);
    const std::vector<Item*> self_table = table_for_three<ItemRestaurantTable>(self, 46, 5, 6);

    auto& served = dynamic_cast<RoomKind2&>(room_of_kind(2, 12, 1, 24, 10));
    served.cuisine = 1;
    // A menu of one dish.
    FoodRow& dish = foods.emplace_back();
    dish.head.number = 1;
    dish.type = 1;
    dish.base_price = 15.0f;
    food_res.records = reinterpret_cast<uint8_t*>(foods.data());
    food_res.count = 1;
    const int32_t dish_number = 1;
    served.menu_list(1, 1)->add(&dish_number);
    room_item<Item>(served, 39, 60, 13, 2);
    room_item<Item>(served, 10, 90, 13, 4);
    add_area(served, 1, 21, 1, 23, 3, 17);
    auto* station = room_item<ItemClass80>(
        served, 80, 82, 23, 2,
        {position(1, 1, -cell, 0, 0, cell), position(1, 2, 0, -cell, cell, 0)});
    room_item<Item>(served, 30, 70, 21, 1)->room_area = 1;
    const std::vector<Item*> served_table = table_for_three<ItemRestaurantTable>(served, 46, 17, 6);
    const int32_t cells[6] = {15, 3, 19, 3, 22, 2};
    unit_test::MealStaff staff(*floor, served, *station, cells);

    auto& bar = dynamic_cast<RoomKind4&>(room_of_kind(4, 1, 12, 24, 24));
    room_item<Item>(bar, 39, 60, 2, 13);
    const std::vector<Item*> bar_table = table_for_three<ItemDiningTable>(bar, 47, 5, 16);
    auto* snooker = room_item<ItemBilliardTable>(
        bar, 36, 123, 16, 18,
        {position(1, 1, -cell, 0, -cell, cell), position(1, 1, cell, 0, cell, cell)});
    Item* rack = room_item<Item>(bar, 30, 121, 20, 14, {position(1, 1, -cell, 0, 0, cell)});
    const int32_t cue = add_def(0, 125, {});

    UnitGuest& lead = dynamic_cast<UnitGuest&>(unit_on_cell(4, 6, 3));
    UnitGuest& a = dynamic_cast<UnitGuest&>(unit_on_cell(6, 6, 3));
    UnitGuest& b = dynamic_cast<UnitGuest&>(unit_on_cell(5, 8, 3));
    party = {&lead, &a, &b};
    make_test_party(lead, {&a, &b});
    lead.get_customer()->daily_budget = 900000;
    for (UnitGuest* g : party) {
        g->firm = firm->number;
        g->block.room = 1;
    }
    const float income = firm->total[0];

    // Dinner at the self-service menu: each fetches its own food.
    seat_party(self_table);
    run(ACT_RESTAURANT_MEAL, self, [&](UnitGuest& g, size_t i) {
        if (g.action.step == 23)
            sit_once_asked(g, i, *self_table[i + 1]);
        unit_test::self_service_share(g, lead);
    });
    for (const auto& r : roads)
        EXPECT_EQ(r, (std::vector<int32_t>{12002, 12021, 12022, 12023, 12024, 12041, 12042, 12043,
                                           12051, 12052, 12053, 12054, 12061, 12100, 0}));
    const int32_t first_bill = spent();
    EXPECT_EQ(first_bill, 3 * self.guest_charge(0));

    // Dinner served by the room's staff.
    kitchen = &staff;
    seat_party(served_table);
    for (UnitGuest* g : party)
        g->hands[2].item = 0;
    run(ACT_RESTAURANT_MEAL, served, [&](UnitGuest& g, size_t i) {
        if (g.action.step == 23)
            sit_once_asked(g, i, *served_table[i + 1]);
        if (g.action.step == 61)
            seed_next_draw(0);
    });
    kitchen = nullptr;
    for (const auto& r : roads)
        EXPECT_EQ(r, (std::vector<int32_t>{12002, 12021, 12022, 12023, 12024, 12031, 12032, 12051,
                                           12052, 12053, 12054, 12061, 12100, 0}))
            << "ordered, cooked and served";
    const int32_t second_bill = spent() - first_bill;
    EXPECT_EQ(second_bill, 3 * served.guest_charge(0));
    EXPECT_TRUE(staff.idle()) << "every task ended";

    // Drinks at the bar, and the draw that leads to snooker.
    seat_party(bar_table);
    for (UnitGuest* g : party)
        g->hands[2].item = 0;
    bool played = false;
    run(ACT_BAR_VISIT, bar, [&](UnitGuest& g, size_t i) {
        switch (g.action.kind == ACT_BAR_VISIT ? g.action.step : 0) {
        case 5:
            sit_once_asked(g, i, *bar_table[i + 1]);
            break;
        case 7:
            g.served = &g == &lead ? 1 : 0;
            break;
        case 14:
            if (&g == &lead)
                seed_range_draw(30);
            break;
        default:
            break;
        }
        if (g.action.kind == ACT_PLAY_SNOOKER) {
            played = true;
            // The cue from the rack and back.
            if (g.action.step == 4 && g.carried_type[0] == 0) {
                g.carried_type[0] = cue;
                g.held_item[0] = rack->number;
            } else if (g.action.step == 9) {
                g.carried_type[0] = 0;
            }
        }
    });
    for (const auto& r : roads) {
        SCOPED_TRACE(testing::PrintToString(r));
        EXPECT_NE(std::find(r.begin(), r.end(), 13011), r.end()) << "the drinks paid";
        EXPECT_NE(std::find(r.begin(), r.end(), 67007), r.end()) << "at the snooker table";
        EXPECT_NE(std::find(r.begin(), r.end(), 67011), r.end()) << "the game over";
        ASSERT_GE(r.size(), 2u);
        EXPECT_EQ(r[r.size() - 2], 13100);
    }
    EXPECT_TRUE(played);
    const int32_t third_bill = spent() - first_bill - second_bill;
    EXPECT_GT(third_bill, 0);

    // A swim in the pool room: the change of clothes is done the moment
    // it starts, the guest is in the water once it tries to get in and
    // out again after a while.
    Room& baths = room_of_kind(9, 26, 1, 31, 12);
    layout_list.get(baths.layout)->price = 30;
    for (size_t k = 0; k < party.size(); ++k) {
        const auto x = static_cast<int32_t>(27 + k);
        party[k]->set_position(at(x), at(4), floor->position.z);
        floor->move_unit_footprint(party[k]->unit_number, x, 4);
    }
    std::vector<std::vector<int32_t>> changes(party.size());
    std::vector<int32_t> dressed;
    for (const UnitGuest* g : party)
        dressed.push_back(g->clothes_row);
    std::vector<int32_t> swum(party.size(), 0);
    run(ACT_SWIM_IN_ROOM, baths, [&](UnitGuest& g, size_t i) {
        if (g.action.kind == ACT_CHANGE_CLOTHES && g.clothes_row != g.action.target) {
            g.clothes_row = g.action.target;
            changes[i].push_back(g.action.target);
        }
        if (g.action.kind == ACT_SWIM && g.action.step == 2 && asked[i] == roads[i].size())
            g.movement_mode = 2;
        if (g.action.kind == ACT_SWIM && g.action.step == 3 && ++swum[i] == 25)
            g.movement_mode = 0;
        asked[i] = roads[i].size();
    });
    for (size_t k = 0; k < party.size(); ++k) {
        SCOPED_TRACE(testing::PrintToString(roads[k]));
        EXPECT_EQ(roads[k], (std::vector<int32_t>{41002, 41003, 5001, 41004, 43001, 43002, 43003,
                                                  43004, 41005, 41006, 5001, 41040, 0}));
        EXPECT_EQ(changes[k], (std::vector<int32_t>{4, dressed[k]})) << "into swimwear and back";
        EXPECT_GE(swum[k], 25);
    }
    const int32_t fourth_bill = spent() - first_bill - second_bill - third_bill;
    EXPECT_GT(fourth_bill, 0);

    EXPECT_FLOAT_EQ(firm->total[0] - income, static_cast<float>(spent()))
        << "the firm earns what the bills come to";
    for (UnitGuest* g : party) {
        EXPECT_EQ(g->action.kind, 0);
        EXPECT_EQ(g->target_item, 0);
        EXPECT_EQ(g->carried_type[0], 0);
        EXPECT_EQ(g->carried_type[1], 0);
        EXPECT_FALSE(g->is_swimming());
        EXPECT_FALSE(snooker->in_team1(g->unit_number) || snooker->in_team2(g->unit_number));
    }
    // They stand up from the bar's chairs: the world's share again.
    for (UnitGuest* g : party)
        g->hands[2].item = 0;
    // Another party of three finds every table and the game free.
    EXPECT_EQ(self.choose_table(3), self_table[0]->number);
    EXPECT_EQ(served.choose_table(3), served_table[0]->number);
    EXPECT_EQ(bar.choose_table(3), bar_table[0]->number);
    EXPECT_TRUE(snooker->start(unit_on_cell(20, 20, 3).unit_number));
}

} // namespace
