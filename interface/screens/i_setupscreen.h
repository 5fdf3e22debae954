// What the front-end setup and end-of-game screens share: controls shown
// only when their state changes, the company name between the settings and
// a text entry, pictures and scrolled texts by name, the level slider's
// eighths, and the start of a game behind the loading screen.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class SliderControl;

// The menu of number n as its class, none without the menu set.
template <class T> T* setup_menu(int n)
{
    Menu* m = nullptr;
    return menu_manager.get_menu(n, m) ? static_cast<T*>(m) : nullptr;
}

// Shows or hides the control only when it is in the other state.
void set_control_shown(uint32_t control, bool on);
// The text control's text set, when it exists.
void set_control_text_set(uint32_t control, uint32_t set);
// A scrolled text laid out again after its text changed.
void set_scroll_text(uint32_t control, const char* text);
// The control's picture by name; empty or none removes it.
void set_control_picture(uint32_t control, const char* name);
// The string of a text entry; "" without one.
const char* entry_text(uint32_t control);

// The typed keys to the entry, the dialog's input child.
void give_entry_the_keys(uint32_t dialog, uint32_t entry);

// The settings' company name into the entry.
void show_company_name(uint32_t entry);
// The entry's name as the settings' and the next game's company name;
// false, changing nothing, when it is empty.
bool take_company_name(uint32_t entry);

// The level 1..8 of the slider's fraction; the slider snapped to the
// middle of that level's eighth.
int32_t slider_level(SliderControl& slider);
int32_t level_of_fraction(float fraction);
float level_fraction(int32_t level);

// The steps of every start from the front end, around the caller's own:
// the loading screen begun and the systems freed (20 %); the systems made
// again (30 %) and the game screen; the bar filled (unless a load ended it
// already) and the loading screen ended.
void begin_game_start();
void rebuild_for_game();
void end_game_start(bool fill_bar);

// After a refused load the running game is back, but every menu was made
// again, hidden: the screen number given comes back with what showed on
// it, the top and bottom bars in a game; on the front end the backdrop game
// that came back stays the main menu's, shown when asked.
void show_after_refused_load(int32_t screen, bool main_menu);

// The capital a free game starts with at the difficulty (clamped to 1..8).
float start_capital(int32_t difficulty, bool prebuilt);

// A real cut to a whole number; past the 32-bit range the nearest end, 0
// for a value that is no number (a stored score may be anything).
int32_t whole_number(double value);
