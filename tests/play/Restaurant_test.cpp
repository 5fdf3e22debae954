// The inn's restaurant played as a person plays it, in two play-throughs:
// the first builds the road's hotel with a restaurant and its kitchen,
// furnished from the item browser, fills its menu card, hires a clerk, a
// cook (the range comes with one) and a server from the windows that hire,
// raises the guest rooms' rate in their window, opens the inn and saves it
// from the system menu; the second loads that save from the load screen and
// plays on until a guest has eaten in the restaurant and paid, and reads
// the hotel's room list.
#include "PlayShell.h"
#include "Road.h"
#include "RoadRestaurant.h"

#include "activities/ActivityTypes.h"
#include "firms/Firm.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemGridBase.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace play;

const road::Cells restaurant_cells{2, 5, 15, 14};
const int32_t desk_x = 18, desk_y = 8;
const char* const kept_save = "TAVERN1.SAV";

std::string output_folder(const std::string& test)
{
    return std::string(TAVRIN_TEST_OUTPUT_DIR) + "/" + test;
}

std::vector<uint8_t> bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The inn's staff at work: the clerks at the desk, the restaurant's
// captains and servers, and the cooks at its range.
struct Staff
{
    int32_t clerks = 0, captains = 0, servers = 0, cooks = 0;
};

Staff staff_of_inn()
{
    Staff s;
    const Firm* inn = road::player_inn();
    for (int32_t n = 1; inn && n <= item_array.count(); ++n) {
        const auto* it = dynamic_cast<const ItemGridBase*>(item_array.get(n));
        if (!it || it->firm != inn->number)
            continue;
        if (it->class_id() == 20)
            s.clerks += it->staff_count;
        else if (it->class_id() == 80)
            s.cooks += it->staff_count;
    }
    if (const RoomKind2* r = road::inn_restaurant()) {
        s.captains = r->staff_count_a;
        s.servers = r->staff_count_b;
    }
    return s;
}

std::string staff_line(const Staff& s)
{
    return "clerks " + std::to_string(s.clerks) + ", captains " + std::to_string(s.captains) +
           ", servers " + std::to_string(s.servers) + ", cooks " + std::to_string(s.cooks);
}

struct Built
{
    Staff placed, hired;
    int32_t dishes = 0, rate_before = 0, rate_after = 0;
    std::vector<uint8_t> save;
};

Script build_restaurant_inn(Player& p, Built& b)
{
    PLAY(road::start_a_game(p));
    PLAY(road::stop_time(p));
    PLAY(road::buy_plot(p));
    PLAY(road::build_inn(p, "The Copper Pot"));
    PLAY(road::enter_inn(p));
    PLAY(road::furnish_hotel(p));
    PLAY(road::restaurant(p, restaurant_cells));
    const RoomKind2* r = road::inn_restaurant();
    PLAY_REQUIRE(r, "the restaurant stands");
    PLAY(road::fill_menu_card(p, *r));
    b.dishes = r->menu_dish_count();
    b.placed = staff_of_inn();
    p.note("staff that came with the rooms and items: " + staff_line(b.placed));
    PLAY(road::hire_clerk(p, desk_x, desk_y));
    PLAY(road::hire_server(p, *r));
    b.hired = staff_of_inn();
    p.note("staff after hiring: " + staff_line(b.hired));
    Floor* f = viewed_floor();
    const Room* guest_room = f ? road::room_at(*f, 6, 23) : nullptr;
    PLAY_REQUIRE(guest_room && guest_room->layout_of(), "the first guest room");
    b.rate_before = guest_room->layout_of()->price;
    PLAY(road::raise_rate(p, *guest_room, 2));
    b.rate_after = guest_room->layout_of()->price;
    PLAY(road::open_hotel(p));
    std::string file;
    PLAY(road::save_game(p, "Tavern1", file));
    PLAY_REQUIRE(!file.empty(), "the save's file");
    b.save = bytes_of(file);
}

class RestaurantBuilt : public PlayShell
{};

