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
#include "ViewPicture.h"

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
#include "en3d/Actor.h"

#include "interface/PackShots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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
    PLAY(road::new_inn(p, "The Copper Pot"));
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
    std::string occupancy, satisfaction, revenue;
    std::vector<std::string> staff_list;
    // The steps of the meal of the first guest who paid.
    std::vector<int32_t> steps;
};

Script dinner(Player& p, Dinner& d)
{
    PLAY(p.wait_for([] { return shown("MainMenuLoadGameButton"); }, 100, "the main menu"));
    PLAY(road::load_game(p, "Tavern1"));
    const Group* g = group_list.get(group_list.player_group_number);
    PLAY_REQUIRE(g, "the player's company");
    d.cash_at_load = g->cash;
    d.staff = staff_of_inn();
    // Each guest's meal as its steps are seen; a guest who waited for the
    // bill (step 54) when the restaurant's takings rose has paid.
    std::set<int32_t> eating, paid;
    std::map<int32_t, std::vector<int32_t>> meal;
    float takings = 0.0f;
    auto watch = [&] {
        const RoomKind2* r = road::inn_restaurant();
        if (!r)
            return false;
        const float now = r->month_stats[Room::stat_income];
        for (int32_t n = 1; n <= unit_array.count(); ++n) {
            const auto* u = dynamic_cast<const UnitGuest*>(unit_array.get(n));
            if (!u)
                continue;
            std::vector<int32_t>& m = meal[n];
            if (now > takings && !m.empty() && m.back() == 54 &&
                !(u->action.kind == ACT_RESTAURANT_MEAL && u->action.step == 54)) {
                paid.insert(n);
                if (d.steps.empty()) {
                    d.steps = m;
                    if (u->action.kind == ACT_RESTAURANT_MEAL)
                        d.steps.push_back(u->action.step);
                }
            }
            if (!u->has_action(ACT_RESTAURANT_MEAL)) {
                m.clear();
                continue;
            }
            eating.insert(n);
            if (u->action.kind == ACT_RESTAURANT_MEAL &&
                (m.empty() || m.back() != u->action.step)) {
                // A step below the last one seen begins another meal.
                if (!m.empty() && u->action.step < m.back())
                    m.clear();
                m.push_back(u->action.step);
            }
        }
        takings = now;
        return !d.steps.empty();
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
    std::string seen_steps;
    for (int32_t step : d.steps)
        seen_steps += (seen_steps.empty() ? "" : " ") + std::to_string(step);
    p.note("the steps of the first meal paid: " + seen_steps);
    PLAY(road::read_revenue(p, *r, d.revenue));
    PLAY(road::read_room_list(p, d.occupancy, d.satisfaction));
    PLAY(road::read_staff_list(p, d.staff_list));
}

// On the frame clock, when the first meal comes depends on the frames
// alone, not on how fast a busy machine loads the guests' models.
class RestaurantDinner : public FrameClockShell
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
    // The clock runs fast: the steps seen are those that outlast a frame,
    // in their order: eating the food and waiting for the bill among them.
    for (int32_t step : {52, 54})
        EXPECT_NE(std::find(d.steps.begin(), d.steps.end(), step), d.steps.end()) << step;
    EXPECT_TRUE(std::is_sorted(d.steps.begin(), d.steps.end()));
    EXPECT_EQ(road::leading_number(d.revenue), int32_t(d.restaurant_income))
        << "the income page shows it: " << d.revenue;
    EXPECT_GT(road::leading_number(d.occupancy), 0) << d.occupancy;
    EXPECT_GT(road::leading_number(d.satisfaction), 0) << d.satisfaction;
    // The staff list names the clerks, the servers and the cook.
    const auto listed = [&](const char* job) {
        return std::count(d.staff_list.begin(), d.staff_list.end(), std::string(job));
    };
    EXPECT_GE(listed("CLERK"), 2);
    EXPECT_GE(listed("SERVER"), 2);
    EXPECT_GE(listed("COOK"), 1);
}

