// The screenshot tour's news box, whose first message comes with the first
// week's noon scan: an inn with a restaurant but no cash desk is built,
// opened and played a day, saved; loaded and played to the second evening,
// saved, and so on a day a leg to the seventh morning; loaded and played to
// the seventh noon, where the advice about the restaurant slides in over
// the lobby. Each leg hands the game on through the save and load screens
// (TourLeg.h).
#include "LegSave.h"
#include "PlayShell.h"
#include "Road.h"
#include "TourLeg.h"
#include "TourSteps.h"

#include "dialog/DialogManager.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "flow/MessageInbox.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "screens/i_messagenewsbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace play;
using tour::shoot;
namespace fs = std::filesystem;

Script inn_with_restaurant(Player& p)
{
    PLAY(road::new_inn(p, "News Inn"));
    PLAY(road::draw_room(p, "Restaurant", {12, 5, 20, 13}));
    PLAY(road::open_hotel(p));
    PLAY(road::run_days(p, 1));
}

class TourNewsInn : public PlayShell
{};

TEST_F(TourNewsInn, TheInnWithARestaurantIsOpenedPlayedADayAndSaved)
{
    fs::remove(leg_save::kept("TourNewsInn", "NEWSINN1.SAV"));
    Player& p = player();
    auto leg = [](Player& p) -> Script {
        PLAY(inn_with_restaurant(p));
        PLAY(leg_save::save_and_keep(p, "NewsInn1", "TourNewsInn", "NEWSINN1.SAV"));
    };
    EXPECT_EQ(run(leg(p), 1500), 0);
    EXPECT_TRUE(p.ok);
}

// The inn of the save NewsInn<from>, which the leg before kept, loaded and
// played to the minute of the day, then saved as NewsInn<to> and kept.
Script to_minute_of(Player& p, int from, int day, float minute, int to, std::string leg)
{
    PLAY(road::load_game(p, "NewsInn" + std::to_string(from)));
    PLAY(road::run_until(
        p,
        [day, minute] {
            const int32_t today = game_clock.day - game_clock.first_day + 1;
            return today > day || (today == day && game_clock.minute >= minute);
        },
        2, "minute " + std::to_string(int(minute)) + " of day " + std::to_string(day)));
    PLAY(leg_save::save_and_keep(p, "NewsInn" + std::to_string(to), leg,
                                 "NEWSINN" + std::to_string(to) + ".SAV"));
}

constexpr float evening = 1080.0f;

// A day at most a leg, so that each stays inside the time limit.
class TourNewsDays : public PlayShell
{
protected:
    void play_on(const char* before, int from, int day, float minute, int to)
    {
        const std::string leg =
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        fs::remove(leg_save::kept(leg, "NEWSINN" + std::to_string(to) + ".SAV"));
        leg_save::take(user_dir(), before, "NEWSINN" + std::to_string(from) + ".SAV");
        Player& p = player();
        EXPECT_EQ(run(to_minute_of(p, from, day, minute, to, leg), 1200), 0);
        EXPECT_TRUE(p.ok);
    }
};
class TourNewsDaysThird : public TourNewsDays
{};
class TourNewsDaysFourth : public TourNewsDays
{};
class TourNewsDaysFifth : public TourNewsDays
{};
class TourNewsDaysSixth : public TourNewsDays
{};
class TourNewsDaysSeventh : public TourNewsDays
{};

TEST_F(TourNewsDays, TheLoadedInnPlaysToTheSecondEveningAndIsSavedAgain)
{
    play_on("TourNewsInn", 1, 2, evening, 2);
}

TEST_F(TourNewsDaysThird, TheLoadedInnPlaysToTheThirdEveningAndIsSavedAgain)
{
    play_on("TourNewsDays", 2, 3, evening, 3);
}

TEST_F(TourNewsDaysFourth, TheLoadedInnPlaysToTheFourthEveningAndIsSavedAgain)
{
    play_on("TourNewsDaysThird", 3, 4, evening, 4);
}

TEST_F(TourNewsDaysFifth, TheLoadedInnPlaysToTheFifthEveningAndIsSavedAgain)
{
    play_on("TourNewsDaysFourth", 4, 5, evening, 5);
}

