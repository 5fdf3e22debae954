// The chapters' shared questions and the choice of a chapter's script.
#include "flow/TutorialChapters.h"

#include "en/Input.h"
#include "en3d/Actor.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <algorithm>

namespace {

int32_t view_unit_under_cursor()
{
    Actor* a = view_input.pick_at_cursor(input.x, input.y, GameObject::kind_unit);
    // The actor's owner may be something other than a Unit; the cast then gives null and the
    // answer is 0, as for an empty pick.
    const auto* u = a ? dynamic_cast<Unit*>(a->owner) : nullptr;
    return u ? u->unit_number : 0;
}

bool unit_has_clothes(int32_t unit)
{
    const Unit* u = unit_array.get(unit);
    return u && u->clothes_records[0];
}

bool unit_has_customer(int32_t unit)
{
    const Unit* u = unit_array.get(unit);
    return u && u->get_customer();
}

// A chapter without a script of its own reads on with Next and closes on
// its last page; all else is held back.
const TutorialScript plain{};

} // namespace

// Tutorial reaches the view and the units through these three pointers, which start out set to the
// functions above.
int32_t (*Tutorial::unit_under_cursor)() = view_unit_under_cursor;
bool (*Tutorial::unit_is_guest)(int32_t) = unit_has_customer;
bool (*Tutorial::unit_is_dressed)(int32_t) = unit_has_clothes;

namespace tutorial_pages {

Floor* focused_floor()
{
    return world_view.focus_floor ? floor_list.get(world_view.focus_floor) : nullptr;
}

bool inside_storey()
{
    const Floor* f = focused_floor();
    // A floor of level 0 or below does not count, nor does having no floor in focus.
    return f && f->level >= 1;
}

bool visible(int menu)
{
    return menu_services().visible(menu);
}

// The order of the list is the priority: only the first open menu is run, even when several are
// open.
bool run_first_visible(std::initializer_list<int> menus)
{
    for (int m : menus)
        if (visible(m)) {
            menu_services().process_menu(m);
            return true;
        }
    return false;
}

bool union_rect(std::initializer_list<TutorialTarget> targets, int32_t (&rect)[4])
{
    bool any = false;
    for (const TutorialTarget& t : targets) {
        int32_t l, tp, r, b;
        if (!Tutorial::target_rect(t, l, tp, r, b))
            continue;
        // The first rectangle found seeds the result and later ones widen it: 10, 10, 20, 20 and
        // 15, 5, 40, 18 give 10, 5, 40, 20. With none found rect is left untouched.
        if (!any)
            rect[0] = l, rect[1] = tp, rect[2] = r, rect[3] = b;
        rect[0] = std::min(rect[0], l), rect[1] = std::min(rect[1], tp);
        rect[2] = std::max(rect[2], r), rect[3] = std::max(rect[3], b);
        any = true;
    }
    return any;
}

void clear_wheel()
{
    input.dz = 0;
}

bool mouse_in_any(std::initializer_list<TutorialTarget> targets)
{
    for (const TutorialTarget& t : targets)
        if (Tutorial::mouse_in(t))
            return true;
    return false;
}

bool rect_of(const TutorialTarget& target, int32_t (&rect)[4])
{
    return Tutorial::target_rect(target, rect[0], rect[1], rect[2], rect[3]);
}

bool shows(const TutorialTarget& target)
{
    int32_t r[4];
    return rect_of(target, r);
}

int32_t menu_state(MenuState state, int32_t index)
{
    return menu_services().menu_state(state, index);
}

bool item_part_shows(int32_t part)
{
    return menu_state(MenuState::item_list_part_shown, part) != 0;
}

// True means hold the input back. A target that is not set also gives true, because mouse_in fails
// on it, so a page without one holds back everything.
bool pass_only(const TutorialTarget& target)
{
    // A page whose control is not there holds nothing back: the player can
    // still reach what the page asks another way, and keeps the keys and
    // the menus.
    if (target.set && !shows(target))
        return false;
    return !Tutorial::mouse_in(target);
}

bool pass_list_row(const TutorialTarget& target)
{
    if (!Tutorial::mouse_in(target))
        return pass_only(target);
    // The click goes through but the wheel movement does not, so the list is not scrolled from
    // under the row.
    clear_wheel();
    return false;
}

TutorialTarget info_page_tab(int page_menu, MenuAnchor tab_anchor, MenuState tab_state, int32_t tab,
                             int32_t info_tab)
{
    // Tested from the innermost menu outwards; an open page menu decides even when the information
    // menu is open as well. Once the tab is selected nothing is left to point at.
    if (visible(page_menu))
        return menu_state(tab_state) == tab ? none : at(tab_anchor, tab);
    if (visible(menu_info))
        return at(MenuAnchor::info_menu_tab, info_tab);
    return at(MenuAnchor::top_info);
}

bool next_then_hide_all(Tutorial& t)
{
    if (!t.next_clicked())
        return false;
    menu_services().hide_all_menus();
    return true;
}

bool row_filter(const Tutorial& t)
{
    const TutorialRow* r = t.row();
    // A step outside the script's table has no row, and then everything is held back.
    return r ? pass_only(r->pass) : true;
}

bool row_arrows(const Tutorial& t, int32_t (&rect)[4])
{
    const TutorialRow* r = t.row();
    return r && rect_of(r->arrows, rect);
}

bool land_buttons_pass()
{
    const TutorialTarget create = at(MenuAnchor::bottom_create_building);
    const TutorialTarget buy = at(MenuAnchor::bottom_buy_land);
    // Neither way into the land menus there: nothing is held back.
    if (!shows(create) && !shows(buy))
        return true;
    return mouse_in_any({create, buy});
}

void run_land_menus()
{
    // Both are run when both are open, unlike run_first_visible, which stops at the first.
    for (int m : {menu_buy_land_list, menu_buy_land})
        if (visible(m))
            menu_services().process_menu(m);
}

int32_t land_word(int32_t n)
{
    return menu_state(MenuState::land_mode_word, n);
}

} // namespace tutorial_pages

const TutorialScript& tutorial_script(int32_t chapter)
{
    switch (chapter) {
    case 1:
        return tutorial_chapter1;
    case 2:
        return tutorial_chapter2;
    case 3:
        return tutorial_chapter3;
    case 4:
        return tutorial_chapter4;
    case 5:
        return tutorial_chapter5;
    case 6:
        return tutorial_chapter6;
    case 7:
        return tutorial_chapter7;
    case 8:
        return tutorial_chapter8;
    case 9:
        return tutorial_chapter9;
    default:
        // 0 and numbers above 9 land here too, so the caller gets a script for each number.
        return plain;
    }
}