int32_t inn_guests()
{
    const Firm* inn = road::player_inn();
    int32_t n = 0;
    for (int32_t i = 1; inn && i <= unit_array.count(); ++i)
        if (const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(i));
            g && g->home_firm == inn->number)
            ++n;
    return n;
}

// The screen points of the inn's guests on the viewed floor that show
// clear of the windows (the middle of each figure as drawn), with the
// screen points of the bare lobby cells three cells around each.
struct Seen
{
    int32_t unit, x, y;
    bool in_restaurant;
    std::vector<std::pair<int32_t, int32_t>> bare;
};

// No guest of the inn stands within two cells of the cell.
bool nobody_near(const Floor& f, int32_t cx, int32_t cy)
{
    for (int32_t n = 1; n <= unit_array.count(); ++n) {
        const Unit* u = unit_array.get(n);
        if (!u || u->floor != f.number)
            continue;
        int32_t ux = 0, uy = 0;
        f.world_to_grid(u->position.x, u->position.y, ux, uy);
        if (std::abs(ux - cx) <= 2 && std::abs(uy - cy) <= 2)
            return false;
    }
    return true;
}

std::vector<Seen> guests_in_view()
{
    std::vector<Seen> out;
    const Firm* inn = road::player_inn();
    Floor* f = viewed_floor();
    const RoomKind2* r = road::inn_restaurant();
    for (int32_t n = 1; inn && f && n <= unit_array.count(); ++n) {
        const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(n));
        if (!g || g->home_firm != inn->number || g->floor != f->number || !g->actor || g->hidden ||
            !g->actor->shown || !g->is_shown())
            continue;
        const int32_t room = g->room_at_position();
        const bool eating = r && room == r->number;
        if (room != 0 && !eating)
            continue;
        D3DVECTOR at{};
        float radius = 0.0f;
        g->actor->get_bounding_sphere(at, radius, true);
        int32_t sx = 0, sy = 0;
        if (!screen_of(at, sx, sy) || road::covered(sx, sy))
            continue;
        Seen s{n, sx, sy, eating, {}};
        int32_t cx = 0, cy = 0;
        f->world_to_grid(g->position.x, g->position.y, cx, cy);
        for (const auto& [dx, dy] :
             {std::pair{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {3, 3}, {-3, 3}, {3, -3}, {-3, -3}}) {
            const int32_t x = cx + dx, y = cy + dy;
            int32_t bx = 0, by = 0;
            if (x >= 1 && y >= 1 && x < f->width - 1 && y < f->height - 1 &&
                !road::room_at(*f, x, y) && nobody_near(*f, x, y) &&
                screen_of_cell(*f, float(x) + 0.5f, float(y) + 0.5f, bx, by) &&
                !road::covered(bx, by))
                s.bare.emplace_back(bx, by);
        }
        out.push_back(s);
    }
    return out;
}

// The floor's boards, brown under any light: red above green above blue.
bool boards(uint32_t c)
{
    const int r = pack_shots::channel(c, 16), g = pack_shots::channel(c, 8),
              b = pack_shots::channel(c, 0);
    return r > g && g > b && r - b > 20;
}

// Pixels of the 5 x 5 box around the point that are not the boards.
int unlike_boards(const pack_shots::Bmp& shot, int32_t x, int32_t y)
{
    int n = 0;
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx)
            if (x + dx >= 0 && y + dy >= 0 && x + dx < shot.width && y + dy < shot.height)
                n += !boards(shot.at(x + dx, y + dy));
    return n;
}

struct Picture
{
    int guests = 0, drawn = 0, seated = 0, bare = 0, bare_plain = 0;
    // The points where a figure was seen: guests of a party may stand as one.
    std::set<std::pair<int32_t, int32_t>> spots;
};

