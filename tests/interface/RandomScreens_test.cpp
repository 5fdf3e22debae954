// The random game, sandbox and random campaign screens on dialog stores and
// tables made in the test: the level slider's eighths, the bounds of the
// town and time buttons, the start town's walk, what a new difficulty or
// hotel class keeps, the goal lines, the chapter briefing's figures and
// buttons, and the sandbox rows' browse order.
#include "SetupFixture.h"

#include "en/GameClock.h"
#include "en/UserFolder.h"
#include "firms/Group.h"
#include "grounds/GroundTables.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "savegame/GameSaveServices.h"
#include "screens/i_randomcampaignmenu.h"
#include "screens/i_randomcampaignsettingmenu.h"
#include "screens/i_randomgamemenu.h"
#include "screens/i_sandboxmenu.h"
#include "screens/i_setupscreen.h"
#include "support/TempDir.h"
#include "win32/Clock.h"
#include "world/WorldView.h"

#include <cmath>
#include <filesystem>

namespace {

using namespace setup_test;

// The fixture describes the screens by control names and kinds, adds the texts they format and
// sets difficulty 3, so the menus' own code runs on made-up resources. A test shows a menu, steps
// frames, clicks controls by name and reads back both the texts and the game's fields. In
// show_menu and visible, 4 is the main menu, 5 the random game, 8 the campaign, 9 its chapter
// briefing and 10 the sandbox. Much of the state the menus work on is global, such as the town
// count, the goal period and the sandbox table, so a test sets the values it depends on itself.
constexpr const char* value_texts[] = {
    "RandomGameMenuInitCapText",       "RandomGameMenuCityNumText",
    "RandomGameMenuInitTownTValue",    "RandomGameMenuTimeLimitText",
    "RandomGameMenuPreBuiltDuzavText",
};

// Two digits with a leading zero: number 3 gives a name ending in 03, and 10 fits without one. The
// buffer holds 47 characters and the terminator; snprintf cuts a longer name.
std::string goal_line(const char* prefix, int i)
{
    char n[48];
    std::snprintf(n, sizeof n, "%s%02d", prefix, i);
    return n;
}

class RandomScreensTest : public SetupTest
{
protected:
    // The menus are not initialised here. Each test that needs them calls menu_manager.init()
    // itself, after it has put its own towns or sandbox rows in place.
    void SetUp() override
    {
        SetupTest::SetUp();
        std::vector<Control> game_screen;
        for (const char* b :
             {"RandomGameMenuRandomButton", "RandomGameMenuStartButton",
              "RandomGameMenuCancelButton", "RandomGameMenuCityNumIncB",
              "RandomGameMenuCityNumDecB", "RandomGameMenuInitTownPrevB",
              "RandomGameMenuInitTownNextB", "RandomGameMenuTimeLimitIncB",
              "RandomGameMenuTimeLimitDecB", "RandomGameMenuPreBuiltDuzavNoB",
              "RandomGameMenuPreBuiltDuzavPrevB", "RandomGameMenuPreBuiltDuzavNextB"})
            game_screen.push_back({button, b});
        game_screen.push_back({text_kind, "RandomGameMenuCompanyNameInputText"});
        for (const char* t : value_texts)
            game_screen.push_back({text_kind, t});
        for (int i = 1; i <= 10; ++i)
            game_screen.push_back({text_kind, goal_line("RandomGameMenuGoalText", i)});
        game_screen.push_back({slider_kind, "RandomGameMenuDifficultySlider"});
        game_screen.push_back({group_kind, "RandomGameMenuDifficultyCropGroup"});
        screen("RandomGameMenu", game_screen);

        screen("RandomCampaignMenu",
               {{button, "RandomCampaignOkButton"},
                {button, "RandomCampaignCancelButton"},
                {text_kind, "RandomCampaignMenuCompanyNameInputT"},
                {group_kind,
                 "RandomCampaignMenuDifficultyGroup",
                 {"RandomCampaignMenuDifficultySlider", "RandomCampaignMenuDifficultyCropGroup"}},
                {slider_kind, "RandomCampaignMenuDifficultySlider"},
                {group_kind, "RandomCampaignMenuDifficultyCropGroup"}});

        // The members are collected first, because the chapter list below takes a copy of this
        // control; a name added after that would be missing from the screen.
        Control content{group_kind, "RCSettingMenu_ScrollWindowVirtual"};
        std::vector<Control> lines;
        for (const char* v :
             {"RCSettingMenu_InitCapTextValue", "RCSettingMenu_CityNumTextValue",
              "RCSettingMenu_TimeLimitTextValue", "RCSettingMenu_PreBuiltDuzavTextValue"}) {
            content.members.push_back(v);
            lines.push_back({text_kind, v});
        }
        for (int i = 1; i <= 10; ++i) {
            content.members.push_back(goal_line("RCSettingMenu_GoalText", i));
            lines.push_back({text_kind, goal_line("RCSettingMenu_GoalText", i)});
        }
        std::vector<Control> chapter = {
            {group_kind,
             "RCSettingMenu_ScrollAreaGroup",
             {"RCSettingMenu_ScrollWindow", "RCSettingMenu_DownButton", "RCSettingMenu_UpButton",
              "RCSettingMenu_Slider"}},
            {group_kind, "RCSettingMenu_ScrollWindow", {"RCSettingMenu_ScrollWindowVirtual"}},
            content,
            {button, "RCSettingMenu_DownButton"},
            {button, "RCSettingMenu_UpButton"},
            {slider_kind, "RCSettingMenu_Slider"},
            {button, "RCSettingMenu_QuitButton"},
            {button, "RCSettingMenu_OkButton"},
            {button, "RCSettingMenu_CancelButton"},
            {text_kind, "RCSettingMenu_ChapterText"},
        };
        // Each value and goal line is needed twice: as a member name of the scrolled content and,
        // here, as a text control of its own.
        chapter.insert(chapter.end(), lines.begin(), lines.end());
        screen("RandomCampaignSettingMenu", chapter);

        screen("SandBoxMenu", {{button, "SandBoxStartButton"},
                               {button, "SandBoxCancelButton"},
                               {button, "SandBox_PrevButton"},
                               {button, "SandBox_NextButton"},
                               {scroll_kind, "SandBoxMenuDescription"},
                               {text_kind, "SandBoxMenuTitleText"},
                               {1, "SandBoxMenu_body02"}});

        for (const char* s : {"RANDOMGAME", "RANDOMCAMPAIGN"}) {
            // The tests expect these headings back as their own keys, so a goal list shows the
            // word MainGoal itself.
            keys(s, {"MainGoal", "SideGoal", "Any"});
            text(s, "GoalText", "%1d: %2s");
        }
        text("RANDOMGAME", "InitCap", "%1d");
        text("RANDOMGAME", "CityNum", "%1d towns");
        text("RANDOMGAME", "PreBuildDuzav", "class %1d");
        text("RANDOMGAME", "TimeLimit", "%1s");
        text("RANDOMCAMPAIGN", "Chapter", "%1d of %2d");
        // The briefing's capital comes out with a currency sign, as $4,600,000, while the random
        // game's plain form gives 4,200,000.
        text("RANDOMCAMPAIGN", "InitCapValue", "%1,2d");
        text("RANDOMCAMPAIGN", "PreBuildDuzavValue", "class %1d");
        text("HOTELCAMPAIGN", "SandBoxTitle", "%1d %2s");
        game_settings.cfg.difficulty = 3;
    }
    RandomGameMenu& random_game() { return set().random_game_menu; }
    // Two frames run after the click, so callers can read texts and visibility at once. A failed
    // ASSERT leaves just this helper, not the test that called it.
    void click(const char* name)
    {
        ASSERT_TRUE(frames.click(name)) << name;
        frames.frame(2);
    }
    void clicks(const char* name, int n)
    {
        for (int i = 0; i < n; ++i)
            click(name);
    }
    // Two main goals and one side goal, with their texts.
    static void three_goals()
    {
        game.main_goal_count = 2;
        game.side_goal_count = 1;
        std::strcpy(game.main_goals[0].text, "reach");
        std::strcpy(game.main_goals[1].text, "earn");
        std::strcpy(game.side_goals[0].text, "please");
    }
    // There are ten entries whatever the game holds, so an expected list has to spell out the
    // empty lines at its end too.
    std::vector<std::string> lines(const char* prefix)
    {
        std::vector<std::string> out;
        for (int i = 1; i <= 10; ++i)
            out.push_back(text_of(goal_line(prefix, i).c_str()));
        return out;
    }
};

TEST_F(RandomScreensTest, TheSliderTakesTheLevelOfItsEighth)
{
    // The level is one more than the whole eighths in the fraction, held to 1 to 8: 0.1249 has
    // none and gives 1, 0.5 has four and gives 5, and 1.0 would give 9 but stays at 8. Fractions
    // below 0 or above 1 end at the same bounds.
    const struct
    {
        float fraction;
        int32_t level;
    } cases[] = {{0.0f, 1},   {0.1249f, 1}, {0.125f, 2}, {0.5f, 5},
                 {0.875f, 8}, {1.0f, 8},    {-0.5f, 1},  {3.0f, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(level_of_fraction(c.fraction), c.level);
    }
    // The way back puts the slider in the middle of its eighth, 1/16 or 0.0625 past the lower
    // edge. Level 3 stands at 0.25 + 0.0625 = 0.3125, away from the edges where a small rounding
    // error would change the level.
    for (int32_t l = 1; l <= 8; ++l)
        EXPECT_FLOAT_EQ(level_fraction(l), float(l - 1) / 8.0f + 0.0625f);
}

TEST_F(RandomScreensTest, ChaptersClimbToTheLevelAndShowTheirCapital)
{
    // The rows fit a straight climb from 1 in chapter 1 to the level in chapter 10, rounded to the
    // nearest whole. At level 8 chapter 4 is 1 + 3 * 7 / 9 = 3.33, so 3, and chapter 5 is 4.11, so
    // 4. Level 1 has nowhere to climb.
    const struct
    {
        int32_t level;
        int32_t difficulties[10];
    } cases[] = {
        {8, {1, 2, 3, 3, 4, 5, 6, 6, 7, 8}},
        {5, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
        {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases)
        for (int32_t ch = 1; ch <= 10; ++ch)
            EXPECT_EQ(Game::chapter_difficulty(c.level, ch), c.difficulties[ch - 1])
                << c.level << " " << ch;
    // The briefing of chapter 3 at level 5.
    menu_manager.init();
    // By the table above, chapter 3 at level 5 has difficulty 2.
    Game::campaign_level = 5;
    game.campaign_chapter = 3;
    game.goal_period = 14;
    Game::town_count = 2;
    three_goals();
    set().random_campaign_setting_menu.show();
    frames.frame();
    EXPECT_EQ(text_of("RCSettingMenu_ChapterText"), "3 of 10");
    EXPECT_EQ(text_of("RCSettingMenu_InitCapTextValue"), "$4,600,000");
    EXPECT_EQ(text_of("RCSettingMenu_CityNumTextValue"), "2");
    // Numbering runs on from the main goals into the side goals, so the side goal is 3 and not 1.
    // Two headings and three goals fill five lines; the other five must be cleared.
    const std::vector<std::string> expected = {
        "MainGoal", "1: reach", "2: earn", "SideGoal", "3: please", "", "", "", "", ""};
    EXPECT_EQ(lines("RCSettingMenu_GoalText"), expected);
    EXPECT_EQ(text_set("RCSettingMenu_GoalText01"), 1u);
    EXPECT_EQ(text_set("RCSettingMenu_GoalText02"), 0u);
    EXPECT_EQ(text_set("RCSettingMenu_GoalText04"), 1u);
    EXPECT_EQ(text_set("RCSettingMenu_GoalText05"), 0u);
}

TEST_F(RandomScreensTest, TheBriefingOffersQuitAndCancelOnlyOnTheFrontEnd)
{
    for (auto screen_number : {GameSys::screen_front_end, GameSys::screen_game}) {
        SCOPED_TRACE(int(screen_number));
        menu_manager.init();
        game_sys.screen = screen_number;
        game.campaign_chapter = 1;
        set().random_campaign_setting_menu.show();
        frames.frame();
        const bool front = screen_number == GameSys::screen_front_end;
        EXPECT_EQ(shown("RCSettingMenu_QuitButton"), front);
        EXPECT_EQ(shown("RCSettingMenu_CancelButton"), front);
        EXPECT_TRUE(shown("RCSettingMenu_OkButton"));
        // Each round builds the menus anew, so nothing shown in the front end round can carry over
        // into the game round.
        menu_manager.release();
    }
    // Cancel goes back to a fresh campaign, quit to the main menu.
    game_sys.screen = GameSys::screen_front_end;
    menu_manager.init();
    set().random_campaign_setting_menu.show();
    frames.frame();
    click("RCSettingMenu_CancelButton");
    EXPECT_FALSE(visible(9));
    EXPECT_TRUE(visible(8));
    // The chapter is 1 and not 0, because going back shows the campaign menu, and showing it
    // starts a campaign.
    EXPECT_EQ(game.campaign_chapter, 1);
    set().random_campaign_menu.hide();
    set().random_campaign_setting_menu.show();
    frames.frame();
    click("RCSettingMenu_QuitButton");
    EXPECT_FALSE(visible(9));
    EXPECT_TRUE(visible(4));
}

TEST_F(RandomScreensTest, TheCampaignStartNeedsANameAndCancelEndsTheCampaign)
{
    menu_manager.init();
    Game::campaign_level = 4;
    menu_manager.show_menu(8);
    frames.frame();
    EXPECT_EQ(game.campaign_chapter, 1) << "every show starts a campaign";
    EXPECT_EQ(Game::campaign_level, 4);
    // The seed serves as the mark of a campaign: if it differs after the level change, a new one
    // was started and the old one was not just relabelled.
    const int32_t seed = game.campaign_seed;
    // A level change starts another.
    set().random_campaign_menu.level_slider.set_fraction(0.9f);
    frames.frame();
    // 0.9 holds seven whole eighths (7.2), which gives level 8.
    EXPECT_EQ(Game::campaign_level, 8);
    EXPECT_NE(game.campaign_seed, seed);
    // With an empty name OK must leave the campaign menu up and the briefing hidden; the same
    // click with a name goes on and stores it as the company's.
    type("RandomCampaignMenuCompanyNameInputT", "");
    click("RandomCampaignOkButton");
    EXPECT_TRUE(visible(8));
    EXPECT_FALSE(visible(9));
    type("RandomCampaignMenuCompanyNameInputT", "Lark");
    click("RandomCampaignOkButton");
    EXPECT_FALSE(visible(8));
    EXPECT_TRUE(visible(9));
    EXPECT_STREQ(Game::company_name, "Lark");
    set().random_campaign_setting_menu.hide();
    set().random_campaign_menu.show();
    frames.frame();
    click("RandomCampaignCancelButton");
    // Cancel here leaves chapter 0, no campaign at all, unlike the briefing's cancel, which comes
    // back to chapter 1.
    EXPECT_EQ(game.campaign_chapter, 0);
    EXPECT_FALSE(visible(8));
    EXPECT_TRUE(visible(6));
}

TEST_F(RandomScreensTest, TheTownAndTimeButtonsKeepTheirBounds)
{
    menu_manager.init();
    menu_manager.show_menu(5);
    frames.frame();
    // The starting values are written once the screen is up, so that nothing done while showing it
    // can replace them.
    Game::town_count = 2;
    clicks("RandomGameMenuCityNumIncB", 3);
    // Towns run from 1 to 3. Three clicks from 2 would give 5 and four clicks down from 3 would
    // give -1, so both bounds are really met.
    EXPECT_EQ(Game::town_count, 3);
    clicks("RandomGameMenuCityNumDecB", 4);
    EXPECT_EQ(Game::town_count, 1);
    EXPECT_EQ(text_of("RandomGameMenuCityNumText"), "1 towns");
    // The period is held between 6 and 36. Each start lies two from its bound and four clicks
    // follow, so the last ones must change nothing.
    game.goal_period = 34;
    clicks("RandomGameMenuTimeLimitIncB", 4);
    EXPECT_EQ(game.goal_period, 36);
    game.goal_period = 8;
    clicks("RandomGameMenuTimeLimitDecB", 4);
    EXPECT_EQ(game.goal_period, 6);
    // The prebuilt class shows one above its stored value.
    const struct
    {
        const char* button;
        int32_t before, after;
    } steps[] = {{"RandomGameMenuPreBuiltDuzavNoB", 3, 0},
                 {"RandomGameMenuPreBuiltDuzavNextB", 5, 1},
                 {"RandomGameMenuPreBuiltDuzavNextB", 0, 1},
                 {"RandomGameMenuPreBuiltDuzavPrevB", 1, 5},
                 {"RandomGameMenuPreBuiltDuzavPrevB", 0, 5}};
    // The No button stores 0, and the arrows walk 1 to 5 in a ring that leaves 0 out: next from 5
    // gives 1, previous from 1 gives 5. From 0 the arrows enter the ring at its two ends, 1 and 5.
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.button << " " << s.before);
        duzav_type_choice = s.before;
        // The town count and period are set afresh for each step, so a class change that reset
        // them, as a change of difficulty does with the towns, would show.
        Game::town_count = 3;
        game.goal_period = 20;
        click(s.button);
        EXPECT_EQ(duzav_type_choice, s.after);
        EXPECT_EQ(Game::town_count, 3) << "kept";
        EXPECT_EQ(game.goal_period, 20) << "kept";
        EXPECT_EQ(text_of("RandomGameMenuPreBuiltDuzavText"),
                  "class " + std::to_string(s.after + 1));
    }
    EXPECT_EQ(text_of("RandomGameMenuInitCapText"), "4,200,000") << "difficulty 3, a hotel";
}

TEST_F(RandomScreensTest, ANewDifficultyResetsTheTownsAndGoals)
{
    menu_manager.init();
    menu_manager.show_menu(5);
    frames.frame();
    EXPECT_EQ(game_settings.cfg.difficulty, 3) << "the slider stands at 3";
    // Moved off the default on purpose; left at 2, the reset could not be told from no change.
    Game::town_count = 3;
    random_game().level_slider.set_fraction(level_fraction(6));
    frames.frame();
    EXPECT_EQ(game_settings.cfg.difficulty, 6);
    EXPECT_EQ(Game::town_count, 2) << "difficulty 6's default";
    // Goal lines as the game's goals stand.
    three_goals();
    // The goals are put in after the new level has been taken, as a change of difficulty resets
    // them, and one more frame writes the lines.
    frames.frame();
    const std::vector<std::string> expected = {
        "MainGoal", "1: reach", "2: earn", "SideGoal", "3: please", "", "", "", "", ""};
    EXPECT_EQ(lines("RandomGameMenuGoalText"), expected);
    duzav_type_choice = 0;
    frames.frame();
    EXPECT_EQ(text_of("RandomGameMenuInitCapText"), "8,000,000");
    // Cancel returns to the main menu.
    click("RandomGameMenuCancelButton");
    EXPECT_FALSE(visible(5));
    EXPECT_TRUE(visible(4));
}

TEST_F(RandomScreensTest, TheStartTownWalksThePlayableTownsAndAny)
{
    // Of the eight towns the walk is expected to offer five: MainMenuWorld1, Vienna and Puket are
    // passed over wherever they stand in the table.
    towns({{"A", "W"},
           {"MainMenuWorld1", "W"},
           {"B", "W"},
           {"C", "W"},
           {"Vienna", "W"},
           {"D", "W"},
           {"Puket", "W"},
           {"E", "W"}});
    menu_manager.init();
    menu_manager.show_menu(5);
    frames.frame();
    game_settings.gs.town_choice = 0;
    std::vector<std::string> forward;
    // Six clicks cover the five playable towns and the Any entry after them.
    for (int i = 0; i < 6; ++i) {
        click("RandomGameMenuInitTownNextB");
        forward.push_back(text_of("RandomGameMenuInitTownTValue"));
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"A", "B", "C", "D", "E", "Any"}));
    click("RandomGameMenuInitTownPrevB");
    EXPECT_EQ(text_of("RandomGameMenuInitTownTValue"), "E") << "back from any: the last";
    click("RandomGameMenuInitTownPrevB");
    EXPECT_EQ(text_of("RandomGameMenuInitTownTValue"), "D");
}

