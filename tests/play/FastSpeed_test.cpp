// The main road's inn as a new player runs it: built with the clock
// stopped, opened, and left at the fast speed (not the fastest) until its
// first guests have come.
#include "PlayShell.h"
#include "Road.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "grounds/Town.h"
#include "rooms/Room.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

namespace {

using namespace play;

struct Came
{
    int32_t booked = 0, admitted = 0, day = 0;
    float minute = 0.0f;
};

Came count_guests()
{
    Came seen;
    const Firm* inn = road::player_inn();
    const Town* t = town_array.current_town();
    for (int32_t n = 1; inn && t && n <= t->customers.count(); ++n) {
        const Customer* c = t->customers.get(n);
        seen.booked += c && !c->leader && c->booked_firm == inn->number;
    }
    for (int32_t n = 1; inn && n <= unit_array.count(); ++n) {
        const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(n));
        seen.admitted +=
            g && g->home_firm == inn->number && room_list.get(g->block.room) != nullptr;
    }
    seen.day = game_clock.day - game_clock.first_day + 1;
    seen.minute = game_clock.minute;
    return seen;
}

Script guests_at_fast_speed(Player& p, Came& seen)
{
    PLAY(road::new_inn(p, "The Slow Lane"));
    PLAY(road::furnish_hotel(p));
    PLAY(road::open_hotel(p));
    const int32_t last_day = game_clock.day + 2;
    PLAY(p.click("TopMenuFast1SpeedButton"));
    PLAY(p.wait_for([] { return game_sys.speed == 5.0f; }, 10, "the fast speed"));
    // Each frame the test clock moves a second on: two game minutes at this
    // speed, so three days are some 2,200 frames.
    PLAY(p.wait_for([&] { return count_guests().admitted > 0 || game_clock.day > last_day; }, 2400,
                    "a guest admitted within three days at the fast speed"));
    seen = count_guests();
    p.note(road::day_figures());
    p.note("day " + std::to_string(seen.day) + " minute " + std::to_string(int(seen.minute)) +
           ": booked " + std::to_string(seen.booked) + ", admitted " +
           std::to_string(seen.admitted));
}

class MainRoadFast : public PlayShell
{};

TEST_F(MainRoadFast, WithinThreeDaysAtTheFastSpeedGuestsBookAndAreAdmitted)
{
    Player& p = player();
    Came seen;
    EXPECT_EQ(run(guests_at_fast_speed(p, seen), 4000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_GT(seen.booked, 0);
    EXPECT_GT(seen.admitted, 0);
    EXPECT_LE(seen.day, 3);
}

} // namespace
