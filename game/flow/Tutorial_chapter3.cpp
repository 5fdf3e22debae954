// Chapter 3: items of one class on a floor, and the staff.
#include "build/FloorEdit.h"
#include "en/GameSys.h"
#include "floors/Floor.h"
#include "flow/TutorialChapters.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

using namespace tutorial_pages;

namespace {

using A = MenuAnchor;

// Runs five pages in which the player places items on the focused floor and then looks at the
// staff. Page 2 carries the work: target follows the player from the bar's item button through the
// item menu to the list, and both filter and arrows use it, so the pointed control is also the one
// that can be clicked. The other pages wait for Next, except the last, which stays until Close.
constexpr TutorialRow rows[] = {
    {'N', none, none},                    // 1
    {0, none, none},                      // 2
    {'N', none, none},                    // 3
    {'N', at(A::top_main_menu), none},    // 4
    {'C', at(A::bottom_open_firm), none}, // 5
};

// Page 2's control: the item list's part, the item menu's object button
// while the editor works on the focused floor, or the bar's item button.
TutorialTarget target()
{
    if (visible(menu_item_list)) {
        // Part 3 is tried before part 0, so the row is offered only when part 3 is not showing.
        if (item_part_shows(3))
            return at(A::item_list_part, 2);
        if (item_part_shows(0))
            return at(A::item_list_row_a, 20);
        return none;
    }
    if (visible(menu_item)) {
        const FloorEdit* fe = view_input.floor_edit;
        // The highlighted floor must be non-zero before it is compared, so two zeros do not pass
        // for a match.
        return fe && fe->highlighted_floor && fe->highlighted_floor == world_view.focus_floor
                   ? at(A::item_menu_object)
                   : none;
    }
    return at(A::bottom_item);
}

void start(Tutorial&)
{
    game_sys.set_speed(0.0f);
}

bool goal(Tutorial& t)
{
    switch (t.step) {
    case 2: {
        const Floor* f = focused_floor();
        // Exactly two items of class 20 end the page; with one or three it stays open. The menus
        // and the tool are then put away for page 3.
        if (!f || f->count_items_of_class(20) != 2)
            return false;
        menu_services().hide_all_menus();
        if (FloorEdit* fe = view_input.floor_edit)
            fe->set_mode(FloorEdit::mode_select);
        return true;
    }
    case 3:
        return next_then_hide_all(t);
    case 5:
        return false; // Close ends the chapter
    default:
        return t.next_clicked();
    }
}

bool filter(Tutorial& t)
{
    switch (t.step) {
    case 2:
        return pass_list_row(target());
    case 3: {
        const int32_t u = Tutorial::unit_under_cursor();
        // Only a dressed unit lets the click through to its window. Over anything else both flags
        // are cleared, so a permission from an earlier unit does not linger.
        if (u && Tutorial::unit_is_dressed(u)) {
            t.bytes.allow_unit_detail = 1;
            return false;
        }
        t.bytes.allow_unit_detail = t.bytes.allow_item_detail = 0;
        return true;
    }
    default:
        return true;
    }
}

bool arrows(Tutorial& t, int32_t (&rect)[4])
{
    // Page 2 has no fixed control, so its rectangle is worked out anew from the open menus.
    if (t.step == 2)
        return rect_of(target(), rect);
    return row_arrows(t, rect);
}

} // namespace

const TutorialScript tutorial_chapter3{
    rows, int32_t(std::size(rows)), start, nullptr, goal, filter, arrows};
