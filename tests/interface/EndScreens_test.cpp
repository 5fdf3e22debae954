// The end of a game, its score sheet, the hall of fame and the credits on
// dialog stores made in the test: the end picture of every kind of end,
// the factor and the bar, where OK and Back lead after each end, the hall
// of fame's rows, and the credit pages.
#include "SetupFixture.h"

#include "en/GameClock.h"
#include "screens/i_creditmenu.h"
#include "screens/i_endgamemenu.h"
#include "screens/i_finalscoremenu.h"
#include "screens/i_halloffamemenu.h"

namespace {

using namespace setup_test;

// The order matters: the cases of the end picture test name the expected picture by its index
// here, from 0 for retirement to 6 for a lost random game.
constexpr const char* picture_names[] = {
    "EndGameMenu_Textures_Retirement_1024",    "EndGameMenu_Textures_Campaign_Win_1024",
    "EndGameMenu_Textures_Campaign_Lost_1024", "EndGameMenu_Textures_Learning_Win_1024",
    "EndGameMenu_Textures_Learning_Lost_1024", "EndGameMenu_Textures_Random_Win_1024",
    "EndGameMenu_Textures_Random_Lost_1024",
};

class EndScreensTest : public SetupTest
{
protected:
    // Builds each screen as a list of controls and hands it to screen(). A group only names its
    // members, so each member is also added to the list as a control of its own.
    void SetUp() override
    {
        SetupTest::SetUp();
        Control pictures{group_kind, "EndGameMenu_Textures"};
        std::vector<Control> end;
        for (const char* p : picture_names) {
            pictures.members.push_back(p);
            end.push_back({1, p});
        }
        // The group goes in front of its pictures only now, because the insertion copies it and
        // its member list has to be complete by then.
        end.insert(end.begin(), pictures);
        screen("EndGameMenu", end);
        passive("EndGameMenu");
        passive("EndGameMenu_Textures");
        for (const char* p : picture_names)
            passive(p);
        std::vector<Control> score = {{button, "FinalScoreMenuOkButton"}};
        // Six lines of a left and a right text each, with the pair for the total added after the
        // loop.
        for (int i = 1; i <= 6; ++i) {
            score.push_back({text_kind, "FinalScoreTextL0" + std::to_string(i)});
            score.push_back({text_kind, "FinalScoreTextR0" + std::to_string(i)});
        }
        score.push_back({text_kind, "FinalScoreTextLTotal"});
        score.push_back({text_kind, "FinalScoreTextRTotal"});
        score.push_back(
            {group_kind,
             "FinalScoreTimeLimitGroup",
             {"FinalScoreTimeLimitGameStartedDateText", "FinalScoreTimeLimitGameTimeText",
              "FinalScoreTimeLimitRealTimeText", "FinalScoreTimeLimitGameEndDateText"}});
        for (const char* t :
             {"FinalScoreTimeLimitGameStartedDateText", "FinalScoreTimeLimitGameTimeText",
              "FinalScoreTimeLimitRealTimeText", "FinalScoreTimeLimitGameEndDateText"})
            score.push_back({text_kind, t});
        score.push_back({group_kind, "FinalScoreMenu_bar_BG", {"FinalScoreMenu_bar_BG_BlueBar"}});
        score.push_back({1, "FinalScoreMenu_bar_BG_BlueBar"});
        screen("FinalScoreMenu", score);
        std::vector<Control> hall = {{button, "HallofFameMenuBackButton"},
                                     {button, "HallofFameMenuCampaignButton"},
                                     {button, "HallofFameMenuRandomButton"}};
        // The five row groups list the same seven member names, so a text can only be told apart
        // by looking inside its row's group.
        for (int p = 1; p <= 5; ++p) {
            Control row{group_kind, "HallofFameMenuRecord" + std::to_string(p)};
            for (const char* t :
                 {"HallofFameMenuRecordPlayerNameT", "HallofFameMenuRecordScoreTValue",
                  "HallofFameMenuRecordDuzavCountT", "HallofFameMenuRecordDuzavCountTValue",
                  "HallofFameMenuRecordRoomCountT", "HallofFameMenuRecordRoomCountTValue",
                  "HallofFameMenuRecordRevenueTValue"})
                row.members.push_back(t);
            hall.push_back(row);
        }
        // The row texts share their names across the rows.
        for (const std::string& t : hall.back().members)
            hall.push_back({text_kind, t});
        screen("HallofFameMenu", hall);
        std::vector<Control> credits = {{button, "CreditMenuPrevButton"},
                                        {button, "CreditMenuNextButton"},
                                        {button, "CreditMenuBackButton"}};
        for (int i = 1; i <= 10; ++i)
            credits.push_back({text_kind, "CreditMenu_Tab" + std::to_string(i)});
        screen("CreditMenu", credits);
        // The formats have plain words around the numbers, so a test can search for one: a factor
        // of 45 shows up as "at 45%", and two hotels as "hotels 2".
        keys("FINALSCORE", {"NextScenario", "SameScenario", "ContinueGame"});
        text("FINALSCORE", "FinalScore", "%1d at %2d%%");
        text("HALLOFFAME", "DuzavCount", "hotels %1d");
        text("HALLOFFAME", "RoomCount", "rooms %1d");
        // Each test starts from a free game, outside a campaign, with no result and not yet
        // finished. These are globals, so values from an earlier test would otherwise carry over.
        game.scenario = 0;
        game.end_result = 0;
        game.campaign_chapter = 0;
        game.finished = 0;
    }
    EndGameMenu& end() { return set().end_game_menu; }
    FinalScoreMenu& score() { return set().final_score_menu; }
    HallofFameMenu& hall() { return set().hall_of_fame_menu; }
    // Needs the button to be clickable: a failed click is recorded and leaves this helper before
    // its two frames, while the test itself goes on.
    void click(const char* name)
    {
        ASSERT_TRUE(frames.click(name)) << name;
        frames.frame(2);
    }
    // The end as the game flow shows it, then a click on the picture.
    void end_game(int8_t by_conditions)
    {
        // The byte is written after the picture is shown and before the first frame, so that this
        // frame already works with the wanted kind of end. The click then comes in a later frame.
        menu_manager.show_menu(62);
        end().end_by_conditions = by_conditions;
        frames.frame();
        frames.move(900, 700);
        frames.press();
        frames.release();
        frames.frame(2);
    }
};

TEST_F(EndScreensTest, TheEndPictureSaysHowTheGameEnded)
{
    struct Case
    {
        int8_t by_conditions;
        int32_t scenario;
        int8_t result;
        int shown; // -1 none
    };
    // Without the byte the retirement picture shows, whatever the scenario and result. With it,
    // scenario 0 takes the random pair, 3 and 9 the learning pair, 10 and 25 the campaign pair;
    // result 1 picks the won picture, -1 the lost one, and 0 shows none.
    const Case cases[] = {
        {0, 12, 1, 0},  {0, 0, 0, 0}, {1, 0, 1, 5},  {1, 0, -1, 6}, {1, 10, 1, 1},
        {1, 25, -1, 2}, {1, 3, 1, 3}, {1, 9, -1, 4}, {1, 4, 0, -1},
    };
    menu_manager.init();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.by_conditions) << " " << c.scenario << " " << int(c.result));
        game.scenario = c.scenario;
        game.end_result = c.result;
        // The menus are not rebuilt between the cases, so the picture of the case before has to be
        // hidden again. That is why all seven are checked each time.
        menu_manager.show_menu(62);
        end().end_by_conditions = c.by_conditions;
        frames.frame();
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(shown(picture_names[i]), i == c.shown) << picture_names[i];
    }
}

