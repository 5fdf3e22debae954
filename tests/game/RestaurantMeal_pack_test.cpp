// A restaurant of the demo inn built and run on the demo pack's tables,
// items and scripts through the game's own paths: the room made from a
// layout on the lobby hires its waiter and server, the kitchen area holds
// the range with its cook and the doorway, the table for two, the reception
// stand and the cash desk are placed with the floor's checks, and the
// player puts the new restaurant's dishes on its menu. A guest staying at
// the inn plans its dinner there and eats through the real unit tick: it
// reports at the stand, takes the table, orders from the waiter, is served
// by the cook and the server, eats off its plate, pays the waiter and
// leaves; the firm earns the bill and the server clears the table.
#include "PackTablesTest.h"
#include "UnitPaths.h"

#include "activities/ActivityRecord.h"
#include "activities/ActivityTypes.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Game.h"
#include "flow/TriggerList.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDining.h"
#include "items/ItemPickGroup.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "support/TestClock.h"
#include "support/TestParty.h"
#include "support/TestRoom.h"
#include "tables/FirmDefTables.h"
#include "tables/FoodTables.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class RestaurantPackTest : public pack_tables::PackTablesTest
{
protected:
    Firm* inn = nullptr;
    Floor* lobby = nullptr;
    RoomKind2* room = nullptr;

    void SetUp() override
    {
        PackTablesTest::SetUp();
        start_test_clock(2718, 720.0f);
        Group& group = *group_list.get(group_list.add_new("", "", 0.0f));
        group.cash = 1.0e6f;
        inn = firm_list.get(firm_list.append(new Firm()));
        inn->group = group.number;
        inn->init(firm_res.find("DEMOINN"));
        inn->state = Firm::state_open;
        lobby = inn->get_floor(1);
    }
    void TearDown() override
    {
        trigger_list.free_all();
        clear_town_customers();
        free_test_rooms();
        unit_test::free_unit_paths();
        unit_array.free_all();
        item_set_array.clear();
        item_array.clear();
        floor_list.free();
        firm_list.clear();
        group_list.clear();
        OpinionList::clear();
        PackTablesTest::TearDown();
    }

    // A restaurant of w x h cells at the first place of the lobby that
    // the whole check allows.
    RoomKind2* restaurant_on_lobby(int32_t w, int32_t h)
    {
        Layout& l = *layout_list.get(inn->new_layout(2));
        l.width = w, l.height = h;
        for (int32_t y = 0; y < lobby->height; ++y)
            for (int32_t x = 0; x < lobby->width; ++x)
                if (lobby->check_new_room(x, y, 0.0f, l.number))
                    return dynamic_cast<RoomKind2*>(
                        room_list.get(lobby->add_room_from_layout(x, y, 0.0f, l.number)));
        return nullptr;
    }
    // The room's item of that definition placed last; none when none.
    Item* room_item(const char* code) const
    {
        const int32_t d = item_res.find(code);
        for (int32_t i = room->item_count(); i >= 1; --i)
            if (Item* it = item_array.get(room->item_number(i)); it && it->def_number == d)
                return it;
        return nullptr;
    }
    // An item of the pack put down with its cell at (x, y) inside the room
    // (in the room area of that layout area, or outside areas with 0), as
    // the item cursor puts it; the room's copy, none when refused.
    Item* place(const char* code, int32_t x, int32_t y, int32_t area = 0, float dir = 0.0f)
    {
        const int32_t d = item_res.find(code);
        EXPECT_NE(d, 0) << code;
        std::unique_ptr<Item> t(ItemArray::create_item(d));
        t->init(d);
        t->floor = lobby->number;
        t->set_rect_fields(x, y, x, y);
        lobby->grid_to_world(static_cast<float>(x), static_cast<float>(y), t->position.x,
                             t->position.y);
        t->position.z = lobby->position.z;
        t->angle1 = dir;
        t->room_area = area;
        if (!lobby->check_item_with_room(*t, room->layout, area, false, false)) {
            ADD_FAILURE() << code << " refused: " << game.help_text;
            return nullptr;
        }
        if (lobby->place_item_checked(*t, room->number) != 1)
            return nullptr;
        return room_item(code);
    }
    // The pack's item set of that code with its corner cell at (x, y).
    bool place_set(const char* code, int32_t x, int32_t y)
    {
        const int32_t row = item_set_res.find(code);
        const ItemSetRow* r = item_set_res.row(row);
        if (!r)
            return false;
        ItemSet templ;
        templ.init(row);
        for (int32_t i = 0; i < r->members_held(); ++i) {
            const int32_t n = item_array.add_item(r->members[i].def);
            templ.set_item(i, n);
        }
        templ.set_floor_all(lobby->number);
        const int32_t w = r->width, h = r->height;
        float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
        lobby->grid_point_to_world(static_cast<float>(x), static_cast<float>(y), ax, ay);
        lobby->grid_point_to_world(static_cast<float>(x + w), static_cast<float>(y + h), bx, by);
        templ.set_position((ax + bx) / 2.0f, (ay + by) / 2.0f, lobby->position.z);
        templ.set_rect(x, y, x + w - 1, y + h - 1);
        const bool ok = lobby->check_item_set_with_room(&templ, room->layout, 0) != 0 &&
                        lobby->add_item_set_in_room(templ, room->number) == 1;
        if (!ok)
            ADD_FAILURE() << code << " refused: " << game.help_text;
        for (int32_t i = 0; i < r->members_held(); ++i)
            item_array.remove_item(templ.items[i]);
        return ok;
    }

    // One game tick of 100 ms: the clock, every unit from the last, then
    // every item.
    static void tick()
    {
        game_sys.frame_game_time = 100;
        game_sys.total_game_time += 100;
        game_clock.minute += 0.04f;
        unit_array.tick_all();
        item_array.process();
    }
    static int32_t run_until(const std::function<bool()>& done, int32_t limit)
    {
        for (int32_t t = 0; t < limit; ++t) {
            if (done())
                return t;
            tick();
        }
        return done() ? limit : -1;
    }
};