TEST_F(RandomScreensTest, TheSandboxBrowsesByNumberAndStopsAtAGap)
{
    std::vector<SandboxRow> rows(3, SandboxRow{});
    // The table order differs from the numbering, so that position and number can't be mixed up
    // unseen: number 1 stands second, number 2 third, and 4 lies beyond the gap at 3.
    const int32_t numbers[] = {4, 1, 2};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].number = numbers[i];
        std::snprintf(rows[i].name, sizeof rows[i].name, "box%d", numbers[i]);
        std::strcpy(rows[i].save, "NONE");
    }
    // The table is a bare pointer into this vector, which must stay alive and unresized while the
    // menus read it.
    sandbox_res.records = reinterpret_cast<uint8_t*>(rows.data());
    sandbox_res.count = 3;
    menu_manager.init();
    SandBoxMenu& m = set().sand_box_menu;
    EXPECT_EQ(m.current_row, 2) << "the row numbered 1";
    menu_manager.show_menu(10);
    frames.frame();
    EXPECT_EQ(text_of("SandBoxMenuTitleText"), "1 box1");
    EXPECT_FALSE(shown("SandBox_PrevButton"));
    EXPECT_TRUE(shown("SandBox_NextButton"));
    click("SandBox_NextButton");
    EXPECT_EQ(text_of("SandBoxMenuTitleText"), "2 box2");
    EXPECT_TRUE(shown("SandBox_NextButton")) << "2 is below the count 3";
    click("SandBox_NextButton");
    // current_row is a position in the table: 3 is the entry numbered 2. The next button is
    // offered because number 2 is below the count of 3, not because a number 3 was found, so the
    // click itself has to cope with the gap.
    EXPECT_EQ(m.current_row, 3) << "no row numbered 3: nothing happens";
    click("SandBox_PrevButton");
    EXPECT_EQ(text_of("SandBoxMenuTitleText"), "1 box1");
    // A row without a save starts nothing.
    click("SandBoxStartButton");
    EXPECT_TRUE(visible(10));
    EXPECT_EQ(game_sys.screen, GameSys::screen_front_end);
    click("SandBoxCancelButton");
    EXPECT_FALSE(visible(10));
    EXPECT_TRUE(visible(4));
    menu_manager.release();
    // An empty table shows nothing and offers no step.
    sandbox_res.count = 0;
    m.current_row = 0;
    menu_manager.init();
    menu_manager.show_menu(10);
    frames.frame();
    EXPECT_EQ(m.current_row, 0);
    EXPECT_FALSE(shown("SandBox_PrevButton"));
    EXPECT_FALSE(shown("SandBox_NextButton"));
    menu_manager.release();
}