TEST_F(EndScreensTest, AClickOnThePictureHandsTheEndToTheScoreSheet)
{
    menu_manager.init();
    game.end_result = -1;
    end_game(1);
    EXPECT_FALSE(visible(62));
    ASSERT_TRUE(visible(63));
    EXPECT_EQ(score().end_by_conditions, 1);
    // The game flow's end shows the picture with its byte set.
    score().hide();
    // Cleared first, so that the 1 expected below can only have been set by show_end_game().
    end().end_by_conditions = 0;
    menu_services().show_end_game();
    EXPECT_TRUE(visible(62));
    EXPECT_EQ(end().end_by_conditions, 1);
}

TEST_F(EndScreensTest, AClickInThePicturesFirstFrameMovesOn)
{
    menu_manager.init();
    game.end_result = 1;
    menu_manager.show_menu(62);
    end().end_by_conditions = 1;
    // Unlike in end_game(), no frame runs between showing the picture and the click, so the press
    // and release fall into its very first frame.
    frames.move(900, 700);
    frames.press();
    frames.release();
    frames.frame();
    EXPECT_FALSE(visible(62));
    EXPECT_TRUE(visible(63));
}

TEST_F(EndScreensTest, ThePictureAndTheSheetHoldTheWorldBackUntilTheSheetCloses)
{
    // Each holds one modal count while it shows, so that the world behind
    // takes no hover or click and the shortcuts are off; the closing
    // question adds its own.
    const int32_t before = game_sys.modal_menus;
    menu_manager.init();
    game.end_result = 1;
    menu_manager.show_menu(62);
    end().end_by_conditions = 1;
    // The counts are compared with the value from the start of the test, so the check does not
    // depend on that value being 0.
    EXPECT_EQ(game_sys.modal_menus, before + 1);
    menu_manager.show_menu(62);
    EXPECT_EQ(game_sys.modal_menus, before + 1) << "shown twice, held once";
    frames.frame();
    frames.move(900, 700);
    frames.press();
    frames.release();
    frames.frame(2);
    ASSERT_TRUE(visible(63));
    EXPECT_EQ(game_sys.modal_menus, before + 1) << "handed from the picture to the sheet";
    click("FinalScoreMenuOkButton");
    EXPECT_EQ(asked(score().popup), "ContinueGame");
    // One count for the sheet and one for the question on top of it. Yes has to give both back.
    EXPECT_EQ(game_sys.modal_menus, before + 2);
    click("PopupDialogYesButton");
    EXPECT_FALSE(visible(63));
    EXPECT_EQ(game.finished, 1);
    EXPECT_EQ(game_sys.modal_menus, before) << "playing on frees the world";
    // Released while shown (the menus rebuilt), nothing stays held.
    menu_manager.show_menu(63);
    // Sheet and picture are shown together here, each with its own count, so the release has to
    // give back two and not just one.
    menu_manager.show_menu(62);
    EXPECT_EQ(game_sys.modal_menus, before + 2);
    menu_manager.release();
    EXPECT_EQ(game_sys.modal_menus, before);
    // A retired game's sheet leads to the main menu with nothing held.
    game.finished = 0;
    menu_manager.init();
    end_game(0);
    ASSERT_TRUE(visible(63));
    click("FinalScoreMenuOkButton");
    EXPECT_TRUE(visible(4));
    EXPECT_EQ(game_sys.modal_menus, before);
}

