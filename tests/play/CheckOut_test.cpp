// A stay's end played as a person plays it, in legs that hand the game on
// through the save and load screens: the inn built with its four guest
// rooms, the reception's desk and a second desk set up as the cashier, and
// saved; loaded, opened, played a day and saved; loaded and played a day
// on, three times, each saved; loaded and played to the morning a stay ends
// and saved; loaded again and that day played at the fast speed while the
// player watches a party check out at the cashier's desk, pay its bill
// into the company's cash and leave.
// Another seed's town sends guests too.
#include "CheckOut.h"
#include "LegSave.h"
#include "PlayShell.h"
#include "Road.h"

#include "en/GameClock.h"

#include "support/SaveBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace play;
namespace fs = std::filesystem;

using leg_save::kept;

class CheckOutLeg : public PlayShell
{
protected:
    // The save this leg wrote, kept for the next leg.
    void keep_save(const std::string& test, const std::string& file, const std::string& written)
    {
        const std::vector<uint8_t> save = save_bytes::of_file(written);
        ASSERT_FALSE(save.empty()) << written;
        save_bytes::to_file(kept(test, file), save);
    }
};

// The inn of the main road and its cashier: four guest rooms, the lobby's
// desk at the reception and a second one beside it, set to the cashier in
// its window; saved before it opens, its clock still stopped.
Script build_inn_with_cashier(Player& p, std::string& file)
{
    PLAY(road::new_inn(p, "The Lakeside"));
    PLAY(road::furnish_hotel(p));
    PLAY(checkout::desk_in_role(p, 12, 8, 2));
    PLAY(road::save_game(p, "Lakeside0", file));
}

class CheckOutInn : public CheckOutLeg
{};

TEST_F(CheckOutInn, TheInnWithACashierIsBuiltAndSaved)
{
    fs::remove(kept("CheckOutInn", "LAKESID0.SAV"));
    Player& p = player();
    std::string file;
    EXPECT_EQ(run(build_inn_with_cashier(p, file), 2000), 0);
    ASSERT_TRUE(p.ok);
    keep_save("CheckOutInn", "LAKESID0.SAV", file);
}

// Loaded from the main menu, opened, its first day played, then saved.
Script open_a_day(Player& p, std::string& file)
{
    PLAY(road::load_game(p, "Lakeside0"));
    PLAY(road::open_hotel(p));
    PLAY(road::run_days(p, 1));
    PLAY(road::stop_time(p));
    PLAY(road::save_game(p, "Lakeside5", file));
}

class CheckOutOpen : public CheckOutLeg
{};

TEST_F(CheckOutOpen, TheLoadedInnIsOpenedPlayedADayAndSaved)
{
    fs::remove(kept("CheckOutOpen", "LAKESID5.SAV"));
    leg_save::take(user_dir(), "CheckOutInn", "LAKESID0.SAV");
    Player& p = player();
    std::string file;
    EXPECT_EQ(run(open_a_day(p, file), 1500), 0);
    ASSERT_TRUE(p.ok);
    keep_save("CheckOutOpen", "LAKESID5.SAV", file);
}

// Loaded from the main menu and a day played, twice: parties book, arrive
// and are lodged; each day's game saved for the next leg.
struct Stay
{
    checkout::Departures seen;
    std::vector<uint8_t> saved;
};

Script a_day(Player& p, Stay& r, std::string from, std::string to)
{
    PLAY(road::load_game(p, from));
    const int32_t end = game_clock.day + 1;
    PLAY(road::run_until(
        p,
        [&] {
            r.seen.watch();
            return game_clock.day >= end;
        },
        1, "a day at the fastest speed"));
    PLAY(road::stop_time(p));
    p.note(r.seen.figures());
    std::string file;
    PLAY(road::save_game(p, to, file));
    r.saved = save_bytes::of_file(file);
}

// The day's leg: the save of the leg before loaded, a day played, the
// parties booked and lodged seen, the game kept for the next leg.
class StayLeg : public CheckOutLeg
{
protected:
    // A save's name and the file the save screen writes it to.
    struct Save
    {
        std::string test, name, file;
    };
    void play_day(const Save& from, const Save& to)
    {
        fs::remove(kept(to.test, to.file));
        leg_save::take(user_dir(), from.test, from.file);
        Player& p = player();
        Stay r;
        EXPECT_EQ(run(a_day(p, r, from.name, to.name), 1200), 0);
        ASSERT_TRUE(p.ok);
        EXPECT_GT(r.seen.bookings, 0);
        EXPECT_GT(r.seen.arrivals, 0);
        ASSERT_FALSE(r.saved.empty());
        save_bytes::to_file(kept(to.test, to.file), r.saved);
    }
};

class CheckOutSecondDay : public StayLeg
{};

TEST_F(CheckOutSecondDay, TheLoadedInnLodgesPartiesOnItsSecondDayAndIsSavedAgain)
{
    play_day({"CheckOutOpen", "Lakeside5", "LAKESID5.SAV"},
             {"CheckOutSecondDay", "Lakeside1", "LAKESID1.SAV"});
}

class CheckOutStay : public StayLeg
{};

TEST_F(CheckOutStay, TheLoadedInnLodgesPartiesForADayAndIsSavedAgain)
{
    play_day({"CheckOutSecondDay", "Lakeside1", "LAKESID1.SAV"},
             {"CheckOutStay", "Lakeside2", "LAKESID2.SAV"});
}