TEST_F(RestaurantPackTest, AStayingGuestOrdersIsServedEatsAndPaysAtTheInnsRestaurant)
{
    ASSERT_NE(lobby, nullptr);
    room = restaurant_on_lobby(14, 10);
    ASSERT_NE(room, nullptr) << "the lobby has room for a restaurant";
    EXPECT_EQ(room->staff_count_a, 1) << "a waiter";
    EXPECT_EQ(room->staff_count_b, 1) << "a server";
    const int32_t x = room->x, y = room->y;

    // The kitchen in the top right corner, walled, with its range, a
    // worktop and the doorway in its left wall that the server passes.
    ASSERT_EQ(lobby->check_new_room_area(17, x + 8, y + 1, x + 12, y + 5, room->layout),
              room->number);
    ASSERT_EQ(lobby->add_room_area_in_room(17, x + 8, y + 1, x + 12, y + 5, room->number), 1);
    const RoomArea* kitchen = room->find_area_of_kind(17);
    ASSERT_NE(kitchen, nullptr);
    const int32_t k = kitchen->layout_area;
    Item* range = place("DEMO\\STOVE01", x + 11, y + 3, k);
    ASSERT_NE(range, nullptr);
    auto* stove = dynamic_cast<ItemClass80*>(range);
    ASSERT_NE(stove, nullptr);
    EXPECT_EQ(stove->staff_count, 1) << "its cook";
    ASSERT_NE(place("DEMO\\KITCHENDR01", x + 8, y + 3, k, 0.0f), nullptr);
    Item* worktop = place("DEMO\\WORKTOP01", x + 9, y + 2, k);
    ASSERT_NE(worktop, nullptr);
    EXPECT_GT(room->kitchen_score(), 0.0f) << "its equipment counts";
    // The way in: a door in the bottom wall, facing into the room.
    ASSERT_NE(place("DEMO\\DOOR01", x + 7, y + room->height - 1, 0, 4.712389f), nullptr);
    ASSERT_NE(place("DEMO\\RECEPT01", x + 1, y + 1), nullptr);
    ASSERT_NE(place("DEMO\\CASHDESK01", x + 1, y + 4), nullptr);
    ASSERT_TRUE(place_set("DEMO\\RESTSET01", x + 2, y + 5));
    auto* table = dynamic_cast<ItemRestaurantTable*>(room_item("DEMO\\RESTABLE01"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->seat_count(), 2);
    EXPECT_EQ(table->pick_group_count, 2) << "a place laid for each seat";

    // The new restaurant serves its starting cuisine, whose dishes the
    // player puts on the menu card.
    ASSERT_EQ(room->cuisine, 2);
    int32_t listed = 0;
    for (int32_t f = 1; f <= food_res.count; ++f) {
        const FoodRow& r = *food_res.row(f);
        if ((r.cuisine_mask & (1u << 2)) == 0)
            continue;
        ++listed;
        EXPECT_EQ(room->add_food_to_menu(f), 1) << r.head.name;
        EXPECT_NE(+r.item, 0) << r.head.name << " has its plate";
    }
    EXPECT_GE(listed, 5);
    EXPECT_EQ(room->menu_dish_count(), listed);
    EXPECT_NE(room->menu_style[1], 0);
    EXPECT_NE(room->title_font[1], 0);
    EXPECT_NE(room->content_font[1], 0);

    // A guest in the lobby below the door, with money for a meal.
    auto* g =
        dynamic_cast<UnitGuest*>(unit_array.get(unit_array.add_unit(unit_res.find("GUEST_F"), 0)));
    ASSERT_NE(g, nullptr);
    float wx = 0.0f, wy = 0.0f;
    lobby->grid_to_world(static_cast<float>(x + 7), static_cast<float>(y + room->height + 2), wx,
                         wy);
    g->set_position(wx, wy, lobby->position.z);
    g->set_floor_index(lobby->number);
    ASSERT_EQ(g->room_at_position(), 0);
    g->firm = inn->number;
    Customer* c = town_customer(1, give_test_customer(*g));
    c->income = 30000;
    c->daily_budget = 40000;
    const float income = inn->total[0];

    // A guest staying at the inn, who likes restaurants, plans a meal at
    // dinner time, and its plan takes it to the inn's restaurant.
    inn->town = 1;
    test_party_town().append_duzav(inn->number);
    c->lodging_firm = inn->number;
    c->stay_wishes[1] = 1;
    c->reasons[0] = 2;
    c->reason_count = 1;
    g->home_firm = inn->number;
    g->block.admitted = 1;
    g->release_order(1);
    ASSERT_NE(g->activity_record, nullptr);
    ActivityRecord& plan = *g->activity_record;
    const auto draws = [&](float minute) {
        game_clock.minute = minute;
        int32_t meals = 0;
        for (int32_t i = 0; i < 40; ++i)
            meals += plan.choose_activity(0, 0, 0) == 35 ? 1 : 0;
        return meals;
    };
    EXPECT_EQ(draws(10 * 60.0f), 0) << "no meal in the morning";
    EXPECT_GT(draws(19 * 60.0f), 0) << "dinner";
    // It may also choose to stay where it is: asked until it goes.
    for (int32_t i = 0; i < 20 && g->action.kind != ACT_RESTAURANT_MEAL; ++i) {
        g->end_all_actions();
        plan.set(35);
        g->choose_activity();
    }
    ASSERT_EQ(g->action.kind, ACT_RESTAURANT_MEAL);
    EXPECT_EQ(g->action.target, room->number);

    // The meal, watched: the guest's steps, the tasks its staff took for
    // it, and the places laid at its seat while it eats.
    const Unit* waiter = unit_array.get(room->staff_a[0]);
    const Unit* server = unit_array.get(room->staff_b[0]);
    const Unit* cook = unit_array.get(stove->staff[0].unit);
    ASSERT_NE(waiter, nullptr);
    ASSERT_NE(server, nullptr);
    ASSERT_NE(cook, nullptr);
    EXPECT_EQ(cook->work_item(), range->number);
    const auto for_guest = [&](const Unit& u, bool high) {
        const auto v = static_cast<uint32_t>(u.action.target);
        return u.action.kind == 1 && static_cast<int32_t>(high ? v >> 16 : v) == g->unit_number;
    };
    bool ordered = false, cooked = false, fetched = false, through_kitchen_door = false;
    bool readied = false;
    int32_t wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
    ASSERT_TRUE(worktop->interact_rect(1, lobby->number, wx1, wy1, wx2, wy2));
    int32_t seat = 0, dish = 0, plate = -1, glass = -1;
    std::vector<int32_t> steps;
    const int32_t took = run_until(
        [&] {
            if (g->action.kind == ACT_RESTAURANT_MEAL &&
                (steps.empty() || steps.back() != g->action.step))
                steps.push_back(g->action.step);
            ordered = ordered || for_guest(*waiter, false);
            cooked = cooked || for_guest(*cook, true);
            readied =
                readied || (for_guest(*cook, true) && cook->cell_x == wx1 && cook->cell_y == wy1);
            fetched = fetched || for_guest(*server, true);
            through_kitchen_door =
                through_kitchen_door || kitchen->holds(server->cell_x, server->cell_y);
            if (g->action.kind == ACT_RESTAURANT_MEAL && g->action.step == 52 && plate < 0) {
                seat = table->seat_in_order(0);
                dish = table->seat_food(seat);
                plate = PickableItemGroup::slot_code(*table, seat, 1);
                glass = PickableItemGroup::slot_code(*table, seat, 2);
            }
            return !g->has_action(ACT_RESTAURANT_MEAL);
        },
        20000);
    ASSERT_GE(took, 0) << "the meal never ended, at step " << g->action.step;
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 21, 22, 23, 24, 31, 32, 51, 52, 53, 54, 61, 100}))
        << "reception, table, seat, order, food, meal, bill";
    EXPECT_TRUE(ordered) << "the waiter took the order";
    EXPECT_TRUE(cooked) << "the cook cooked it";
    EXPECT_TRUE(readied) << "at the worktop first";
    EXPECT_TRUE(fetched) << "the server brought it";
    EXPECT_TRUE(through_kitchen_door) << "from the range, in the kitchen";
    ASSERT_TRUE(seat == 1 || seat == 2);
    EXPECT_TRUE(room->has_food_on_menu(dish)) << "a dish of the menu card";
    EXPECT_EQ(plate, +food_res.row(dish)->item) << "its plate on the table";
    EXPECT_EQ(glass, item_res.find("ResGlass"));
    EXPECT_GT(g->money, 0);
    EXPECT_FLOAT_EQ(inn->total[0] - income, static_cast<float>(g->money))
        << "the bill is the firm's";
    EXPECT_EQ(g->target_item, 0);

    // The server clears the table and the staff go back to waiting.
    ASSERT_GE(run_until(
                  [&] {
                      return table->is_clean() && waiter->action.kind == 0 &&
                             server->action.kind == 0 && cook->action.kind == 0;
                  },
                  3000),
              0);
    EXPECT_FALSE(kitchen->holds(server->cell_x, server->cell_y)) << "out again, at the table";
    EXPECT_EQ(PickableItemGroup::slot_code(*table, seat, 1), 0);
    EXPECT_EQ(PickableItemGroup::slot_code(*table, seat, 2), 0);
    for (int32_t t = 0; t < 100; ++t)
        tick();
    EXPECT_EQ(server->action.kind, 0) << "no more calls of a clean table";
}