TEST_F(EndScreensTest, TheFactorIsAWholePercentageAndTheFinalScoreTheTotalTimesIt)
{
    // The percentages for difficulty 1 to 8 in a free game. A game with a scenario counts as 100
    // whatever the difficulty, and a difficulty outside 1 to 8 gives 0.
    const int32_t expected[8] = {30, 45, 60, 80, 100, 120, 140, 170};
    for (int32_t d = 1; d <= 8; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(FinalScoreMenu::factor_percent(d, 0), expected[d - 1]);
        EXPECT_EQ(FinalScoreMenu::factor_percent(d, 12), 100) << "a scenario game";
    }
    EXPECT_EQ(FinalScoreMenu::factor_percent(0, 0), 0);
    EXPECT_EQ(FinalScoreMenu::factor_percent(9, 0), 0);
    // On the sheet: the total's line carries the percentage.
    menu_manager.init();
    // Difficulty 2 stands for 45 percent in the table above. Only that part of the line is
    // searched for, so the test does not depend on the total.
    game_settings.cfg.difficulty = 2;
    menu_manager.show_menu(63);
    frames.frame();
    EXPECT_NE(text_of("FinalScoreTextLTotal").find("at 45%"), std::string::npos)
        << text_of("FinalScoreTextLTotal");
}