TEST_F(TourNewsDaysSixth, TheLoadedInnPlaysToTheSixthEveningAndIsSavedAgain)
{
    play_on("TourNewsDaysFifth", 5, 6, evening, 6);
}

// Stopped at nine on the seventh morning: the last legs play the three
// hours to the noon that brings the message.
TEST_F(TourNewsDaysSeventh, TheLoadedInnPlaysToTheSeventhMorningAndIsSavedAgain)
{
    play_on("TourNewsDaysSixth", 6, 7, 540.0f, 7);
}

MessageNewsBox& news_boxes()
{
    return menu_manager.menu_set->message_news_box;
}

// The news box (its slot) that rests at the right edge with an action
// button and at least half its stay left; -1 for none.
int fresh_box()
{
    int32_t w = 0, h = 0;
    screen_size(w, h);
    const MessageNewsBox& boxes = news_boxes();
    for (int i = 0; i < MessageNewsBox::slot_count; ++i) {
        const MessageNewsBox::Slot& s = boxes.slots[i];
        DialogObject* box = nullptr;
        DialogObject* action = nullptr;
        if (dialog_manager.find(s.dialog, box) && box->is_shown() && box->rect.x2 == w &&
            game_sys.total_real_time - s.shown_at <= MessageNewsBox::stay_ms / 2 &&
            dialog_manager.find(s.action_button, action) && action->is_shown())
            return i;
    }
    return -1;
}

// Played on to the seventh noon: the advice that the restaurant lacks a
// cash desk slides in; its action button opens the restaurant's window.
Script news_box(Player& p)
{
    PLAY(road::load_game(p, "NewsInn7"));
    // The news box shows over a floor of the firm in view.
    if (!viewed_floor())
        PLAY(road::enter_inn(p));
    PLAY(road::run_until(
        p,
        [] {
            const Firm* inn = road::player_inn();
            return inn && inn->inbox && inn->inbox->count() > 0;
        },
        4, "a message in the inn's inbox"));
    // A box stays a quarter minute of the clock: at the reading pace it
    // stays the thirty frames a person has to read and click it, on the gl
    // device as headless.
    FrameClockShell::reading_pace();
    // A box slides in from the right edge and goes a quarter minute after
    // it came. The same noon may bring advice without an action first; the
    // restaurant's follows a game minute later. Its box is pictured, and a
    // hand clicks its action, once it rests with half its stay left.
    PLAY(p.wait_for([] { return fresh_box() >= 0; }, 300, "a message with an action at rest"));
    const int box = fresh_box();
    // Both boxes hold the same control names: the box's text is read from
    // the message it was given.
    PLAY_REQUIRE(road::player_inn()->inbox->get(1)->text() != nullptr, "the message's words");
    PLAY(shoot(p, "MessageNewsBox" + std::to_string(box + 1), "news-box"));
    const MessageNewsBox::Slot& s = news_boxes().slots[box];
    DialogObject* action = nullptr;
    PLAY_REQUIRE(dialog_manager.find(s.action_button, action), "the box's action button");
    PLAY(p.click_object(action));
    PLAY(shoot(p, "RoomDetail", "news-box-restaurant"));
    const Room* shown_room = room_list.get(menu_manager.menu_set->room_detail.room);
    const Layout* shown_layout = shown_room ? layout_list.get(shown_room->layout) : nullptr;
    PLAY_REQUIRE(shown_layout && shown_layout->kind == 2, "the room window shows the restaurant");
    PLAY(p.click("RoomDetailCloseButton"));
}

class TourNewsBox : public Tour
{};
class TourNewsBoxPictured : public Tour
{};

TEST_F(TourNewsBox, ByControls)
{
    leg_save::take(user_dir(), "TourNewsDaysSeventh", "NEWSINN7.SAV");
    by_controls(news_box, 1500);
}

TEST_F(TourNewsBoxPictured, Pictures)
{
    leg_save::take(user_dir(), "TourNewsDaysSeventh", "NEWSINN7.SAV");
    pictured(news_box, 1500);
}

} // namespace
