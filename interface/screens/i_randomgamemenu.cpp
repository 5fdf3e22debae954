/*
 * Lets the player shape a free game and writes each choice straight into the settings, the game's
 * goals or duzav_type_choice. update turns that state into text, so the button code changes values
 * and draws nothing. Changes of difficulty or of prebuilt class generate the goals anew, and those
 * made for a class keep the chosen towns and time. buttons reports true after a successful start
 * alone, which tells process to leave the rebuilt menus untouched. fill_goal_lines also serves the
 * campaign briefing.
 */
#include "screens/i_randomgamemenu.h"

#include "dialog/DialogManager.h"
#include "en/GameSettings.h"
#include "flow/EndCon.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "ilib/TxtRes.h"
#include "screens/i_filescreen.h"
#include "screens/i_setupscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int menu_main = 4;
constexpr int menu_top = 16;
constexpr int menu_bottom = 18;
constexpr int32_t hotel_classes = 5;

constexpr const char* value_names[5] = {
    "RandomGameMenuInitCapText",       "RandomGameMenuCityNumText",
    "RandomGameMenuInitTownTValue",    "RandomGameMenuTimeLimitText",
    "RandomGameMenuPreBuiltDuzavText",
};

// The settings' record is packed: its field is read and written, never bound.
int32_t start_town()
{
    return game_settings.gs.town_choice;
}

void set_start_town(int32_t town)
{
    game_settings.gs.town_choice = town;
}

int32_t difficulty()
{
    return game_settings.cfg.difficulty;
}

} // namespace

uint32_t fill_goal_lines(const uint32_t* lines, int32_t count, const char* section, bool text_sets)
{
    int32_t line = 0;
    uint32_t last = 0;
    int32_t number = 1;
    auto put = [&](const char* text, uint32_t set) {
        // Text that no longer fits is dropped, and last stays at the last line really written.
        if (line >= count)
            return;
        last = lines[line++];
        Menu::set_control_text(last, text);
        if (text_sets)
            set_control_text_set(last, set);
    };
    auto goals = [&](const GameGoal* list, int32_t n) {
        const char* format = screen_text(section, "GoalText");
        for (int32_t i = 0; i < std::min(n, Game::max_goals); ++i) {
            // The extra zeroed byte ends the text even when the goal's field is filled to its full
            // width.
            char text[GameGoal::text_size + 1] = {};
            std::memcpy(text, list[i].text, GameGoal::text_size);
            put(format_text(format, number++, text), 0);
        }
    };
    put(screen_text(section, "MainGoal"), 1);
    goals(game.main_goals, game.main_goal_count);
    put(screen_text(section, "SideGoal"), 1);
    goals(game.side_goals, game.side_goal_count);
    for (int32_t i = line; i < count; ++i)
        Menu::set_control_text(lines[i], "");
    return last;
}

RandomGameMenu::RandomGameMenu()
{
    RandomGameMenu::release();
}

RandomGameMenu::~RandomGameMenu()
{
    RandomGameMenu::release();
}

bool RandomGameMenu::create(uint32_t parent)
{
    release();
    if (!create_dialog("RandomGameMenu", parent))
        return false;
    auto find = [this](const char* name) { return find_in(dialog, name); };
    random_button = find("RandomGameMenuRandomButton");
    start_button = find("RandomGameMenuStartButton");
    cancel_button = find("RandomGameMenuCancelButton");
    towns_up = find("RandomGameMenuCityNumIncB");
    towns_down = find("RandomGameMenuCityNumDecB");
    town_prev = find("RandomGameMenuInitTownPrevB");
    town_next = find("RandomGameMenuInitTownNextB");
    months_up = find("RandomGameMenuTimeLimitIncB");
    months_down = find("RandomGameMenuTimeLimitDecB");
    no_prebuilt = find("RandomGameMenuPreBuiltDuzavNoB");
    prebuilt_prev = find("RandomGameMenuPreBuiltDuzavPrevB");
    prebuilt_next = find("RandomGameMenuPreBuiltDuzavNextB");
    texts[0] = find("RandomGameMenuCompanyNameInputText");
    for (int i = 0; i < 5; ++i)
        texts[1 + i] = find(value_names[i]);
    for (int32_t i = 0; i < goal_lines; ++i) {
        char name[40];
        // Names run from 01 to 10 and their handles go to texts[6] to texts[15], behind the name
        // and the five values.
        std::snprintf(name, sizeof name, "RandomGameMenuGoalText%02d", i + 1);
        texts[6 + i] = find(name);
    }
    level_slider.init(find("RandomGameMenuDifficultyCropGroup"),
                      find("RandomGameMenuDifficultySlider"), SliderControl::kind_horizontal, 20);
    return true;
}

void RandomGameMenu::release()
{
    random_button = start_button = cancel_button = 0;
    towns_up = towns_down = town_prev = town_next = months_up = months_down = 0;
    no_prebuilt = prebuilt_prev = prebuilt_next = 0;
    for (uint32_t& t : texts)
        t = 0;
    Menu::release();
}

