// The hotel's main road played as a person plays it: a new game from the
// main menu, a plot bought and an inn built and entered, its lobby and
// guest rooms drawn and furnished from the item browser, the hotel opened
// and run at the fastest speed; then what the guests did is checked in the
// game's own records.
#include "GuestsInView.h"
#include "PlayShell.h"
#include "Road.h"
#include "activities/ActivityTypes.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "floors/Floor.h"
#include "grounds/Town.h"
#include "rooms/Room.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace play;

class MainRoad : public PlayShell
{};

TEST_F(MainRoad, AGameStartsFromTheMainMenu)
{
    Player& p = player();
    EXPECT_EQ(run(road::start_a_game(p), 400), 0);
    EXPECT_TRUE(p.ok);
}

// Why nobody comes to an inn whose guest room has no bed.
struct NoBed
{
    int32_t stays_chosen = 0, none_fits = 0, booked = 0;
};

Script open_without_beds(Player& p, NoBed& seen)
{
    // The clock stands while the inn is built: it opens before the noon
    // pass that chooses the day's stays.
    PLAY(road::new_inn(p, "Bare Walls"));
    PLAY(road::draw_room(p, "Guest room", {12, 5, 20, 13}));
    PLAY(road::open_hotel(p));
    PLAY(road::run_days(p, 1));
    const Town* t = town_array.current_town();
    PLAY_REQUIRE(t, "the town");
    for (int32_t n = 1; n <= t->customers.count(); ++n) {
        const Customer* c = t->customers.get(n);
        if (!c || c->leader || c->visiting)
            continue;
        seen.booked += c->booked_firm != 0;
        if (c->has_refusal()) {
            ++seen.stays_chosen;
            seen.none_fits += c->refusals[2] != 0;
        }
    }
}