// Placing is the staffed items' set-up: a front desk put down on the open
// lobby hires its clerk at once, standing at the clerk's place.
TEST_F(RestaurantPackTest, AStaffedItemHiresItsStaffWhenItIsPlaced)
{
    ASSERT_NE(lobby, nullptr);
    const int32_t d = item_res.find("DEMO\\FDESK01");
    ASSERT_NE(d, 0);
    ItemFrontDesk* desk = nullptr;
    for (int32_t y = 2; y < lobby->height - 2 && !desk; ++y)
        for (int32_t x = 2; x < lobby->width - 4 && !desk; ++x) {
            std::unique_ptr<Item> t(ItemArray::create_item(d));
            t->init(d);
            t->floor = lobby->number;
            t->set_rect_fields(x, y, x + 2, y);
            float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
            lobby->grid_point_to_world(static_cast<float>(x), static_cast<float>(y), ax, ay);
            lobby->grid_point_to_world(static_cast<float>(x + 3), static_cast<float>(y + 1), bx,
                                       by);
            t->position = {(ax + bx) / 2.0f, (ay + by) / 2.0f, lobby->position.z};
            if (lobby->check_item_position(*t, false, false))
                desk = dynamic_cast<ItemFrontDesk*>(item_array.get(lobby->place_item(*t, true)));
        }
    ASSERT_NE(desk, nullptr) << "the lobby takes a desk";
    ASSERT_EQ(desk->staff_count, 1);
    const Unit* clerk = unit_array.get(desk->staff[0].unit);
    ASSERT_NE(clerk, nullptr);
    EXPECT_EQ(clerk->class_id(), 2);
    EXPECT_EQ(desk->staff[0].place, 5) << "the clerk's place";
    EXPECT_EQ(inn->staff_record_count(), 1) << "on the inn's roster";
}

} // namespace
