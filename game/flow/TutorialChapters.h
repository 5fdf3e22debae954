// What the chapter scripts share: their targets, the view's questions they
// ask and the scripts themselves.
#pragma once

#include "en/services/MenuServices.h"
#include "flow/Tutorial.h"

class Floor;

namespace tutorial_pages {

constexpr TutorialTarget at(MenuAnchor a, int32_t index = 0)
{
    return {true, a, index};
}
constexpr TutorialTarget none{};

// Menus the chapters watch.
enum : int
{
    menu_change_floor = 15,
    menu_item = 19,
    menu_room_type_list = 23,
    menu_item_list = 25,
    menu_item_detail = 27,
    menu_unit_detail = 28,
    menu_room_detail = 29,
    menu_all_rooms = 35,
    menu_all_staff = 36,
    menu_all_customers = 37,
    menu_info = 51,
    menu_gallery = 60,
    menu_buy_land = 31,
    menu_buy_land_list = 32,
    menu_land_mode = 33,
    menu_food_detail = 38,
    menu_food_menu = 39,
    menu_firm_name = 48,
    menu_duzav_details = 54,
    menu_company_info = 55,
    menu_market_research = 57,
    menu_secret_item = 58,
};

// The floor the view is focused on; none when that is no floor.
Floor* focused_floor();
// A focused floor on level 1 or above.
bool inside_storey();
bool visible(int menu);
// The first of the menus shown has its input run: true when one was.
bool run_first_visible(std::initializer_list<int> menus);
// The smallest rectangle around the targets the menus give; false for none.
bool union_rect(std::initializer_list<TutorialTarget> targets, int32_t (&rect)[4]);
// A list row passed: the wheel step goes so that the list does not scroll.
void clear_wheel();
// The mouse inside one of the targets.
bool mouse_in_any(std::initializer_list<TutorialTarget> targets);
// The rectangle of the target into rect; false when its menu gives none.
bool rect_of(const TutorialTarget& target, int32_t (&rect)[4]);
// The target's menu gives its rectangle (the control shows).
bool shows(const TutorialTarget& target);
// A state of a menu.
int32_t menu_state(MenuState state, int32_t index = 0);
// The item list shows its part a..d (0..3).
bool item_part_shows(int32_t part);
// The filter's rule that only the clicks on the page's control pass: true
// (the input held back) unless the mouse is on it; false when the control
// is named but not there, so that a missing control never takes the
// player's keys and menus. None passes nothing.
bool pass_only(const TutorialTarget& target);
// The same for a list row or part: passed with the wheel step cleared, so
// that the list does not scroll.
bool pass_list_row(const TutorialTarget& target);
// The hotel details (54) or company info (55) page's tab, the way into it
// from the information menu's tab, or else the top bar's button; none
// when that page already shows the tab.
TutorialTarget info_page_tab(int page_menu, MenuAnchor tab_anchor, MenuState tab_state, int32_t tab,
                             int32_t info_tab);

// What most pages do: Next turns and hides the menus; the row's control
// alone passes; the arrows point at the row's control.
bool next_then_hide_all(Tutorial& t);
bool row_filter(const Tutorial& t);
bool row_arrows(const Tutorial& t, int32_t (&rect)[4]);

// The land chapters: the bar's create-building and buy-land buttons pass;
// the buy-land list's and menu's inputs run while they show.
bool land_buttons_pass();
void run_land_menus();
int32_t land_word(int32_t n);
// The land mode menu's control n (1..18).
constexpr TutorialTarget lm(int32_t n)
{
    return at(MenuAnchor::land_mode_anchor, n);
}

} // namespace tutorial_pages

extern const TutorialScript tutorial_chapter1;
extern const TutorialScript tutorial_chapter2;
extern const TutorialScript tutorial_chapter3;
extern const TutorialScript tutorial_chapter4;
extern const TutorialScript tutorial_chapter5;
extern const TutorialScript tutorial_chapter6;
extern const TutorialScript tutorial_chapter7;
extern const TutorialScript tutorial_chapter8;
extern const TutorialScript tutorial_chapter9;