TEST_F(RandomScreensTest, ACutSandboxSaveIsRefusedAndTheBrowserStaysOverTheSameGame)
{
    TempDir dir;
    ScopedChdir in_dir(dir.path());
    std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
    install_save_services(&game_save_services);
    // The saves' time held, so that two saves of one game are equal.
    plat::set_file_time_override([]() -> uint64_t { return 125911584000000000ull; });
    game.free_systems();
    game.init_systems();
    game_clock.init(2000, 1, 1, 480.0f, 0, 360.0f, 1440.0f);
    world_view.reset();
    game_sys.game_sound = 1;
    game_sys.speed = 0.0f; // the front end's clock held through the frames
    // A group of its own gives the game some contents that a failed load could lose.
    group_list.player_group_number = group_list.add_new("Backdrop", "BCK", 10.0f);
    {
        // The row's save: this game, cut in half.
        GameFile cut;
        cut.set_path("CUTSBX.SAV");
        ASSERT_TRUE(cut.save()) << game_file_list.last_error;
        // Half the file keeps its beginning but misses its end, so the load has something to start
        // on before it must fail.
        std::filesystem::resize_file(dir / "CUTSBX.SAV",
                                     std::filesystem::file_size(dir / "CUTSBX.SAV") / 2);
    }
    std::vector<SandboxRow> rows(1, SandboxRow{});
    rows[0].number = 1;
    std::strcpy(rows[0].name, "cut");
    std::strcpy(rows[0].save, "CUTSBX.SAV");
    sandbox_res.records = reinterpret_cast<uint8_t*>(rows.data());
    sandbox_res.count = 1;
    menu_manager.init();
    menu_manager.show_menu(10);
    frames.frame();
    std::vector<uint8_t> before, after;
    GameFile image;
    // The image is taken after the menus are up and just before the click, so that the comparison
    // covers the load attempt and nothing earlier.
    ASSERT_TRUE(image.save_image(before));
    click("SandBoxStartButton");
    EXPECT_STREQ(game_file_list.last_error, "Error loading file.");
    EXPECT_EQ(game_sys.screen, GameSys::screen_front_end);
    EXPECT_TRUE(visible(10)) << "the browser stays to choose again";
    EXPECT_FALSE(visible(4)) << "the main menu stays hidden under it, as it was";
    EXPECT_EQ(set().sand_box_menu.current_row, 1);
    EXPECT_EQ(set().main_menu.backdrop_started, 1) << "the game put back is the backdrop";
    ASSERT_TRUE(image.save_image(after));
    // The form of mismatch with both ends stops at the shorter image, so both iterators must reach
    // their ends: images of different length fail even when the shorter one matches throughout.
    const auto at = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    EXPECT_TRUE(at.first == before.end() && at.second == after.end())
        << "the front end's game as it was; the saves differ from byte "
        << (at.first - before.begin()) << " of " << before.size() << " and " << after.size();
    // A count left above 0 would mean that the failed load had opened a modal menu without closing
    // it again.
    EXPECT_EQ(game_sys.modal_menus, 0);
    menu_manager.release();
    game.free_systems();
    // The user folder, the save services and the file time are global, so they are put back by
    // hand; the folder's name is cleared before the systems start again, since the temporary
    // directory goes away with this test.
    user_folder[0] = 0;
    game.init_systems();
    install_save_services(nullptr);
    plat::set_file_time_override(nullptr);
}

} // namespace
