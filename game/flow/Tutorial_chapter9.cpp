// Chapter 9: the land mode's outdoor items, pathways and pools, and the
// secret-item page. The player keeps to one hotel for the whole chapter.
#include "build/FloorEdit.h"
#include "en/GameSys.h"
#include "flow/TutorialChapters.h"
#include "world/ViewInput.h"

using namespace tutorial_pages;

namespace {

using A = MenuAnchor;

// Rows 1 to 7 name no targets because aim and land_passes work them out from the land mode's
// state; row_filter and row_arrows use the rows from 8 on.
constexpr TutorialRow rows[] = {
    {0, none, none},                                                           // 1
    {0, none, none},                                                           // 2
    {'N', none, none},                                                         // 3
    {'N', none, none},                                                         // 4
    {0, none, none},                                                           // 5
    {'N', none, none},                                                         // 6
    {'N', none, none},                                                         // 7
    {0, at(A::top_info), at(A::top_info)},                                     // 8
    {0, at(A::info_menu_tab, 6), at(A::info_menu_tab, 6)},                     // 9
    {0, at(A::secret_item_page_button, 1), at(A::secret_item_page_button, 1)}, // 10
    {'N', none, none},                                                         // 11
    {'C', none, none},                                                         // 12
};

bool w(int32_t n)
{
    return land_word(n) != 0;
}

// The item part's list (LM6) passes; with the mouse off it the part goes
// back to its first category. False when the menu gives no LM6.
bool item_list_passes(bool& passes)
{
    // passes is only ever raised here, never cleared, and the return value says that LM6 exists,
    // not that the mouse is on it.
    if (!shows(lm(6)))
        return false;
    if (Tutorial::mouse_in(lm(6)))
        passes = true;
    else
        menu_services().menu_act(MenuAct::land_item_category, 0);
    return true;
}

// The page's land mode control for the arrows.
TutorialTarget aim(int32_t page)
{
    // With the menu closed, pages 2 to 5 point at the button that opens it; page 1 gets the same
    // arrow from arrows, under a further condition.
    if (!visible(menu_land_mode))
        return page == 1 || page >= 6 ? none : at(A::bottom_create_building);
    switch (page) {
    case 2:
        return lm(4);
    case 3:
        // The furthest word is tested first: with words 3 and 13 set the arrows are on LM6, with 3
        // alone on LM5, with none of the three on LM4.
        return w(13) ? lm(6) : w(23) ? lm(7) : w(3) ? lm(5) : lm(4);
    case 4:
        return w(5) ? (shows(lm(6)) ? lm(6) : lm(9)) : lm(8);
    case 5:
        return w(4) ? lm(11) : lm(10);
    case 6:
        // Word 16 is what ended page 5; if it is clear again the arrows go back to page 5's
        // controls.
        if (!w(16))
            return w(4) ? lm(11) : lm(10);
        if (!w(17))
            return lm(15);
        if (w(20))
            return none;
        // With words 16, 17 and 18 set and 19 and 20 clear this gives LM18; once 19 is set too the
        // arrows go.
        if (w(18))
            return w(19) ? none : lm(18);
        return shows(lm(17)) ? lm(17) : lm(16);
    case 7:
        return w(16) ? none : w(4) ? lm(12) : lm(15);
    default:
        return none;
    }
}

// The land mode controls a page lets through.
bool land_passes(int32_t page)
{
    if (page < 2 || !visible(menu_land_mode))
        return false;
    bool passes = false;
    switch (page) {
    case 2:
        passes = Tutorial::mouse_in(lm(4));
        break;
    case 3:
        // LM7 counts only when there is no LM6, while LM5 passes in both cases.
        if (w(3)) {
            if (!item_list_passes(passes))
                passes = Tutorial::mouse_in(lm(7));
            passes = passes || Tutorial::mouse_in(lm(5));
        } else {
            passes = Tutorial::mouse_in(lm(4));
        }
        break;
    case 4:
        if (w(5)) {
            // The return value can be dropped: without LM6 passes stays false and LM9 alone
            // decides.
            item_list_passes(passes);
            passes = passes || Tutorial::mouse_in(lm(9));
        } else {
            passes = Tutorial::mouse_in(lm(8));
        }
        break;
    case 5:
        passes = Tutorial::mouse_in(w(4) ? lm(11) : lm(10));
        break;
    case 6:
        passes = w(4) ? mouse_in_any({lm(17), lm(18), lm(16), lm(15), lm(11)})
                      : Tutorial::mouse_in(lm(10));
        break;
    case 7:
        item_list_passes(passes);
        passes = passes || (w(4) && Tutorial::mouse_in(lm(12)));
        break;
    default:
        break;
    }
    // LM13 and LM14 pass on each page from 2 to 7 while the menu is open, whatever the page itself
    // allows.
    return passes || mouse_in_any({lm(13), lm(14)});
}

// Leaving the land menus for the next lesson.
void close_land_menus()
{
    MenuServices& m = menu_services();
    m.menu_act(MenuAct::land_menus_reset, 0);
    m.hide(menu_land_mode);
    if (FloorEdit* fe = view_input.floor_edit)
        fe->set_mode(FloorEdit::mode_select);
}

void start(Tutorial& t)
{
    game_sys.set_speed(1.0f);
    t.bytes.lock_duzav_select = 1;
}

char step(Tutorial& t, char window)
{
    if (t.step == 8)
        t.bytes.hide_land_hint = 1;
    return window;
}

bool goal(Tutorial& t)
{
    switch (t.step) {
    case 1:
        return visible(menu_land_mode);
    case 2:
        return visible(menu_land_mode) && w(3);
    case 3:
    case 4:
    case 7:
        if (!t.next_clicked())
            return false;
        // Pages 4, 5 and 8 thus start with the land mode closed, and on 4 and 5 the arrows lead
        // back in through the create-building button.
        close_land_menus();
        return true;
    case 5:
        return w(16);
    case 6:
        if (!t.next_clicked())
            return false;
        // Unlike the pages above, the land mode stays open, since page 7 goes on in it from tab 3.
        menu_services().menu_act(MenuAct::land_menus_reset, 0);
        menu_services().menu_act(MenuAct::land_mode_select_tab, 3);
        return true;
    case 8:
        return visible(menu_info);
    case 9:
        return visible(menu_secret_item);
    case 10:
        return visible(menu_secret_item) && menu_state(MenuState::secret_item_page) == 1;
    case 11:
        return next_then_hide_all(t);
    case 12:
        return false; // Close ends the chapter
    default:
        return t.next_clicked();
    }
}

bool filter(Tutorial& t)
{
    if (t.step >= 1 && t.step <= 7) {
        // Cleared before the early return, so it also holds in frames whose input is let through.
        if (t.step == 4 || t.step == 6)
            t.bytes.allow_item_detail = 0;
        // land_passes has to be asked first, as it also resets the item category; the other way
        // round a passing button would skip that.
        if (land_passes(t.step) || land_buttons_pass())
            return false;
        run_land_menus();
        if ((t.step == 4 || t.step == 6) && visible(menu_item_detail))
            menu_services().process_menu(menu_item_detail);
        return true;
    }
    return row_filter(t);
}

bool arrows(Tutorial& t, int32_t (&rect)[4])
{
    if (t.step == 1)
        return menu_services().create_building_active() &&
               rect_of(at(A::bottom_create_building), rect);
    if (t.step <= 7)
        return rect_of(aim(t.step), rect);
    return row_arrows(t, rect);
}

} // namespace

const TutorialScript tutorial_chapter9{rows,  int32_t(std::size(rows)), start, step, goal, filter,
                                       arrows};
