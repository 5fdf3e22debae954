// The campaign choice, the scenario browser and the intro on dialog stores
// and scenario rows made in the test: where each campaign opens, the step
// buttons' bounds, the title's numbering, the first-time question asked
// once per profile and its two roads, the intro's stages, and the starts.
#include "SetupFixture.h"

#include "dialog/DialogGroup.h"
#include "grounds/Town.h"
#include "screens/i_campaignmenu.h"
#include "screens/i_duzavcampaignmenu.h"
#include "screens/i_intromenu.h"
#include "screens/i_tutorialinterface.h"

#include <filesystem>

namespace {

using namespace setup_test;

// The dialog stores made in SetUp hold just the controls these screens look up, so a test finds a
// button or text by its name. The tests open a menu, click through the frame driver and then read
// the menus' own fields. Menu numbers as used below: 6 is the campaign choice, 7 the scenario
// browser and 61 the intro.
class CampaignScreensTest : public SetupTest
{
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        screen("CampaignMenu", {{button, "CampaignLearningButton"},
                                {button, "CampaignDuzavButton"},
                                {button, "CampaignRandomButton"},
                                {button, "CampaignBackButton"}});
        screen("DuzavCampaignMenu", {{button, "DuzavCampaignStartButton"},
                                     {button, "DuzavCampaignCancelButton"},
                                     {button, "DuzavCampaign_PrevButton"},
                                     {button, "DuzavCampaign_NextButton"},
                                     {text_kind, "DuzavCampaignMenuCompanyNameInputT"},
                                     {scroll_kind, "DuzavCampaignMenuDescription"},
                                     {text_kind, "DuzavCampaignMenuTitleText"},
                                     {1, "DuzavCampaignMenu_body02"}});
        std::vector<Control> intro = {
            {group_kind, "IntroMenuTopBarGroup", {"IntroMenuTopText"}},
            {text_kind, "IntroMenuTopText"},
            {group_kind,
             "IntroMenuBottomBarGroup",
             {"IntroMenuButtonPrev", "IntroMenuButtonNext", "IntroMenuButtonQuit"}},
            {button, "IntroMenuButtonPrev"},
            {button, "IntroMenuButtonNext"},
            {button, "IntroMenuButtonQuit"},
        };
        // The ten pictures are both members of this group and controls of their own, so their
        // names are built once here and used for both. "%02d" gives Texture01 up to Texture10.
        Control pictures{group_kind, "IntroMenuBackgroundGroup"};
        for (int i = 1; i <= 10; ++i) {
            char n[48];
            std::snprintf(n, sizeof n, "IntroMenuBackgroundTexture%02d", i);
            pictures.members.push_back(n);
        }
        // push_back copies the group, so its member list has to be complete by now.
        intro.push_back(pictures);
        // The loop walks the local group and not the copy inside intro, because adding to intro
        // may move its elements while they are being read.
        for (const std::string& m : pictures.members)
            intro.push_back({1, m});
        screen("IntroMenu", intro);
        screen("TutorialInterface", {});
        popup("PopupBigDialog");
        keys("CAMPAIGN", {"FirstTime"});
        keys("HOTELCAMPAIGN", {"SkipQuenloTutorialMsg"});
        keys("INTRO", {"ConfirmQuit"});
        // Captions are numbered like the stages, so a test can tell from "caption 3" that stage 3
        // supplied the text.
        for (int i = 1; i <= 10; ++i)
            text("INTRO", keep("Stage" + std::to_string(i) + "Text"),
                 keep("caption " + std::to_string(i)));
        // The number and the scenario's name fill this format. Scenario 10 is the first of its
        // campaign and gives "1. S10".
        text("HOTELCAMPAIGN", "Title", "%1d. %2s");
        scenarios(16);
    }
    CampaignMenu& choice() { return set().campaign_menu; }
    DuzavCampaignMenu& browser() { return set().duzav_campaign_menu; }
    IntroMenu& intro() { return set().intro_menu; }
    // Brings the menus up anew and shows the choice. A test that calls this more than once
    // releases the menu manager in between.
    void open_choice()
    {
        menu_manager.init();
        menu_manager.show_menu(6);
        frames.frame();
    }
    // For buttons that must take the click. The assertion returns from this helper alone and not
    // from the calling test, so after a failed click the test runs on without the two frames.
    // Where a click may be refused, the tests call frames.click directly.
    void click(const char* name)
    {
        ASSERT_TRUE(frames.click(name)) << name;
        frames.frame(2);
    }
};