class CheckOutStayOn : public StayLeg
{};

TEST_F(CheckOutStayOn, LoadedAgainItLodgesPartiesADayMoreAndIsSaved)
{
    play_day({"CheckOutStay", "Lakeside2", "LAKESID2.SAV"},
             {"CheckOutStayOn", "Lakeside3", "LAKESID3.SAV"});
}

// Loaded again: the fastest speed until shortly before noon of a day on
// which a stay ends (parties leave from noon on), then saved; the last leg
// loads it and the player watches that day's departures at the fast speed,
// until a party has checked out at the cashier's desk, paid and left. The
// fastest speed moves the clock on in jumps that a whole check-out may fall
// into; the fast one shows every step.
Script to_the_morning(Player& p, checkout::Departures& seen, int32_t& end)
{
    const int32_t last_day = game_clock.day + 4;
    end = checkout::next_stay_end();
    PLAY_REQUIRE(end > 0 && end <= last_day,
                 "a stay of a lodged party ends by day " << last_day - game_clock.first_day + 1);
    p.note("a stay ends on day " + std::to_string(end - game_clock.first_day + 1));
    PLAY(road::run_until(
        p,
        [&] {
            seen.watch();
            return game_clock.day > end || (game_clock.day == end && game_clock.minute >= 690.0f);
        },
        end - game_clock.day + 1, "the morning a stay ends"));
}

Script the_morning(Player& p, std::vector<uint8_t>& saved)
{
    PLAY(road::load_game(p, "Lakeside3"));
    checkout::Departures seen;
    int32_t end = 0;
    PLAY(to_the_morning(p, seen, end));
    PLAY(road::stop_time(p));
    std::string file;
    PLAY(road::save_game(p, "Lakeside4", file));
    saved = save_bytes::of_file(file);
}

class CheckOutMorning : public CheckOutLeg
{};

TEST_F(CheckOutMorning, TheLoadedInnIsPlayedToTheMorningAStayEndsAndSaved)
{
    fs::remove(kept("CheckOutMorning", "LAKESID4.SAV"));
    leg_save::take(user_dir(), "CheckOutStayOn", "LAKESID3.SAV");
    Player& p = player();
    std::vector<uint8_t> saved;
    EXPECT_EQ(run(the_morning(p, saved), 2000), 0);
    ASSERT_TRUE(p.ok);
    ASSERT_FALSE(saved.empty());
    save_bytes::to_file(kept("CheckOutMorning", "LAKESID4.SAV"), saved);
}

Script a_departure(Player& p, checkout::Departures& seen)
{
    PLAY(road::load_game(p, "Lakeside4"));
    int32_t end = game_clock.day;
    for (bool first = true; seen.gone_after_paying == 0; first = false) {
        if (!first)
            PLAY(to_the_morning(p, seen, end));
        seen.closely = true;
        PLAY(checkout::run_fast_until(
            p,
            [&] {
                seen.watch();
                return seen.gone_after_paying > 0 || game_clock.day > end ||
                       game_clock.minute >= 1410.0f;
            },
            500, "the departures of the day"));
        seen.closely = false;
    }
    p.note(seen.figures());
}

class CheckOutDeparture : public CheckOutLeg
{};

TEST_F(CheckOutDeparture, APartyWhoseStayEndsChecksOutAtTheCashierPaysAndLeaves)
{
    leg_save::take(user_dir(), "CheckOutMorning", "LAKESID4.SAV");
    Player& p = player();
    checkout::Departures seen;
    EXPECT_EQ(run(a_departure(p, seen), 4000), 0);
    ASSERT_TRUE(p.ok);
    ASSERT_FALSE(seen.paid.empty());
    bool one = false;
    for (const auto& d : seen.paid) {
        SCOPED_TRACE(testing::Message() << "guest " << d.unit);
        EXPECT_GT(d.amount, 0);
        // The bill is its nights at the night's price, paid into the cash.
        EXPECT_EQ(d.amount, d.bill);
        EXPECT_FLOAT_EQ(d.cash_rise, float(d.paid_in_frame));
        one = one || (d.at_cashier && d.gone);
    }
    EXPECT_TRUE(one) << "a party paid at the cashier's desk and left";
    EXPECT_EQ(seen.gone_without, 0);
}

// Another town's seed: on the first day its customers book the inn too,
// arrive and are lodged.
class CheckOutOtherSeed : public CheckOutLeg
{
protected:
    CheckOutOtherSeed() { calendar_seed = 134200000000000000ull; }
};

Script first_day_guests(Player& p, checkout::Departures& seen)
{
    PLAY(road::new_inn(p, "The Lakeside"));
    PLAY(road::furnish_hotel(p));
    PLAY(road::open_hotel(p));
    const int32_t end = game_clock.day + 1;
    PLAY(road::run_until(
        p,
        [&] {
            seen.watch();
            return game_clock.day >= end;
        },
        1, "the first day"));
    p.note(seen.figures());
}

TEST_F(CheckOutOtherSeed, GuestsBookAndArriveOnTheFirstDay)
{
    Player& p = player();
    checkout::Departures seen;
    EXPECT_EQ(run(first_day_guests(p, seen), 2000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_GT(seen.bookings, 0);
    EXPECT_GT(seen.arrivals, 0);
}

} // namespace
