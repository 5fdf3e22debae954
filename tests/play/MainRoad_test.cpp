// The hotel's main road played as a person plays it: a new game from the
// main menu, a plot bought and an inn built and entered, its lobby and
// guest rooms drawn and furnished from the item browser, the hotel opened
// and a month run at the fastest speed; then the guests' whole stay is
// checked in the game's own records.
#include "PlayShell.h"
#include "Road.h"
#include "firms/Customer.h"
#include "grounds/Town.h"

#include <gtest/gtest.h>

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
    PLAY(road::start_a_game(p));
    PLAY(road::buy_plot(p));
    PLAY(road::build_inn(p, "Bare Walls"));
    PLAY(road::enter_inn(p));
    PLAY(road::draw_room(p, "Guest room", {12, 5, 20, 13}));
    PLAY(road::open_hotel(p));
    PLAY(road::run_days(p, 2));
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
    EXPECT_GT(seen.stays_chosen, 0) << "no customer chose a stay in two days";
    EXPECT_EQ(seen.none_fits, seen.stays_chosen);
}

} // namespace