TEST_F(MainRoad, AnInnWithoutABedGetsNoGuestsForNoneFits)
{
    Player& p = player();
    NoBed seen;
    EXPECT_EQ(run(open_without_beds(p, seen), 2000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(seen.booked, 0);
    // Every customer turned away by the inn was turned away for want of a
    // room that fits its party: no layout passes without a bed.
    EXPECT_GT(seen.stays_chosen, 0) << "no customer chose a stay on the first day";
    EXPECT_EQ(seen.none_fits, seen.stays_chosen);
}

} // namespace

namespace {

using namespace play;

// What the first day of the four-room inn left: the stays booked, the
// parties lodged, and what the guests did.
struct FirstDay
{
    int32_t booked = 0, lodged = 0, admitted = 0, in_own_room = 0, in_bed = 0;
};

bool in_bed(const Unit& u)
{
    return u.action.kind == ACT_GO_TO_BED && u.action.step >= 8;
}

FirstDay count_stays()
{
    FirstDay seen;
    const Firm* inn = road::player_inn();
    const Town* t = town_array.current_town();
    for (int32_t n = 1; inn && t && n <= t->customers.count(); ++n) {
        const Customer* c = t->customers.get(n);
        if (!c || c->leader)
            continue;
        seen.booked += c->booked_firm == inn->number;
        seen.lodged += c->lodging_firm == inn->number;
    }
    for (int32_t n = 1; inn && n <= unit_array.count(); ++n) {
        const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(n));
        if (!g || g->home_firm != inn->number)
            continue;
        seen.admitted += room_list.get(g->block.room) != nullptr;
        seen.in_own_room += g->block.room != 0 && g->room_at_position() == g->block.room;
        seen.in_bed += in_bed(*g);
    }
    return seen;
}

void log_stays(const Player& p, const FirstDay& seen)
{
    p.note(road::day_figures());
    p.note("booked " + std::to_string(seen.booked) + ", lodged " + std::to_string(seen.lodged) +
           ", admitted guests " + std::to_string(seen.admitted) + ", in their rooms " +
           std::to_string(seen.in_own_room) + ", in bed " + std::to_string(seen.in_bed));
}

// A new game's inn built with the clock stopped: the road's four rooms and
// desk, or one guest room and the desk.
Script build_and_open(Player& p, bool four_rooms)
{
    PLAY(road::new_inn(p, "The Lakeside"));
    if (four_rooms) {
        PLAY(road::furnish_hotel(p));
    } else {
        PLAY(road::guest_room(p, {2, 8, 10, 16}, false));
        PLAY(road::front_desk(p, 18, 8));
    }
    PLAY(road::open_hotel(p));
}

Script first_day(Player& p, FirstDay& seen)
{
    PLAY(build_and_open(p, true));
    PLAY(road::run_until(
        p, [] { return count_stays().in_own_room > 0; }, 1,
        "a guest in its room on the first day"));
    seen = count_stays();
    log_stays(p, seen);
}

Script first_night(Player& p, FirstDay& seen)
{
    PLAY(build_and_open(p, false));
    PLAY(road::run_until(
        p, [] { return count_stays().in_bed > 0; }, 1, "a guest in bed on the first night"));
    seen = count_stays();
    log_stays(p, seen);
}

class MainRoadStay : public PlayShell
{};

// The inn of four guest rooms, each with its door and a double and a single
// bed, and the lobby's front desk, built with the clock stopped and opened:
// on the first day at the fastest speed parties book it, arrive, are
// admitted at the desk and walk through their doors into their rooms.
TEST_F(MainRoadStay, OnTheFirstDayGuestsBookArriveAndAreAdmittedIntoTheirRooms)
{
    Player& p = player();
    FirstDay seen;
    EXPECT_EQ(run(first_day(p, seen), 2000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_GT(seen.booked, 0);
    EXPECT_GT(seen.lodged, 0);
    EXPECT_GT(seen.admitted, 0) << "the desk admitted them into a room";
    EXPECT_GT(seen.in_own_room, 0);
}

class MainRoadNight : public PlayShell
{};

// One guest room and the desk: by the first night a guest admitted into
// it has gone to bed there.
TEST_F(MainRoadNight, OnTheFirstNightAnAdmittedGuestGoesToBedInItsRoom)
{
    Player& p = player();
    FirstDay seen;
    EXPECT_EQ(run(first_night(p, seen), 2000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_GT(seen.admitted, 0);
    EXPECT_GT(seen.in_bed, 0);
}

// The four-room inn left at the fast speed (not the fastest) as a new
// player leaves it: each frame the test clock moves a second on, two game
// minutes at this speed, so three days are some 2,200 frames.
Script at_fast_speed(Player& p, FirstDay& seen, int32_t& day)
{
    PLAY(build_and_open(p, true));
    const int32_t last_day = game_clock.day + 2;
    PLAY(p.click("TopMenuFast1SpeedButton"));
    PLAY(p.wait_for([] { return game_sys.speed == 5.0f; }, 10, "the fast speed"));
    PLAY(p.wait_for([&] { return count_stays().admitted > 0 || game_clock.day > last_day; }, 2400,
                    "a guest admitted within three days at the fast speed"));
    seen = count_stays();
    day = game_clock.day - game_clock.first_day + 1;
    log_stays(p, seen);
}

class MainRoadFast : public PlayShell
{};

TEST_F(MainRoadFast, WithinThreeDaysAtTheFastSpeedGuestsBookAndAreAdmitted)
{
    Player& p = player();
    FirstDay seen;
    int32_t day = 0;
    EXPECT_EQ(run(at_fast_speed(p, seen, day), 4000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_GT(seen.booked, 0);
    EXPECT_GT(seen.admitted, 0);
    EXPECT_LE(day, 3);
}

} // namespace

namespace {

using namespace play;

// A guest of the inn standing on the viewed floor outside every room (in
// the lobby) whose middle shows on the screen clear of the windows; none
// when there is none.
// A guest standing in the lobby whose figure shows in front of every
// other figure, as the clock stands now.
std::optional<guests::InView> guest_in_lobby()
{
    for (const guests::InView& g : guests::in_view())
        if (g.in_lobby && g.in_front)
            return g;
    return std::nullopt;
}

Script open_guest_detail(Player& p, int32_t& clicked, int32_t& shown, bool& single_opened)
{
    PLAY(build_and_open(p, true));
    std::optional<guests::InView> g;
    // The clock stops before the player looks for a guest to aim at: one
    // seen running may have walked on by the time it stops.
    for (int look = 0; look < 6 && !g; ++look) {
        PLAY(road::run_until(
            p, [] { return guest_in_lobby().has_value(); }, 1, "a guest in the lobby"));
        PLAY(road::stop_time(p));
        g = guest_in_lobby();
    }
    PLAY_REQUIRE(g, "a guest in the lobby in front of the others with the clock stopped");
    clicked = g->unit;
    PLAY(p.hover_world(g->x, g->y));
    // One click on the guest opens no window of it.
    PLAY(p.click_world(g->x, g->y));
    co_await frames(15);
    single_opened = play::shown("UnitDetail");
    const std::optional<guests::InView> still = guest_in_lobby();
    PLAY_REQUIRE(still && still->unit == clicked && still->x == g->x && still->y == g->y,
                 "guest " << clicked << " in front of the others where it was after one click");
    PLAY(p.click_world(g->x, g->y, 0, 2));
    PLAY(p.wait_for([] { return play::shown("UnitDetail"); }, 10, "the guest's detail window"));
    shown = road::unit_detail_unit();
    p.note("guest " + std::to_string(clicked) + " double-clicked at " + std::to_string(g->x) +
           ", " + std::to_string(g->y) + "; the detail window shows unit " + std::to_string(shown));
}

class MainRoadGuest : public PlayShell
{};

// A guest standing in the lobby on the first day, with the clock stopped,
// clicked once in the 3D view opens nothing; double-clicked, it opens the
// unit detail window on that guest.
TEST_F(MainRoadGuest, AGuestDoubleClickedInTheLobbyOpensItsDetailWindow)
{
    Player& p = player();
    int32_t clicked = 0, shown = 0;
    bool single_opened = true;
    EXPECT_EQ(run(open_guest_detail(p, clicked, shown, single_opened), 2000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_FALSE(single_opened);
    EXPECT_NE(clicked, 0);
    EXPECT_EQ(shown, clicked);
}

} // namespace