TEST_F(EndScreensTest, TheBarShowsTheShareOfTheTimeLimitUsed)
{
    struct Case
    {
        int32_t elapsed, span, width;
    };
    // A background of 207: 200 inside.
    const Case cases[] = {{0, 100, 20},  {50, 100, 120}, {100, 100, 200}, {150, 100, 200},
                          {-5, 100, 20}, {0, 0, -1},     {3, -40, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << "/" << c.span);
        EXPECT_EQ(FinalScoreMenu::bar_width(207, c.elapsed, c.span), c.width);
    }
    // A long game with a wide bar does not overflow.
    EXPECT_EQ(FinalScoreMenu::bar_width(2000007, 1000000, 2000000), 1000020);
    // On the sheet: the bar takes the width and keeps its height.
    menu_manager.init();
    DialogObject* bg = named("FinalScoreMenu_bar_BG");
    DialogObject* bar = named("FinalScoreMenu_bar_BG_BlueBar");
    ASSERT_TRUE(bg && bar);
    // The same background as in the cases above. The bar starts at a width that differs from the
    // expected one, so that a change can be seen.
    bg->set_size(207, 30);
    bar->set_size(5, 12);
    // 50 of 100 days are used, which gives the width of 120 from the second case.
    game_clock.first_day = 1000;
    game_clock.day = 1050;
    game.deadline = 1100;
    menu_manager.show_menu(63);
    frames.frame();
    int32_t w = 0, h = 0;
    bar->get_size(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 12);
    // Without a time limit the bar stays.
    game.deadline = 0;
    // 33 is not what the days above would give, so finding it again after the frame shows that the
    // bar was left alone.
    bar->set_size(33, 12);
    frames.frame();
    bar->get_size(w, h);
    EXPECT_EQ(w, 33);
}

TEST_F(EndScreensTest, NegativePointsShowInTheSecondTextSet)
{
    // Half the time limit used: the time bonus is negative, the goals'
    // points (none reached) are not.
    menu_manager.init();
    // 49 of 99 days are used.
    game_clock.first_day = 1000;
    game_clock.day = 1049;
    game.deadline = 1099;
    menu_manager.show_menu(63);
    frames.frame();
    // Gives -1 for a missing control or text, which matches neither of the two sets.
    auto set_of = [](const char* name) {
        DialogObject* o = named(name);
        DialogText* t = nullptr;
        return o && dialog_manager.find_text(o->id, t) ? int(t->get_active_set()) : -1;
    };
    EXPECT_EQ(set_of("FinalScoreTextR06"), 1) << text_of("FinalScoreTextR06");
    EXPECT_EQ(set_of("FinalScoreTextR05"), 0) << text_of("FinalScoreTextR05");
    // The time limit gone: the bonus is 0 and back in the first set.
    game.deadline = 0;
    // The same sheet stays open, so this also checks that a line once in the second set finds its
    // way back.
    frames.frame();
    EXPECT_EQ(set_of("FinalScoreTextR06"), 0);
}

