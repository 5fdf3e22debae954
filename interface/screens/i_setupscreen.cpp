/*
 * Gives menus shared functions for changing controls by number, moving the company name between an
 * entry and the settings, turning slider positions into levels, and taking the game through a
 * start or a refused load. The control functions look their control up on each call and do nothing
 * when it is not found. A game start calls begin_game_start, rebuild_for_game and end_game_start
 * in that order, because the systems must be freed before they are made again.
 */
#include "screens/i_setupscreen.h"

#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "dialog/DialogTextScroll.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "menu/i_mainmenu.h"
#include "menu/i_slider.h"
#include "screens/i_loadingscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void set_control_shown(uint32_t control, bool on)
{
    DialogObject* o = Menu::object_of(control);
    if (!o)
        return;
    // Acts only on a change, so repeated calls with the same value do not show or hide the control
    // again.
    const bool shown = o->has_flags(DialogObject::flag_shown);
    if (on && !shown)
        o->show();
    else if (!on && shown)
        o->hide();
}

void set_control_text_set(uint32_t control, uint32_t set)
{
    DialogText* t = nullptr;
    if (dialog_manager.find_text(control, t))
        t->set_active_set(set);
}

void set_scroll_text(uint32_t control, const char* text)
{
    DialogTextScroll* t = nullptr;
    if (!dialog_manager.find_text_scroll(control, t))
        return;
    t->set_text(text ? text : "");
    t->relayout();
}

void set_control_picture(uint32_t control, const char* name)
{
    if (DialogObject* o = Menu::object_of(control))
        o->set_picture_by_name(name ? name : "");
}

const char* entry_text(uint32_t control)
{
    DialogText* t = nullptr;
    const char* s = dialog_manager.find_text(control, t) ? t->get_text() : nullptr;
    return s ? s : "";
}

void give_entry_the_keys(uint32_t dialog, uint32_t entry)
{
    DialogGroup* g = nullptr;
    if (DialogObject* e = Menu::object_of(entry); e && dialog_manager.find_group(dialog, g))
        g->set_input_child(e);
}

void show_company_name(uint32_t entry)
{
    // The field may fill its width without a terminator.
    const GameSettingsRecord& g = game_settings.gs;
    char name[sizeof g.group_name + 1] = {};
    std::memcpy(name, g.group_name, sizeof g.group_name);
    Menu::set_control_text(entry, name);
}

bool take_company_name(uint32_t entry)
{
    char name[sizeof Game::company_name] = {};
    std::snprintf(name, sizeof name, "%s", entry_text(entry));
    // An empty entry is refused before anything is written, so the settings and Game::company_name
    // keep their old name. A long one was already cut to fit.
    if (!name[0])
        return false;
    char short_name[sizeof game_settings.gs.short_name + 1] = {};
    // set_name takes both names together, so the present short name is copied out with a
    // terminator and handed back unchanged.
    std::memcpy(short_name, game_settings.gs.short_name, sizeof game_settings.gs.short_name);
    game_settings.set_name(name, short_name);
    std::memcpy(Game::company_name, name, sizeof name);
    return true;
}

float level_fraction(int32_t level)
{
    // Each level owns an eighth of the slider and sits in its middle: level 1 gives 0.0625 and
    // level 8 gives 0.9375.
    return static_cast<float>(level - 1) / 8.0f + 0.0625f;
}

int32_t level_of_fraction(float fraction)
{
    // A fraction of 0.5 gives level 5. The far end, 1.0, works out as 9 and is held to 8.
    return std::clamp(static_cast<int32_t>(fraction / 0.125f + 1.0f), 1, 8);
}

int32_t slider_level(SliderControl& slider)
{
    const int32_t level = level_of_fraction(slider.get_fraction());
    // Snaps the slider to the middle of its level: 0.40 reads as level 4 and moves to 0.4375.
    slider.set_fraction(level_fraction(level));
    return level;
}

void begin_game_start()
{
    loading_screen.begin(LoadingScreen::kind_game_start);
    game.free_systems();
    loading_screen.set_percent(20, 0);
}

void rebuild_for_game()
{
    game.init_systems();
    loading_screen.set_percent(30, 0);
    // The game screen is set only after the systems behind it have been made.
    game_sys.set_screen(GameSys::screen_game);
}

void end_game_start(bool fill_bar)
{
    if (fill_bar)
        loading_screen.set_percent(100, 1);
    loading_screen.end();
}

void show_after_refused_load(int32_t screen, bool main_menu)
{
    constexpr int menu_main = 4;
    constexpr int menu_top = 16;
    constexpr int menu_bottom = 18;
    game_sys.set_screen(screen);
    if (screen == GameSys::screen_game || screen == GameSys::screen_own) {
        menu_manager.show_menu(menu_top);
        menu_manager.show_menu(menu_bottom);
        return;
    }
    // The backdrop is the game the load put back: no new one is drawn.
    if (MainMenu* m = setup_menu<MainMenu>(menu_main)) {
        m->backdrop_started = 1;
        if (main_menu)
            m->show();
    }
}

float start_capital(int32_t difficulty, bool prebuilt)
{
    // The table has eight amounts for difficulties 1 to 8, then eight for prebuilt starts:
    // difficulty 3 reads place 2, or place 10 when prebuilt. Other difficulties are held to 1 or
    // 8.
    return Group::start_money[std::clamp(difficulty, 1, 8) - 1 + (prebuilt ? 8 : 0)];
}

int32_t whole_number(double value)
{
    // Only a NaN differs from itself; the clamp would let it through, and converting it to an
    // integer is undefined.
    if (!(value == value))
        return 0;
    // Clamped before the cast, which is undefined out of range: 3e9 gives 2147483647. Fractions
    // are cut toward zero, so -2.7 gives -2.
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}
