// Chapter 8: buying land, putting a building on it and entering it.
#include "en/GameSys.h"
#include "firms/Group.h"
#include "flow/TutorialChapters.h"
#include "grounds/Land.h"

using namespace tutorial_pages;

namespace {

using A = MenuAnchor;

constexpr TutorialRow rows[] = {
    {0, at(A::bottom_buy_land), at(A::bottom_buy_land)}, // 1
    {0, none, none},                                     // 2
    {'N', none, none},                                   // 3
    {0, at(A::bottom_create_building), none},            // 4
    {0, none, none},                                     // 5
    {0, none, none},                                     // 6
    {0, at(A::top_enter_firm), at(A::top_enter_firm)},   // 7
    {'N', none, none},                                   // 8
    {'N', none, none},                                   // 9
    {'N', none, none},                                   // 10
    {'N', none, none},                                   // 11
    {'C', none, none},                                   // 12
};

// Some land holds a bought plot of the player's group; the last land first.
bool player_owns_a_plot()
{
    // Lands and plots are numbered from 1, and a null from either lookup is stepped over.
    const int32_t group = group_list.player_group_number;
    for (int32_t n = land_list.count(); n >= 1; --n)
        if (const Land* land = land_list.get(n))
            for (int32_t p = 1; p <= land->plot_count; ++p)
                if (const LandPlot* plot = land->get_plot(p);
                    plot && plot->bought && plot->group == group)
                    return true;
    return false;
}

// The create-building button, or the buy-land button when the bar gives
// no create-building button.
TutorialTarget building_button()
{
    return shows(at(A::bottom_create_building)) ? at(A::bottom_create_building)
                                                : at(A::bottom_buy_land);
}

// The land mode menu's control pages 5 and 6 point at.
TutorialTarget land_target(int32_t page)
{
    if (!visible(menu_land_mode))
        return at(A::bottom_create_building);
    // On page 6 word 7 is asked first: with words 1 and 7 both set, page 6 aims at LM3 while page
    // 5 would aim at LM2.
    if (page == 6 && land_word(7))
        return lm(3);
    return land_word(1) ? lm(2) : lm(1);
}

void start(Tutorial&)
{
    game_sys.set_speed(0.0f);
}

// Tutorial::frame calls this before it draws the window, so the byte is set again each frame for
// as long as pages 1 and 2 last.
char step(Tutorial& t, char window)
{
    if (t.step == 1 || t.step == 2)
        t.bytes.hide_land_hint = 1;
    return window;
}

bool goal(Tutorial& t)
{
    MenuServices& m = menu_services();
    switch (t.step) {
    case 1:
        return visible(menu_buy_land_list);
    case 2:
        // Accepts any bought plot of the group, so a player who already owned one passes this page
        // at once.
        if (!player_owns_a_plot())
            return false;
        m.hide(menu_buy_land_list);
        return true;
    case 3:
        if (!t.next_clicked())
            return false;
        m.hide(menu_buy_land);
        return true;
    case 4:
        if (!visible(menu_land_mode))
            return false;
        // Page 4's filter keeps processing both buying menus, so either may still be open when the
        // land mode appears.
        m.hide(menu_buy_land_list);
        m.hide(menu_buy_land);
        return true;
    case 5:
        return visible(menu_land_mode) && land_word(1) && land_word(7);
    case 6: {
        const Group* g = group_list.get(group_list.player_group_number);
        // A firm alone is not enough: while the name menu is up the page waits, so the next page
        // cannot begin over it.
        return g && g->count_firms() >= 1 && !visible(menu_firm_name);
    }
    case 7:
        if (!inside_storey())
            return false;
        // Lowers a shared count by one, so it must stay behind the test; run on each waiting frame
        // it would also use up counts held by others.
        Tutorial::unblock_shortcuts();
        return true;
    case 12:
        return false; // Close ends the chapter
    default:
        return t.next_clicked();
    }
}

bool filter(Tutorial& t)
{
    switch (t.step) {
    case 2:
        // Input is held back whether or not the menu is there to be run.
        run_first_visible({menu_buy_land_list});
        return true;
    case 3:
        run_first_visible({menu_buy_land});
        return true;
    case 4:
        if (land_buttons_pass())
            return false;
        run_land_menus();
        return true;
    case 5:
    case 6:
        // The name menu comes first: while it is open on page 6 it alone is run and the land
        // controls get nothing.
        if (t.step == 6 && run_first_visible({menu_firm_name}))
            return true;
        if (visible(menu_land_mode)) {
            // Page 6 lets both of the firm parts' controls through.
            const bool both = t.step == 6 && land_word(1);
            // land_target(5) never gives LM3 here: it is LM1 until word 1 is set, then LM2, and
            // page 5 lets through no other control of this menu.
            if (both ? mouse_in_any({lm(3), lm(2)}) : Tutorial::mouse_in(land_target(5)))
                return false;
        }
        if (Tutorial::mouse_in(building_button()))
            return false;
        run_land_menus();
        return true;
    default:
        return row_filter(t);
    }
}

bool arrows(Tutorial& t, int32_t (&rect)[4])
{
    if (t.step == 5 || t.step == 6)
        return rect_of(land_target(t.step), rect);
    return row_arrows(t, rect);
}

} // namespace

const TutorialScript tutorial_chapter8{rows,  int32_t(std::size(rows)), start, step, goal, filter,
                                       arrows};