void RandomGameMenu::show()
{
    Menu::show();
    if (DialogObject* d = object_of(dialog))
        dialog_manager.focus_dialog(d);
    show_company_name(name_input());
    // The slider is set from the stored difficulty first, so that process does not see a
    // difference that the player never made.
    level_slider.set_fraction(level_fraction(difficulty()));
    game.set_goals(-1);
}

void RandomGameMenu::update()
{
    if (!is_visible())
        return;
    give_entry_the_keys(dialog, name_input());
    level_slider.process();
    const char* s = "RANDOMGAME";
    // The capital depends on the difficulty and on whether there is a prebuilt hotel, not on its
    // class.
    set_control_text(
        texts[1], format_text(screen_text(s, "InitCap"),
                              whole_number(start_capital(difficulty(), duzav_type_choice != 0))));
    set_control_text(texts[2], format_text(screen_text(s, "CityNum"), Game::town_count));
    // Town 0 means any town and has no row to read. For a town whose row is not found, name stays
    // empty.
    if (start_town() != 0) {
        const TownRecord* t = town_res.row(start_town());
        char name[sizeof t->head.name + 1] = {};
        if (t)
            std::memcpy(name, t->head.name, sizeof t->head.name);
        set_control_text(texts[3], name);
    } else {
        set_control_text(texts[3], screen_text(s, "Any"));
    }
    set_control_text(texts[4], format_text(screen_text(s, "TimeLimit"),
                                           basic_texts.span_text(0, game.goal_period % 12,
                                                                 game.goal_period / 12, 0, 0)));
    set_control_text(texts[5], format_text(screen_text(s, "PreBuildDuzav"), duzav_type_choice + 1));
    fill_goal_lines(texts + 6, goal_lines, s, false);
}

void RandomGameMenu::reset_goals_keeping_choices()
{
    // Towns and months are saved around set_goals, so whatever it writes there does not replace
    // the player's choice: 2 towns and 24 months are still 2 and 24 afterwards. The slider and the
    // random button call set_goals directly and accept its values.
    const int32_t months = game.goal_period;
    const int32_t towns = Game::town_count;
    game.set_goals(difficulty());
    game.goal_period = months;
    Game::town_count = towns;
}

bool RandomGameMenu::start()
{
    // The name comes first: if it is not taken, nothing has been rebuilt and the menu stays as it
    // is.
    if (!take_company_name(name_input()))
        return false;
    begin_game_start();
    rebuild_for_game();
    game.new_game();
    end_game_start(true);
    menu_manager.hide_menu(menu_main);
    menu_manager.show_menu(menu_top);
    menu_manager.show_menu(menu_bottom);
    hide();
    return true;
}

bool RandomGameMenu::buttons()
{
    if (clicked(start_button))
        return start();
    if (clicked(cancel_button)) {
        hide();
        menu_manager.show_menu(menu_main);
    } else if (clicked(random_button)) {
        // Adding 1 keeps the draw off 0, which stands for no prebuilt hotel.
        duzav_type_choice = misc.random(hotel_classes) + 1;
        game.set_goals(-1);
    } else if (clicked(towns_up)) {
        // The count stops at its limits instead of wrapping: 3 stays 3 here, and 1 stays 1 on the
        // way down.
        Game::town_count = std::min(Game::town_count + 1, max_towns);
    } else if (clicked(towns_down)) {
        Game::town_count = std::max(Game::town_count - 1, 1);
    } else if (clicked(town_next)) {
        const int32_t t = town_res.next_playable(start_town());
        // A next town with a lower number means the search wrapped, and "any" is put in between.
        // With playable towns 2, 5 and 9, the step after 9 finds 2 and gives 0; the step after
        // that gives 2.
        set_start_town(t < start_town() ? 0 : t);
    } else if (clicked(town_prev)) {
        const int32_t t = town_res.prev_playable(start_town());
        // The mirror case: from 2 the search wraps to 9 and gives 0. The test for 0 is needed
        // because every town number is above 0, so without it the arrow could never leave "any".
        set_start_town(start_town() != 0 && t > start_town() ? 0 : t);
    } else if (clicked(months_up)) {
        game.goal_period = std::min(game.goal_period + 1, max_months);
    } else if (clicked(months_down)) {
        game.goal_period = std::max(game.goal_period - 1, min_months);
    } else if (clicked(no_prebuilt)) {
        duzav_type_choice = 0;
        reset_goals_keeping_choices();
    } else if (clicked(prebuilt_next)) {
        // The arrows go round 1 to 5 and skip 0: forward from 5 gives 1, and back from 1 or from 0
        // gives 5. Choosing no hotel is left to its own button.
        duzav_type_choice = duzav_type_choice + 1 > hotel_classes ? 1 : duzav_type_choice + 1;
        reset_goals_keeping_choices();
    } else if (clicked(prebuilt_prev)) {
        duzav_type_choice = duzav_type_choice - 1 <= 0 ? hotel_classes : duzav_type_choice - 1;
        reset_goals_keeping_choices();
    }
    return false;
}

void RandomGameMenu::process()
{
    if (!is_visible())
        return;
    // A started game made every menu again: nothing else of this frame.
    if (buttons())
        return;
    // Reached also when a start was refused. Goals are made again just when the slider's whole
    // level differs from the stored difficulty.
    const int32_t level = slider_level(level_slider);
    if (level != difficulty())
        game.set_goals(level);
}