TEST_F(RestaurantBuilt, TheInnsRestaurantIsFurnishedStaffedAndSaved)
{
    fs::remove(output_folder("RestaurantBuilt") + "/" + kept_save);
    Player& p = player();
    Built b;
    EXPECT_EQ(run(build_restaurant_inn(p, b), 6000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_GT(b.dishes, 0) << "dishes on the menu card";
    EXPECT_GE(b.placed.cooks, 1) << "the range's cook";
    EXPECT_EQ(b.hired.clerks, b.placed.clerks + 1);
    EXPECT_EQ(b.hired.servers, b.placed.servers + 1);
    EXPECT_GT(b.rate_after, b.rate_before);
    ASSERT_FALSE(b.save.empty());
    write_bytes(output_folder("RestaurantBuilt") + "/" + kept_save, b.save);
}

// What the evening in the restaurant showed.
struct Dinner
{
    int32_t meals_paid = 0, guests_at_meal = 0;
    float restaurant_income = 0.0f, cash_at_load = 0.0f, cash_after = 0.0f;
    Staff staff;
    std::string occupancy, satisfaction;
    std::vector<std::string> staff_list;
};

Script dinner(Player& p, Dinner& d)
{
    PLAY(p.wait_for([] { return shown_control("MainMenuLoadGameButton") != nullptr; }, 100,
                    "the main menu"));
    PLAY(road::load_game(p, "Tavern1"));
    const Group* g = group_list.get(group_list.player_group_number);
    PLAY_REQUIRE(g, "the player's company");
    d.cash_at_load = g->cash;
    d.staff = staff_of_inn();
    std::set<int32_t> eating, paid;
    auto watch = [&] {
        const RoomKind2* r = road::inn_restaurant();
        for (int32_t n = 1; r && n <= unit_array.count(); ++n) {
            const auto* u = dynamic_cast<const UnitGuest*>(unit_array.get(n));
            if (!u || !u->has_action(ACT_RESTAURANT_MEAL))
                continue;
            eating.insert(n);
            if (u->action_step_at_least(ACT_RESTAURANT_MEAL, 61))
                paid.insert(n);
        }
        return r && r->month_stats[Room::stat_income] > 0.0f;
    };
    PLAY(road::run_until(p, watch, 3, "a meal paid in the restaurant"));
    PLAY(road::stop_time(p));
    const RoomKind2* r = road::inn_restaurant();
    PLAY_REQUIRE(r, "the restaurant");
    d.restaurant_income = r->month_stats[Room::stat_income];
    d.meals_paid = int32_t(paid.size());
    d.guests_at_meal = int32_t(eating.size());
    d.cash_after = g->cash;
    p.note("guests at a meal " + std::to_string(d.guests_at_meal) + ", meals paid " +
           std::to_string(d.meals_paid) + ", the restaurant's income " +
           std::to_string(int64_t(d.restaurant_income)) + ", " + road::day_figures());
    PLAY(road::read_room_list(p, d.occupancy, d.satisfaction));
    PLAY(road::read_staff_list(p, d.staff_list));
}

// The leading number in a text, -1 when it has none.
int32_t leading_number(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] < '0' || s[i] > '9'))
        ++i;
    return i < s.size() ? std::stoi(s.substr(i)) : -1;
}

class RestaurantDinner : public PlayShell
{};

TEST_F(RestaurantDinner, AGuestOfTheLoadedInnEatsInTheRestaurantAndPays)
{
    const std::vector<uint8_t> kept = bytes_of(output_folder("RestaurantBuilt") + "/" + kept_save);
    ASSERT_FALSE(kept.empty()) << "the inn's save of RestaurantBuilt";
    write_bytes(user_dir() + "/SAVE/GAME/" + kept_save, kept);
    Player& p = player();
    Dinner d;
    EXPECT_EQ(run(dinner(p, d), 3000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_GE(d.staff.clerks, 2);
    EXPECT_GE(d.staff.servers, 2);
    EXPECT_GE(d.staff.cooks, 1);
    EXPECT_GT(d.meals_paid, 0);
    EXPECT_GT(d.restaurant_income, 0.0f) << "the bill booked to the restaurant";
    EXPECT_GT(leading_number(d.occupancy), 0) << d.occupancy;
    EXPECT_GT(leading_number(d.satisfaction), 0) << d.satisfaction;
}

} // namespace