// A campaign_start other than 0 means the first-time question has been answered, so the click
// leads straight to the browser. The cases vary the finished scenarios, the open chapter and the
// stored level, and check both the scenario shown and the value left in open_chapters.
TEST_F(CampaignScreensTest, TheLearningCampaignOpensAtItsFirstUnfinishedOpenScenario)
{
    struct Case
    {
        const char* name;
        std::vector<int> finished;
        int16_t learning_open;
        int32_t level;
        int32_t opens_at;
        int16_t open_after;
    };
    // In the third case scenario 2 is the first unfinished one, yet the open chapter 5 wins. In
    // the last case nothing is finished and chapter 1 is open, but level 8 opens scenario 8 and
    // raises open_chapters from 1 to 8.
    const Case cases[] = {
        {"1..3 finished, 4 open", {1, 2, 3}, 4, 1, 4, 4},
        {"all of 1..8 finished", {1, 2, 3, 4, 5, 6, 7, 8}, 9, 1, 9, 9},
        {"the open one above the unfinished", {1}, 5, 1, 5, 5},
        {"skipped to 8, only 1 open", {}, 1, 8, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HallOfFameRecord& h = game_file_list.hall_of_fame.record;
        // The reset comes before the case's values are written, so that no finished mark of the
        // case before is left. The reference h still names the same record afterwards.
        game_file_list.hall_of_fame.reset();
        for (int s : c.finished)
            h.finished[s] = 1;
        h.open_chapters = c.learning_open;
        profile.campaign_start = c.level;
        open_choice();
        click("CampaignLearningButton");
        EXPECT_TRUE(visible(7));
        EXPECT_FALSE(visible(6));
        EXPECT_EQ(browser().campaign_mode, 0);
        EXPECT_EQ(browser().learning_index, c.opens_at);
        EXPECT_EQ(int16_t(h.open_chapters), c.open_after) << "raised in memory only";
        EXPECT_EQ(asked(choice().popup), "") << "answered before: no question";
        // Ends what open_choice began, so that the next case starts with closed menus.
        menu_manager.release();
    }
}

// With open_scenarios at 12 the browser can step through 10, 11 and 12. The previous button is
// hidden at the lower end and the next button at the upper end, which is what keeps the index in
// range.
TEST_F(CampaignScreensTest, TheStepButtonsStayWithinTheOpenScenarios)
{
    HallOfFameRecord& h = game_file_list.hall_of_fame.record;
    h.open_scenarios = 12;
    open_choice();
    click("CampaignDuzavButton");
    ASSERT_TRUE(visible(7));
    EXPECT_EQ(browser().campaign_index, 10);
    EXPECT_FALSE(shown("DuzavCampaign_PrevButton"));
    EXPECT_TRUE(shown("DuzavCampaign_NextButton"));
    EXPECT_EQ(text_of("DuzavCampaignMenuTitleText"), "1. S10");
    click("DuzavCampaign_NextButton");
    click("DuzavCampaign_NextButton");
    EXPECT_EQ(browser().campaign_index, 12);
    // The title counts from the campaign's first scenario, 10, so index 12 reads 12 - 9 = 3.
    EXPECT_EQ(text_of("DuzavCampaignMenuTitleText"), "3. S12") << "scenario 12 is the third";
    EXPECT_TRUE(shown("DuzavCampaign_PrevButton"));
    EXPECT_FALSE(shown("DuzavCampaign_NextButton")) << "at campaign_open";
    // A hidden button takes no click.
    frames.click("DuzavCampaign_NextButton");
    frames.frame(2);
    EXPECT_EQ(browser().campaign_index, 12);
    // The cheat lifts the limit up to the table's count.
    all_scenarios_open = 1;
    // The buttons' visibility is worked out as frames run, so the raised limit shows after this
    // one.
    frames.frame();
    EXPECT_TRUE(shown("DuzavCampaign_NextButton"));
    // Four clicks take the index from 12 to 16. The other six meet a hidden button and must change
    // nothing, which is why their results aren't asserted.
    for (int i = 0; i < 10; ++i) {
        frames.click("DuzavCampaign_NextButton");
        frames.frame(2);
    }
    EXPECT_EQ(browser().campaign_index, 16);
    EXPECT_FALSE(shown("DuzavCampaign_NextButton")) << "at the scenario count";
    // The switch is a global, so it is put back before the rest of the test.
    all_scenarios_open = 0;
    // Past the table a position shows nothing.
    browser().campaign_index = 40;
    frames.frame();
    EXPECT_EQ(text_of("DuzavCampaignMenuTitleText"), "");
    EXPECT_EQ(text_of("DuzavCampaignMenuDescription"), "");
    // Cancel goes back to the choice.
    click("DuzavCampaignCancelButton");
    EXPECT_FALSE(visible(7));
    EXPECT_TRUE(visible(6));
}

// Yes stores level 1 and opens the browser at scenario 1. No and Esc both store level 8 and go
// through the intro to scenario 8. The stored level is also what keeps the question from being
// asked again.
TEST_F(CampaignScreensTest, TheFirstTimeQuestionIsAskedOncePerProfile)
{
    struct Case
    {
        const char* name;
        const char* answer_button; // none: Esc
        int32_t level;
    };
    const Case cases[] = {
        {"yes", "PopupDialogYesButton", 1},
        {"no", "PopupDialogNoButton", 8},
        {"Esc", nullptr, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero stands for a profile that hasn't answered yet. Without it the second and third
        // cases would find the level stored by the one before and see no question.
        profile.campaign_start = 0;
        game_file_list.hall_of_fame.reset();
        open_choice();
        click("CampaignLearningButton");
        EXPECT_EQ(asked(choice().popup), "FirstTime");
        EXPECT_FALSE(visible(7));
        if (c.answer_button)
            click(c.answer_button);
        else {
            frames.key(scan_esc);
            frames.frame(2);
        }
        EXPECT_EQ(profile.campaign_start, c.level);
        EXPECT_FALSE(visible(6));
        if (c.level == 1) {
            EXPECT_TRUE(visible(7));
            EXPECT_EQ(browser().learning_index, 1);
            EXPECT_FALSE(visible(61));
        } else {
            // The intro plays first; its end opens scenario 8 with the notice.
            ASSERT_TRUE(visible(61));
            EXPECT_FALSE(visible(7));
            EXPECT_EQ(intro().stage, 1);
            // The intro starts at stage 1, so nine clicks reach stage 10 and the tenth, made on
            // the last stage, leaves the intro.
            for (int i = 0; i < 10; ++i)
                click("IntroMenuButtonNext");
            EXPECT_FALSE(visible(61));
            ASSERT_TRUE(visible(7));
            EXPECT_EQ(browser().learning_index, 8);
            EXPECT_EQ(asked(browser().popup), "SkipQuenloTutorialMsg");
            // The flag is already down while the notice is still on screen, so showing the browser
            // again can't raise it a second time.
            EXPECT_EQ(browser().skip_notice, 0);
            click("PopupBigDialogOkButton");
            EXPECT_EQ(asked(browser().popup), "");
            // Shown again, the browser has no notice.
            browser().hide();
            browser().show();
            frames.frame();
            EXPECT_EQ(asked(browser().popup), "");
        }
        // Only the menus are released. The profile keeps its campaign_start, which the second
        // visit depends on.
        menu_manager.release();
        // The second visit opens the browser at once.
        open_choice();
        click("CampaignLearningButton");
        EXPECT_EQ(asked(choice().popup), "");
        EXPECT_TRUE(visible(7));
        menu_manager.release();
    }
}

TEST_F(CampaignScreensTest, TheOtherButtonsLeadToTheirScreens)
{
    const struct
    {
        const char* button;
        int opened;
    } cases[] = {{"CampaignRandomButton", 8}, {"CampaignBackButton", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The click of the case before left the choice, so it has to be opened again for this
        // button.
        open_choice();
        click(c.button);
        EXPECT_FALSE(visible(6));
        EXPECT_TRUE(visible(c.opened));
        menu_manager.release();
    }
}

TEST_F(CampaignScreensTest, TheIntroStepsThroughItsStagesAndAsksBeforeLeaving)
{
    // Level 8 is what No would have stored. It makes the browser open at scenario 8 once the intro
    // is left.
    profile.campaign_start = 8;
    menu_manager.init();
    // Opened directly, without the choice and its question, so that the test covers the intro
    // alone.
    intro().open();
    frames.frame();
    ASSERT_TRUE(visible(61));
    EXPECT_EQ(intro().stage, 1);
    EXPECT_EQ(text_of("IntroMenuTopText"), "caption 1");
    EXPECT_FALSE(shown("IntroMenuButtonPrev"));
    EXPECT_TRUE(shown("IntroMenuBackgroundTexture01"));
    EXPECT_FALSE(shown("IntroMenuBackgroundTexture02"));
    click("IntroMenuButtonNext");
    click("IntroMenuButtonNext");
    EXPECT_EQ(intro().stage, 3);
    EXPECT_EQ(text_of("IntroMenuTopText"), "caption 3");
    EXPECT_TRUE(shown("IntroMenuButtonPrev"));
    EXPECT_TRUE(shown("IntroMenuBackgroundTexture03"));
    EXPECT_FALSE(shown("IntroMenuBackgroundTexture01"));
    click("IntroMenuButtonPrev");
    EXPECT_EQ(intro().stage, 2);
    // No keeps the stage; Yes leaves for the browser.
    click("IntroMenuButtonQuit");
    EXPECT_EQ(asked(intro().popup), "ConfirmQuit");
    click("PopupDialogNoButton");
    EXPECT_EQ(asked(intro().popup), "");
    EXPECT_TRUE(visible(61));
    EXPECT_EQ(intro().stage, 2);
    click("IntroMenuButtonQuit");
    click("PopupDialogYesButton");
    EXPECT_FALSE(visible(61));
    EXPECT_TRUE(visible(7));
    // Leaving sets the stage to 0, while a running intro counts from 1.
    EXPECT_EQ(intro().stage, 0);
    EXPECT_EQ(browser().learning_index, 8);
    // Quitting at stage 2 leads to the same notice as stepping through to the end.
    EXPECT_EQ(asked(browser().popup), "SkipQuenloTutorialMsg");
    // Opened again it starts at the first stage.
    browser().hide();
    intro().open();
    frames.frame();
    EXPECT_EQ(intro().stage, 1);
    EXPECT_EQ(text_of("IntroMenuTopText"), "caption 1");
}

TEST_F(CampaignScreensTest, AStartNeedsANameAndARecordAndARefusedLoadStaysOnTheFrontEnd)
{
    // Rows count from 0 and scenarios from 1, so row 11 is scenario 12, the one started further
    // down to get a failing load.
    std::strcpy(scenario_rows_[11].start_save, "SAVE\\none\\missing.sav");
    open_choice();
    click("CampaignDuzavButton");
    // No name: nothing starts.
    type("DuzavCampaignMenuCompanyNameInputT", "");
    click("DuzavCampaignStartButton");
    EXPECT_TRUE(visible(7));
    EXPECT_EQ(game_sys.screen, GameSys::screen_front_end);
    // A position without a record starts nothing either.
    browser().campaign_index = 30;
    // The name is valid here, so the refusal can come only from index 30, which lies beyond the 16
    // rows.
    type("DuzavCampaignMenuCompanyNameInputT", "Quill");
    click("DuzavCampaignStartButton");
    EXPECT_TRUE(visible(7));
    EXPECT_EQ(game_sys.screen, GameSys::screen_front_end);

    // The starts rebuild every system, whose data the pack holds.
    const auto dir = std::filesystem::current_path();
    // The working directory belongs to the whole process. It is saved above and restored at the
    // end, so that later tests find their relative paths.
    std::filesystem::current_path(TAVRIN_DEMO_PACK_DIR);
    towns({{"Alpha", "DEMOW"}});
    // A record naming a save that does not load: the front end again.
    browser().campaign_index = 12;
    // Index and name are both set again before this start and the next, so neither depends on what
    // an earlier attempt left in the browser.
    type("DuzavCampaignMenuCompanyNameInputT", "Quill");
    click("DuzavCampaignStartButton");
    EXPECT_EQ(game_sys.screen, GameSys::screen_front_end);
    EXPECT_TRUE(visible(7));
    // "NONE" as its save: set up from the record.
    browser().campaign_index = 11;
    type("DuzavCampaignMenuCompanyNameInputT", "Quill");
    click("DuzavCampaignStartButton");
    EXPECT_EQ(game_sys.screen, GameSys::screen_game);
    EXPECT_EQ(game.scenario, 11);
    EXPECT_STREQ(Game::company_name, "Quill");
    // A successful start closes the browser and doesn't fall back to menu 4 either.
    EXPECT_FALSE(visible(7));
    EXPECT_FALSE(visible(4));
    menu_manager.release();
    // The town array is a global too. The current town is unset while the array still holds it,
    // and then the array is emptied.
    town_array.set_current(0);
    town_array.clear();
    std::filesystem::current_path(dir);
}

// Comparing the hook's address shows that drawing the overlay's group would call the tutorial
// step, without having to run one. The group is looked up by the dialog id the menu holds, and the
// assertion guards the use of g.
TEST_F(CampaignScreensTest, TheOverlayRunsTheTutorialStepFromItsDrawing)
{
    menu_manager.init();
    DialogGroup* g = nullptr;
    ASSERT_TRUE(dialog_manager.find_group(set().tutorial_interface.dialog, g));
    EXPECT_EQ(g->draw_hook, &TutorialInterface::run_tutorial_frame);
}

} // namespace
