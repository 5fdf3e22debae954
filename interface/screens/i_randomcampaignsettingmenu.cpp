/*
 * Presents a chapter that the game has already set up and starts it on OK. update reads the
 * chapter, level, towns, period and goals from Game each time it runs, so the menu holds no copy
 * that could go stale. The goal lines share one scrolled panel with the four values, and the panel
 * is fitted to the last goal line written. process either starts the game, after which the frame
 * must end, or goes back to menu 8 or 4.
 */
#include "screens/i_randomcampaignsettingmenu.h"

#include "en/GameSys.h"
#include "firms/FirmType.h"
#include "flow/Game.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "ilib/TxtRes.h"
#include "screens/i_filescreen.h"
#include "screens/i_randomgamemenu.h"
#include "screens/i_setupscreen.h"

#include <cstdio>

namespace {

constexpr int menu_main = 4;
constexpr int menu_campaign_start = 8;
constexpr int menu_top = 16;
constexpr int menu_bottom = 18;
constexpr const char* section = "RANDOMCAMPAIGN";

constexpr const char* value_names[4] = {
    "RCSettingMenu_InitCapTextValue",
    "RCSettingMenu_CityNumTextValue",
    "RCSettingMenu_TimeLimitTextValue",
    "RCSettingMenu_PreBuiltDuzavTextValue",
};

} // namespace

RandomCampaignSettingMenu::RandomCampaignSettingMenu()
{
    RandomCampaignSettingMenu::release();
}

RandomCampaignSettingMenu::~RandomCampaignSettingMenu()
{
    RandomCampaignSettingMenu::release();
}

bool RandomCampaignSettingMenu::create(uint32_t parent)
{
    release();
    if (!create_dialog("RandomCampaignSettingMenu", parent))
        return false;
    scroll_area = find_in(dialog, "RCSettingMenu_ScrollAreaGroup");
    // Each search starts inside the control found just before, so the order area, window, content
    // matters.
    scroll_window = find_in(scroll_area, "RCSettingMenu_ScrollWindow");
    scroll_content = find_in(scroll_window, "RCSettingMenu_ScrollWindowVirtual");
    quit_button = find_in(dialog, "RCSettingMenu_QuitButton");
    ok_button = find_in(dialog, "RCSettingMenu_OkButton");
    cancel_button = find_in(dialog, "RCSettingMenu_CancelButton");
    texts[0] = find_in(dialog, "RCSettingMenu_ChapterText");
    for (int i = 0; i < 4; ++i)
        texts[1 + i] = find_in(scroll_content, value_names[i]);
    for (int32_t i = 0; i < goal_lines; ++i) {
        char name[40];
        // Control names count from 01 while the array counts from 0: i = 0 puts GoalText01 in
        // texts[5], and i = 9 puts GoalText10 in texts[14].
        std::snprintf(name, sizeof name, "RCSettingMenu_GoalText%02d", i + 1);
        texts[5 + i] = find_in(scroll_content, name);
    }
    goal_panel.init(scroll_window, scroll_content, find_in(scroll_area, "RCSettingMenu_Slider"),
                    find_in(scroll_area, "RCSettingMenu_UpButton"),
                    find_in(scroll_area, "RCSettingMenu_DownButton"));
    return true;
}

void RandomCampaignSettingMenu::release()
{
    quit_button = ok_button = cancel_button = 0;
    for (uint32_t& t : texts)
        t = 0;
    scroll_area = scroll_window = scroll_content = 0;
    goal_panel.clear();
    Menu::release();
}

void RandomCampaignSettingMenu::update()
{
    if (!is_visible())
        return;
    const int32_t chapter = game.campaign_chapter;
    set_control_text(texts[0], format_text(screen_text(section, "Chapter"), chapter,
                                           Game::campaign_chapter_count()));
    // The capital follows the chapter's own difficulty, worked out from the campaign level and the
    // chapter number. The true stands where the free game's menu passes whether a prebuilt hotel
    // was chosen.
    const int32_t d = Game::chapter_difficulty(Game::campaign_level, chapter);
    set_control_text(texts[1], format_text(screen_text(section, "InitCapValue"),
                                           whole_number(start_capital(d, true))));
    set_control_text(texts[2], Misc::int_to_text(Game::town_count, 1));
    // The period is held in months and split for display: 18 months are passed as 6 months and 1
    // year.
    set_control_text(texts[3],
                     basic_texts.span_text(0, game.goal_period % 12, game.goal_period / 12, 0, 0));
    // A row of 0 leaves this line's text as it was. Otherwise the type's index, which counts from
    // 0, is shown one higher.
    if (const int32_t row = game.pick_distinct_randoms(chapter); row != 0)
        set_control_text(texts[4], format_text(screen_text(section, "PreBuildDuzavValue"),
                                               duzav_type_to_index(FirmType::id_of(row)) + 1));
    // The result is the last line that received a heading or a goal, so the empty lines after it
    // do not count for the fit. With 0 the panel keeps its earlier fit.
    if (const uint32_t last = fill_goal_lines(texts + 5, goal_lines, section, true))
        goal_panel.fit(last);
    goal_panel.step();
    // The ways back to other menus belong to the front end; on any other screen both buttons are
    // hidden.
    const bool front_end = game_sys.screen == GameSys::screen_front_end;
    set_control_shown(quit_button, front_end);
    set_control_shown(cancel_button, front_end);
}

void RandomCampaignSettingMenu::process()
{
    if (!is_visible())
        return;
    goal_panel.process();
    if (clicked(ok_button)) {
        // The rebuild and the new game must lie between begin_game_start and end_game_start, and
        // menus 16 and 18 are shown after the rebuild, since menus shown earlier would be replaced
        // by it.
        begin_game_start();
        rebuild_for_game();
        game.new_game();
        end_game_start(true);
        menu_manager.show_menu(menu_top);
        menu_manager.show_menu(menu_bottom);
        hide();
        // Every menu was made again: nothing else of this frame.
        return;
    }
    if (clicked(cancel_button)) {
        hide();
        if (Menu* m = setup_menu<Menu>(menu_campaign_start))
            m->show();
    }
    if (clicked(quit_button)) {
        hide();
        if (Menu* m = setup_menu<Menu>(menu_main))
            m->show();
    }
}
