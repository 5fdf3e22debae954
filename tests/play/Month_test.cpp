// A month at the inn played as a person plays it, in legs that hand the
// game on through the save and load screens: the first builds the inn of
// the main road with its cashier, restaurant and staff, sets a rate, opens
// it and saves; each next one loads the last save from the main menu, runs
// its days at the fastest speed while a watch sees what the inn's guests
// do, reads the hotel's room list and saves again. The watch's ledger goes
// from leg to leg; the last leg checks what the whole run saw: customers
// booked, arrived, checked in at the desk, went to bed in their rooms, ate
// in the restaurant and paid, formed opinions, checked out, paid and left,
// the company took in what they paid, and the room list shows occupancy
// and satisfaction.
#include "CheckOut.h"
#include "Month.h"
#include "PlayShell.h"
#include "Road.h"
#include "RoadRestaurant.h"

#include "en/GameClock.h"
#include "firms/Firm.h"
#include "rooms/Layout.h"

#include "support/SaveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace play;
namespace fs = std::filesystem;

// The days each leg after the first plays, as many as keep a leg within
// its time on the test build (a game day costs it 11 to 17 s), the first
// legs shorter, as they run beside the most other tests; the legs' tests
// are MonthDays1 and on, chained in the test list, whose count the build
// gives: the month's 30 days.
constexpr int leg_days[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr int legs = int(std::size(leg_days));
static_assert(legs == TAVRIN_MONTH_LEGS, "one chained test a leg");
constexpr int month_days = [] {
    int all = 0;
    for (int n : leg_days)
        all += n;
    return all;
}();

// The inn's guest rooms a guest holds now, which the room list's
// occupancy counts.
int32_t guest_rooms_taken()
{
    constexpr int32_t guest_room_kind = 1;
    const Firm* inn = road::player_inn();
    int32_t taken = 0;
    for (int32_t n = 1; inn && n <= inn->layout_count(); ++n)
        if (const Layout* l = inn->get_layout(n); l && l->kind == guest_room_kind)
            taken += l->occupied_rooms();
    return taken;
}

std::string leg_name(int n)
{
    return n == 0 ? "MonthInn" : "MonthDays" + std::to_string(n);
}

std::string kept_folder(int n)
{
    return std::string(TAVRIN_TEST_OUTPUT_DIR) + "/" + leg_name(n);
}

class MonthLeg : public PlayShell
{
protected:
    // The save a leg kept: its file in the kept folder.
    static std::string kept_save(int n)
    {
        std::error_code none;
        for (const auto& e : fs::directory_iterator(kept_folder(n), none))
            if (e.path().extension() == ".SAV")
                return e.path().string();
        return {};
    }
    // The leg's save and ledger kept for the next one.
    static void keep(int n, const std::string& file, const month::Ledger& l)
    {
        fs::remove_all(kept_folder(n));
        const std::vector<uint8_t> bytes = save_bytes::of_file(file);
        ASSERT_FALSE(bytes.empty()) << file;
        save_bytes::to_file(kept_folder(n) + "/" + fs::path(file).filename().string(), bytes);
        ASSERT_TRUE(l.write(kept_folder(n) + "/ledger.txt"));
    }
    // The last leg's save among the user's saves, its ledger read.
    month::Ledger take(int n)
    {
        const std::string file = kept_save(n);
        EXPECT_FALSE(file.empty()) << "the save of " << leg_name(n);
        save_bytes::to_file(user_dir() + "/SAVE/GAME/" + fs::path(file).filename().string(),
                            save_bytes::of_file(file));
        return month::Ledger::read(kept_folder(n) + "/ledger.txt");
    }

    // What one leg of days saw and read.
    struct Days
    {
        std::string occupancy, satisfaction;
        // The guest rooms taken as the room list was read.
        int32_t rooms_taken = 0;
        int32_t first_day = 0, last_day = 0;
        // The company's income since the watch began, at the leg's end.
        int64_t income = 0;
        std::string file;
    };

    static Script days(Player& p, int n, month::Ledger& l, Days& d)
    {
        PLAY(p.wait_for([] { return shown("MainMenuLoadGameButton"); }, 100, "the main menu"));
        PLAY(road::load_game(p, "Month" + std::to_string(n - 1)));
        d.first_day = game_clock.day;
        month::Watch w(l);
        PLAY(month::run_days(p, leg_days[n - 1], w));
        // The last leg plays on to the end of the next stay when no party
        // has checked out yet: stays last some nights.
        if (n == legs && l.count("checked out") == 0) {
            const int32_t end = checkout::next_stay_end();
            PLAY_REQUIRE(end > 0, "a lodged party whose stay ends");
            p.note("a stay ends on day " + std::to_string(end - game_clock.first_day + 1));
            PLAY(month::run_days(p, end - game_clock.day + 1, w));
        }
        // The room list shows the rooms taken at the moment it is read: the
        // last leg reads it with a guest lodged, playing on until one is.
        if (n == legs && guest_rooms_taken() == 0) {
            PLAY(road::run_until(
                p, [] { return guest_rooms_taken() > 0; }, 2, "a guest room taken"));
            PLAY(road::stop_time(p));
        }
        d.last_day = game_clock.day;
        l.days += d.last_day - d.first_day;
        d.income = int64_t(month::company_income() - l.income_at_start);
        p.note(l.figures());
        d.rooms_taken = guest_rooms_taken();
        PLAY(road::read_room_list(p, d.occupancy, d.satisfaction));
        PLAY(road::save_game(p, "Month" + std::to_string(n), d.file));
    }

    // Leg n of days: its days played and its save kept.
    void leg(int n, month::Ledger& l, Days& d)
    {
        l = take(n - 1);
        Player& p = player();
        EXPECT_EQ(run(days(p, n, l, d), (leg_days[n - 1] + (n == legs ? 4 : 0)) * 400 + 600), 0);
        ASSERT_TRUE(p.ok);
        EXPECT_GE(d.last_day - d.first_day, leg_days[n - 1]);
        ASSERT_FALSE(d.file.empty());
        keep(n, d.file, l);
    }
};

Script build(Player& p, std::vector<std::string>& jobs, std::string& file)
{
    PLAY(month::build_inn(p));
    PLAY(road::read_staff_list(p, jobs));
    PLAY(road::save_game(p, "Month0", file));
}

class MonthInn : public MonthLeg
{};

TEST_F(MonthInn, TheInnWithItsRestaurantAndStaffIsBuiltOpenedAndSaved)
{
    Player& p = player();
    std::vector<std::string> jobs;
    std::string file;
    EXPECT_EQ(run(build(p, jobs, file), 6000), 0);
    ASSERT_TRUE(p.ok);
    // The staff list names the clerks at the two desks, the restaurant's
    // servers and the range's cook.
    const auto listed = [&](const char* job) {
        return std::count(jobs.begin(), jobs.end(), std::string(job));
    };
    EXPECT_GE(listed("CLERK"), 3);
    EXPECT_GE(listed("SERVER"), 2);
    EXPECT_GE(listed("COOK"), 1);
    keep(0, file, month::Ledger());
}

// The legs in between: each plays its days and hands the game on.
#define MONTH_LEG(n)                                                                               \
    class MonthDays##n : public MonthLeg                                                           \
    {};                                                                                            \
    TEST_F(MonthDays##n, TheLoadedInnPlaysItsDaysAndIsSavedAgain)                                  \
    {                                                                                              \
        month::Ledger l;                                                                           \
        Days d;                                                                                    \
        leg(n, l, d);                                                                              \
    }

MONTH_LEG(1)
MONTH_LEG(2)
MONTH_LEG(3)
MONTH_LEG(4)
MONTH_LEG(5)
MONTH_LEG(6)
MONTH_LEG(7)
MONTH_LEG(8)
MONTH_LEG(9)
MONTH_LEG(10)
MONTH_LEG(11)
MONTH_LEG(12)
MONTH_LEG(13)
MONTH_LEG(14)
MONTH_LEG(15)
MONTH_LEG(16)
MONTH_LEG(17)
MONTH_LEG(18)
MONTH_LEG(19)

// The last leg, and what the whole run saw.
class MonthDays20 : public MonthLeg
{};

TEST_F(MonthDays20, OverTheRunGuestsCameAteJudgedPaidAndLeft)
{
    static_assert(legs == 20, "the last leg's test follows the table");
    month::Ledger l;
    Days d;
    leg(legs, l, d);
    EXPECT_GE(l.days, month_days);
    EXPECT_GE(l.count("booked"), 10u);
    for (const char* deed : {"arrived", "at the desk", "checked in", "in bed", "at a meal",
                             "paid a meal", "an opinion", "checked out", "paid the bill", "left"})
        EXPECT_GT(l.count(deed), 0u) << deed;
    // What the guests were seen to pay went to the company. The watch looks
    // once a frame, and the fastest speed runs many ticks a frame: a guest
    // who pays and leaves between two looks is not seen paying.
    EXPECT_GT(l.paid, 0);
    EXPECT_GE(d.income, l.paid);
    EXPECT_GT(d.rooms_taken, 0);
    EXPECT_GT(road::leading_number(d.occupancy), 0) << d.occupancy;
    EXPECT_GT(road::leading_number(d.satisfaction), 0) << d.satisfaction;
}

} // namespace