TEST_F(EndScreensTest, OkLeadsByHowTheGameEnded)
{
    struct Case
    {
        const char* name;
        int8_t by_conditions;
        int8_t placed;
        int32_t scenario;
        int8_t chapter;
        int8_t result;
        const char* question; // "" none
        int hall_table;       // -1: the hall stays closed
    };
    // A place in the hall of fame comes before any question: the hall opens with table 1 for
    // scenario 0 and table 0 for scenario 14. Otherwise a won chapter 3 offers the next scenario,
    // a won chapter 10 only to continue, and a lost chapter the same scenario again.
    const Case cases[] = {
        {"retired", 0, 1, 0, 0, 1, "", -1},
        {"won free game with a place", 1, 1, 0, 0, 1, "", 1},
        {"won scenario with a place", 1, 1, 14, 0, 1, "", 0},
        {"won without a place", 1, 0, 0, 0, 1, "ContinueGame", -1},
        {"chapter 3 won", 1, 0, 0, 3, 1, "NextScenario", -1},
        {"chapter 10 won", 1, 0, 0, 10, 1, "ContinueGame", -1},
        {"chapter 10 lost", 1, 0, 0, 10, -1, "SameScenario", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Menus are made anew for each case and released at its end, so no open question or hall
        // carries over into the next.
        menu_manager.init();
        game.scenario = c.scenario;
        game.campaign_chapter = c.chapter;
        game.end_result = c.result;
        // 7 is neither of the two tables, so a value left over from before cannot pass for the
        // expected one.
        hall().random_table = 7;
        end_game(c.by_conditions);
        ASSERT_TRUE(visible(63));
        // Written once the sheet is up, so that the case's own value decides where OK leads, and
        // not what ending the game left there.
        score().hall_placed = c.placed;
        // The retired case has a place set too, and must still go to the main menu instead of the
        // hall.
        if (c.by_conditions == 0) {
            // Retired: straight to the main menu (which the rebuild shows).
            click("FinalScoreMenuOkButton");
            EXPECT_FALSE(visible(63));
            EXPECT_TRUE(visible(4));
            EXPECT_EQ(game_sys.screen, GameSys::screen_front_end);
            // The continue below skips the release at the end of the loop, so this branch has to
            // do it itself.
            menu_manager.release();
            continue;
        }
        click("FinalScoreMenuOkButton");
        EXPECT_EQ(asked(score().popup), c.question);
        EXPECT_EQ(visible(13), c.hall_table >= 0);
        if (c.hall_table >= 0) {
            EXPECT_EQ(hall().random_table, c.hall_table);
            EXPECT_FALSE(visible(63));
        }
        menu_manager.release();
    }
}

TEST_F(EndScreensTest, TheClosingAnswerKeepsPlayingOrMovesTheCampaignOn)
{
    // Outside a campaign Yes plays on with no further end check.
    menu_manager.init();
    game.end_result = 1;
    end_game(1);
    click("FinalScoreMenuOkButton");
    click("PopupDialogYesButton");
    EXPECT_FALSE(visible(63));
    EXPECT_EQ(game.finished, 1);
    menu_manager.release();
    // In chapter 3 after a win Yes shows the next chapter's briefing.
    game.finished = 0;
    menu_manager.init();
    // The result is still the win from the first part. Yes therefore moves the chapter from 3 to 4
    // and shows menu 9, and finished stays 0 because a new chapter is about to begin.
    game.campaign_chapter = 3;
    end_game(1);
    click("FinalScoreMenuOkButton");
    click("PopupDialogYesButton");
    EXPECT_EQ(game.campaign_chapter, 4);
    EXPECT_TRUE(visible(9));
    EXPECT_EQ(game.finished, 0);
    menu_manager.release();
    // No in a campaign plays on.
    menu_manager.init();
    // The chapter is still 4 from the part above. After a loss, No must neither change it nor
    // leave the game: finished becomes 1, as with playing on outside a campaign.
    game.end_result = -1;
    end_game(1);
    click("FinalScoreMenuOkButton");
    click("PopupDialogNoButton");
    EXPECT_EQ(game.campaign_chapter, 4);
    EXPECT_EQ(game.finished, 1);
}

TEST_F(EndScreensTest, TheHallOfFameRecordsOnlyWonGames)
{
    menu_manager.init();
    game.scenario = 0;
    for (int8_t result : {int8_t(0), int8_t(-1)}) {
        game.end_result = result;
        // 5 is a marker: finding it again shows that recording a game without a win leaves the
        // place alone, besides adding no entry.
        score().hall_placed = 5;
        score().record_hall_of_fame();
        EXPECT_EQ(score().hall_placed, 5) << "unchanged";
        EXPECT_EQ(int32_t(game_file_list.hall_of_fame.record.free_count), 0);
    }
    game.end_result = 1;
    score().record_hall_of_fame();
    // The table was empty, so the won game takes first place. With scenario 0 it is counted among
    // the free games.
    EXPECT_EQ(score().hall_placed, 1);
    EXPECT_EQ(int32_t(game_file_list.hall_of_fame.record.free_count), 1);
    // The rebuild of the dialogs forgets it.
    menu_manager.release();
    EXPECT_EQ(score().hall_placed, 0);
}

TEST_F(EndScreensTest, TheHallOfFameShowsTheTableOfItsKind)
{
    HallOfFameRecord& h = game_file_list.hall_of_fame.record;
    // The name field is filled with x before the name and its end mark are copied in, so a row
    // that read past the mark would show "First" with x behind it.
    auto entry = [](HallOfFameEntry& e, const char* name, float score, float revenue) {
        std::memset(e.name, 'x', sizeof e.name);
        std::memcpy(e.name, name, std::strlen(name) + 1);
        e.score = score;
        e.value = revenue;
        e.firms = 2;
        e.rooms = 1234;
    };
    // The figures have fractions and signs on purpose: 89.9 shows as 89 and -3.5 as -3, both cut
    // towards zero, and a negative revenue is put in brackets without its minus.
    entry(h.scenario_games[0], "First", 89.9f, 1234567.8f);
    entry(h.scenario_games[1], "Second", -3.5f, -20.0f);
    h.scenario_count = 2;
    entry(h.free_games[0], "Free", 5.0f, 0.0f);
    // A name that fills its field has no end mark.
    std::memset(h.free_games[0].name, 'N', sizeof h.free_games[0].name);
    // The row has to stop at the field's length by itself: the text expected below is 64 times N
    // with no Z behind it.
    h.free_games[0].end = 'Z';
    h.free_count = 1;
    hall().random_table = 0;
    menu_manager.init();
    menu_manager.show_menu(13);
    frames.frame();
    // Looks for the text inside the row's own group, since its name alone would fit all five rows.
    auto row = [](int p, const char* t) {
        DialogObject* g = named(("HallofFameMenuRecord" + std::to_string(p)).c_str());
        DialogObject* o = g ? find_named(g, t) : nullptr;
        DialogText* text = nullptr;
        return o && dialog_manager.find_text(o->id, text) ? std::string(text->get_text()) : "?";
    };
    auto row_shown = [](int p) {
        return shown(("HallofFameMenuRecord" + std::to_string(p)).c_str());
    };
    EXPECT_EQ(row(1, "HallofFameMenuRecordPlayerNameT"), "First");
    EXPECT_EQ(row(1, "HallofFameMenuRecordScoreTValue"), "89");
    EXPECT_EQ(row(1, "HallofFameMenuRecordRevenueTValue"), "$1,234,567");
    EXPECT_EQ(row(1, "HallofFameMenuRecordDuzavCountT"), "hotels 2");
    EXPECT_EQ(row(1, "HallofFameMenuRecordRoomCountTValue"), "1,234");
    EXPECT_EQ(row(2, "HallofFameMenuRecordScoreTValue"), "-3");
    EXPECT_EQ(row(2, "HallofFameMenuRecordRevenueTValue"), "($20)");
    EXPECT_TRUE(row_shown(1));
    EXPECT_TRUE(row_shown(2));
    // Only two scenario games are recorded, so the remaining rows are hidden. After the switch to
    // the free games, with one entry, row 2 has to vanish as well.
    for (int p = 3; p <= 5; ++p)
        EXPECT_FALSE(row_shown(p)) << p;
    click("HallofFameMenuRandomButton");
    EXPECT_EQ(hall().random_table, 1);
    EXPECT_EQ(row(1, "HallofFameMenuRecordPlayerNameT"), std::string(64, 'N'));
    EXPECT_FALSE(row_shown(2));
    click("HallofFameMenuCampaignButton");
    EXPECT_EQ(hall().random_table, 0);
    // From the front end Back returns to the main menu without a question.
    click("HallofFameMenuBackButton");
    EXPECT_FALSE(visible(13));
    EXPECT_TRUE(visible(4));
    EXPECT_EQ(asked(hall().popup), "");
}

TEST_F(EndScreensTest, InAGameTheHallOfFameAsksHowToGoOn)
{
    struct Case
    {
        const char* name;
        int8_t chapter, result;
        const char* question;
        bool answer_yes; // else Esc
        int8_t finished;
        bool main_menu;
    };
    // Yes plays on with finished set. Esc depends on the game: a free game goes to the main menu
    // with finished still 0, while a campaign chapter plays on with finished 1.
    const Case cases[] = {
        {"free game, yes", 0, 1, "ContinueGame", true, 1, false},
        {"free game, Esc", 0, 1, "ContinueGame", false, 0, true},
        {"chapter 10 won", 10, 1, "ContinueGame", true, 1, false},
        {"chapter 4 lost", 4, -1, "SameScenario", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu_manager.init();
        // The screen decides whether Back asks: on the front end it leads straight to the main
        // menu, so the test has to put the program into a game first.
        game_sys.screen = GameSys::screen_game;
        game.campaign_chapter = c.chapter;
        game.end_result = c.result;
        game.finished = 0;
        menu_manager.show_menu(13);
        frames.frame();
        click("HallofFameMenuBackButton");
        EXPECT_EQ(asked(hall().popup), c.question);
        if (c.answer_yes)
            click("PopupDialogYesButton");
        else {
            frames.key(scan_esc);
            frames.frame(2);
        }
        EXPECT_FALSE(visible(13));
        EXPECT_EQ(game.finished, c.finished);
        EXPECT_EQ(game_sys.screen == GameSys::screen_front_end, c.main_menu);
        menu_manager.release();
    }
}

TEST_F(EndScreensTest, TheCreditPagesTurnWithoutWrapping)
{
    menu_manager.init();
    menu_manager.show_menu(12);
    frames.frame();
    CreditMenu& m = set().credit_menu;
    EXPECT_EQ(m.page, 0);
    EXPECT_TRUE(shown("CreditMenu_Tab1"));
    EXPECT_FALSE(shown("CreditMenu_Tab2"));
    EXPECT_FALSE(shown("CreditMenuPrevButton"));
    // Twelve clicks for nine possible turns, so the last three test that the pages stop at the end
    // and do not start over.
    for (int i = 0; i < 12; ++i) {
        // The result is left unchecked on purpose, unlike in click(): on the last page the button
        // is hidden, and a click on it may fail.
        frames.click("CreditMenuNextButton");
        frames.frame(2);
    }
    // Pages count from 0 and the tab names from 1, so page 9 is CreditMenu_Tab10.
    EXPECT_EQ(m.page, 9);
    EXPECT_TRUE(shown("CreditMenu_Tab10"));
    EXPECT_FALSE(shown("CreditMenu_Tab1"));
    EXPECT_FALSE(shown("CreditMenuNextButton"));
    EXPECT_TRUE(shown("CreditMenuPrevButton"));
    click("CreditMenuPrevButton");
    EXPECT_EQ(m.page, 8);
    // Shown again it keeps its page; Back leads to the main menu.
    click("CreditMenuBackButton");
    EXPECT_FALSE(visible(12));
    EXPECT_TRUE(visible(4));
    menu_manager.show_menu(12);
    frames.frame();
    EXPECT_EQ(m.page, 8);
    // Closing the credits keeps the page, but releasing the menus sets it back to 0.
    menu_manager.release();
    EXPECT_EQ(m.page, 0);
}

} // namespace