// What the picture shows of the guests in view, each one noted.
Picture judged(Player& p, const pack_shots::Bmp& shot)
{
    Picture seen;
    for (const Seen& g : guests_in_view()) {
        if (g.bare.size() < 2)
            continue;
        ++seen.guests;
        const int n = unlike_boards(shot, g.x, g.y);
        seen.drawn += n >= 8;
        if (n >= 8)
            seen.spots.emplace(g.x, g.y);
        seen.seated += g.in_restaurant && n >= 8;
        // The bare cells near it show the boards.
        int plain = 0;
        for (const auto& [bx, by] : g.bare)
            plain += unlike_boards(shot, bx, by) < 8;
        seen.bare += int(g.bare.size());
        seen.bare_plain += plain;
        p.note("guest " + std::to_string(g.unit) + (g.in_restaurant ? " in the restaurant" : "") +
               " at " + std::to_string(g.x) + ", " + std::to_string(g.y) + ": " +
               std::to_string(n) + " of 25 pixels not the boards; " + std::to_string(plain) +
               " of " + std::to_string(g.bare.size()) + " bare cells near it show them");
    }
    return seen;
}

Script picture_guests(Player& p, Picture& seen)
{
    PLAY(load_lobby_view(p, "Tavern1"));
    // The fastest speed until the first party has come; then the normal
    // speed, at which guests take a while to cross the lobby, queue at the
    // desk or sit at their meal.
    PLAY(road::run_until(
        p, [] { return inn_guests() > 0; }, 1, "the first guests"));
    auto pictured = [] {
        std::set<std::pair<int32_t, int32_t>> at;
        for (const Seen& g : guests_in_view())
            if (g.bare.size() >= 2)
                at.emplace(g.x, g.y);
        return at.size() >= 2;
    };
    // A guest in view may stand behind the inn's things (a counter, a
    // shelf), where no picture shows it: then the clock runs on a little and
    // the view is pictured again, a few times at most.
    for (int shots = 1;; ++shots) {
        // The clock stops a frame or more after the hand moves to its
        // button: where the guests walked out of view meanwhile, the clock
        // runs on.
        for (int tries = 0;; ++tries) {
            PLAY(p.wait_for(pictured, 300, "guests in the lobby in view, bare floor around them"));
            PLAY(road::stop_time(p));
            if (pictured())
                break;
            PLAY_REQUIRE(tries < 5, "guests in view once the clock stopped");
            PLAY(p.click("TopMenuNormalSpeedButton"));
        }
        pack_shots::Bmp shot;
        PLAY(picture_view(p, shot, "restaurant-guests.png"));
        seen = judged(p, shot);
        if (seen.spots.size() >= 2 || shots == 3)
            break;
        p.note("fewer than two guests drawn: the clock runs on and the view is pictured again");
        PLAY(p.click("TopMenuNormalSpeedButton"));
        co_await frames(10);
    }
    PLAY_REQUIRE(seen.bare_plain * 2 > seen.bare,
                 seen.bare_plain << " of " << seen.bare << " bare cells show the boards");
    PLAY_REQUIRE(seen.spots.size() >= 2, seen.drawn << " of " << seen.guests
                                                    << " guests in view drawn over the floor, at "
                                                    << seen.spots.size() << " points");
}

class RestaurantPictured : public PlayShell
{};

// On the gl device, the loaded inn's lobby: guests that stand in it (at
// the desk, on their way) or sit in the restaurant are drawn where the game
// has them, over the floor's boards; the picture is kept as
// restaurant-guests.png.
TEST_F(RestaurantPictured, TheLobbysGuestsAreDrawnWhereTheyStand)
{
    const std::vector<uint8_t> kept = bytes_of(output_folder("RestaurantBuilt") + "/" + kept_save);
    ASSERT_FALSE(kept.empty()) << "the inn's save of RestaurantBuilt";
    write_bytes(user_dir() + "/SAVE/GAME/" + kept_save, kept);
    Picture seen;
    bool skipped = false;
    const bool done = run_on_gl(picture_guests(player(), seen), 3000, skipped);
    if (skipped)
        GTEST_SKIP() << "no Xvfb";
    EXPECT_TRUE(done);
}

} // namespace
