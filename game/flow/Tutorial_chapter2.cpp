// Chapter 2: the hotel's floors, closing it, removing and building rooms,
// items in a layout, the floor editor's tools and the information menu.
#include "build/FloorEdit.h"
#include "en/GameSys.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "flow/Game.h"
#include "flow/TutorialChapters.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <algorithm>

using namespace tutorial_pages;

namespace {

using A = MenuAnchor;

// Runs the thirty pages of the second chapter, most of them built around the floor editor. For the
// page in t.step, goal checks the game's real state (rooms, layouts, items, open windows) and
// prepares the next page, while filter and arrows both ask target for the control in question, so
// that what is pointed at and what can be clicked stay in step. Pages 5, 9 and 12 store a room
// count, a layout number and a display mode in t.bytes for later pages, so the pages depend on
// running in order.
constexpr TutorialRow rows[] = {
    {'N', none, none},                                                   // 1
    {0, at(A::bottom_all_room_list), at(A::bottom_all_room_list)},       // 2
    {0, at(A::top_up), at(A::top_up)},                                   // 3
    {0, at(A::bottom_close_firm), none},                                 // 4
    {0, at(A::bottom_item), at(A::bottom_item)},                         // 5
    {0, at(A::item_menu_delete_layout), at(A::item_menu_delete_layout)}, // 6
    {0, at(A::item_menu_room), at(A::item_menu_room)},                   // 7
    {0, at(A::room_type_row, 1), none},                                  // 8
    {0, none, none},                                                     // 9
    {0, at(A::item_menu_object), at(A::item_menu_object)},               // 10
    {0, none, none},                                                     // 11
    {0, none, none},                                                     // 12
    {0, none, none},                                                     // 13
    {'N', none, none},                                                   // 14
    {0, at(A::item_menu_selected_text), none},                           // 15
    {0, none, none},                                                     // 16
    {'N', none, at(A::item_menu_move_item)},                             // 17
    {'N', none, at(A::item_menu_delete_item)},                           // 18
    {'N', none, at(A::item_menu_move_layout)},                           // 19
    {'N', none, none},                                                   // 20
    {'N', none, none},                                                   // 21
    {0, at(A::top_info), at(A::top_info)},                               // 22
    {'N', at(A::info_menu_tab, 2), none},                                // 23
    {'N', at(A::info_menu_tab, 3), none},                                // 24
    {0, at(A::info_menu_tab, 4), at(A::info_menu_tab, 4)},               // 25
    {'N', at(A::score_goal_page_button, 0), none},                       // 26
    {'N', at(A::score_goal_page_button, 1), none},                       // 27
    {'N', at(A::score_goal_page_button, 2), none},                       // 28
    {0, at(A::top_info), at(A::top_info)},                               // 29
    {'C', none, none},                                                   // 30
};

// Can be null, so each use in this chapter tests the pointer first.
FloorEdit* editor()
{
    return view_input.floor_edit;
}

// Gives -1 without an editor, so target can compare modes without a null check of its own.
int32_t edit_mode()
{
    const FloorEdit* fe = editor();
    return fe ? fe->mode : -1;
}

// Called when a page ends, so that the tool used on it is not still active on the next page. Does
// nothing without an editor.
void set_mode_0()
{
    if (FloorEdit* fe = editor())
        fe->set_mode(FloorEdit::mode_select);
}

// Null when no floor is focused; callers test the result.
Firm* focused_firm()
{
    const Floor* f = focused_floor();
    return f ? firm_list.get(f->firm) : nullptr;
}

// The number is stored when page 9 ends, so this has a meaning only from page 10 on.
Layout* remembered_layout(const Tutorial& t)
{
    return layout_list.get(t.bytes.layout);
}

// The floor editor keeps the lesson's layout chosen.
void hold_layout(Tutorial& t)
{
    t.bytes.freeze_floor_select = 1;
    FloorEdit* fe = editor();
    // Selects again only when the choice differs, as this runs on each check of pages 10 to 13.
    if (fe && fe->selected_layout != t.bytes.layout)
        fe->select_layout(t.bytes.layout);
}

// The item list's control the page points at: the first of the pairs whose
// part shows, else the item menu's object button.
struct Pick
{
    int32_t when; // the part a..d (0..3)
    TutorialTarget then;
};
TutorialTarget item_list_target(std::initializer_list<Pick> picks)
{
    if (!visible(menu_item_list))
        return at(A::item_menu_object);
    // The order of the pairs is the priority. On page 12 part 2 is tried first, then 1, then 0, so
    // if parts 2 and 0 both show, the control for part 2 wins.
    for (const Pick& p : picks)
        if (item_part_shows(p.when))
            return p.then;
    return none;
}

// Tells filter which targets go through pass_list_row. A new kind of list row must be added here,
// or its clicks go through pass_only instead.
bool is_row(const TutorialTarget& t)
{
    return t.anchor == A::item_list_row_a || t.anchor == A::item_list_row_b ||
           t.anchor == A::room_type_row || t.anchor == A::room_type_sub_room_row ||
           t.anchor == A::room_type_layout_row;
}

// The page's control for the arrows (or for the clicks let through).
TutorialTarget target(Tutorial& t, bool arrows)
{
    const int32_t mode = edit_mode();
    switch (t.step) {
    case 9:
        if (visible(menu_room_type_list))
            return shows(at(A::room_type_sub_list)) ? at(A::room_type_sub_list)
                                                    : at(A::room_type_row, 1);
        // The arrows keep pointing at the room button, while filter gets none once the new layout
        // is being drawn.
        return arrows || mode != FloorEdit::mode_new_layout ? at(A::item_menu_room) : none;
    case 11:
        return item_list_target({{3, at(A::item_list_part, 2)}, {0, at(A::item_list_row_a, 17)}});
    case 12:
        return item_list_target({{2, at(A::item_list_part, 1)},
                                 {1, at(A::item_list_row_b, 22)},
                                 {0, at(A::item_list_row_a, 7)}});
    case 13:
        if (visible(menu_room_type_list))
            return at(A::room_type_sub_room_row, 15);
        if (mode == (arrows ? FloorEdit::mode_new_layout_area : FloorEdit::mode_new_layout))
            return none;
        return at(A::item_menu_room);
    case 16:
        return item_list_target({{2, at(A::item_list_part, 1)},
                                 {1, at(A::item_list_part, 0)},
                                 {0, at(A::item_list_row_a, 9)}});
    case 17:
        // On pages 17 to 19 the arrows disappear while the page's tool is active, but filter still
        // lets its button through, so the tool can be chosen again.
        return arrows && mode == FloorEdit::mode_place_item ? none : at(A::item_menu_move_item);
    case 18:
        return arrows && mode == FloorEdit::mode_delete_item ? none : at(A::item_menu_delete_item);
    case 19:
        return arrows && (mode == FloorEdit::mode_move_room || mode == FloorEdit::mode_resize_room)
                   ? none
                   : at(A::item_menu_move_layout);
    case 20:
        if (visible(menu_room_type_list))
            return menu_services().menu_state(MenuState::room_type_list_sub_list, 0)
                       ? at(A::room_type_layout_row, t.bytes.layout)
                       : at(A::room_type_row, 1);
        return arrows && mode == FloorEdit::mode_add_room ? none : at(A::item_menu_room);
    default: {
        const TutorialRow* r = t.row();
        return r ? (arrows ? r->arrows : r->pass) : none;
    }
    }
}

void start(Tutorial&)
{
    game_sys.set_speed(1.0f);
}

bool next_then_mode_0(Tutorial& t)
{
    // The mode is reset only on Next, so the player can keep trying the tool while pages 17 and 18
    // are open.
    if (!t.next_clicked())
        return false;
    set_mode_0();
    return true;
}

bool goal(Tutorial& t)
{
    MenuServices& m = menu_services();
    // Looked up anew on each check and null when no floor is focused, so each case tests it before
    // use.
    Floor* floor = focused_floor();
    switch (t.step) {
    case 2:
        return visible(menu_all_rooms);
    case 3:
        if (!floor || floor->level != 2)
            return false;
        // The room list opened on page 2 is put away once level 2 is reached.
        m.hide(menu_all_rooms);
        return true;
    case 4: {
        const Firm* f = focused_firm();
        return f && f->state == Firm::state_closed;
    }
    case 5:
        if (!visible(menu_item) || !floor)
            return false;
        // Stores the count page 6 waits for, two rooms fewer than now: 12 rooms give 10. The clamp
        // keeps a floor with 1 room at 0 instead of -1 and fits the value into 16 bits.
        t.bytes.room_count = static_cast<int16_t>(std::clamp(floor->room_count() - 2, 0, 32767));
        return true;
    case 6:
        t.bytes.freeze_floor_pick = 1;
        // The count must equal the stored one. With 10 stored, 11 rooms keep the page open and 10
        // end it.
        if (!floor || floor->room_count() != t.bytes.room_count)
            return false;
        if (FloorEdit* fe = editor())
            fe->highlight_floor(floor->number);
        set_mode_0();
        return true;
    case 7:
        t.bytes.freeze_floor_select = 1;
        return visible(menu_room_type_list);
    case 8:
        return m.menu_state(MenuState::room_type_list_sub_list, 0) &&
               m.menu_state(MenuState::room_type_list_chosen, 0) == 1;
    case 9: {
        const Firm* f = focused_firm();
        // l stays null until the focused firm has exactly three layouts of kind 1, so both a
        // missing firm and a different count keep the page waiting. The layout found becomes the
        // one that pages 10 to 13 hold and page 20 points at.
        const Layout* l = f && f->count_layouts_of_kind(1) == 3 ? f->get_layout(3) : nullptr;
        if (!l)
            return false;
        t.bytes.layout = l->number;
        if (FloorEdit* fe = editor())
            fe->select_layout(l->number);
        return true;
    }
    case 10:
        // Done before the test on each check, so the lesson's layout stays selected even while the
        // goal is not met.
        hold_layout(t);
        return visible(menu_item_list);
    case 11: {
        hold_layout(t);
        const Layout* l = remembered_layout(t);
        // Class 17 is also the row target points at on page 11; the two numbers must change
        // together.
        if (!l || l->count_items_of_class_in_area(17, 0) < 1)
            return false;
        set_mode_0();
        return true;
    }
    case 12: {
        hold_layout(t);
        const Layout* l = remembered_layout(t);
        // Either type will do: one item of type 23 and none of 22 gives a sum of 1 and ends the
        // page, although the arrows point at row 22.
        if (!l || l->count_items_of_type_in_area(22, 0) + l->count_items_of_type_in_area(23, 0) < 1)
            return false;
        m.hide(menu_item_list);
        set_mode_0();
        if (floor && world_view.current_view() != WorldView::view_floor_walk) {
            // Saved before mode 2 is set, since page 13 puts this value back when it ends. The
            // walk view is left alone in both places.
            t.bytes.display_mode = static_cast<int8_t>(game.floor_display_mode);
            floor->set_display_mode(2);
        }
        return true;
    }
    case 13: {
        hold_layout(t);
        const Layout* l = remembered_layout(t);
        const LayoutArea* area = nullptr;
        // Areas are numbered from 1. The loop stops at the first of kind 15, and the test of l in
        // its condition covers a layout that is gone.
        for (int32_t i = 1; l && i <= l->area_count() && !area; ++i)
            if (const LayoutArea* a = l->get_area(i); a && a->kind == 15)
                area = a;
        if (!area)
            return false;
        if (FloorEdit* fe = editor())
            fe->select_layout_area(area->number);
        if (floor && world_view.current_view() != WorldView::view_floor_walk)
            floor->set_display_mode(t.bytes.display_mode);
        return true;
    }
    case 14:
        if (!t.next_clicked())
            return false;
        // Page 15 waits for a highlighted floor, so the highlight has to go here or that page
        // would end at once. The shortcuts blocked below are released by step on page 15.
        if (FloorEdit* fe = editor())
            fe->unhighlight_floor();
        Tutorial::block_shortcuts();
        return true;
    case 15: {
        const FloorEdit* fe = editor();
        return fe && fe->highlighted_floor != 0;
    }
    case 16:
        t.bytes.freeze_floor_select = 1;
        // Counts over the whole floor, unlike pages 11 and 12, which count in the remembered
        // layout.
        if (!floor || floor->count_items_of_class(9) <= 0)
            return false;
        m.hide(menu_item_list);
        set_mode_0();
        return true;
    case 17:
    case 18:
        return next_then_mode_0(t);
    case 19:
        if (!t.next_clicked())
            return false;
        // Sets up page 20: the floor is highlighted and the old choice cleared before the list
        // opens, and entry 1 is picked only if the list really shows. Without an editor or a floor
        // the page still ends, and page 20's target leads to the list instead.
        if (FloorEdit* fe = editor(); fe && floor) {
            fe->highlight_floor(floor->number);
            fe->set_mode(FloorEdit::mode_select);
            fe->clear_selected_layout();
            fe->open_room_type_list();
            if (visible(menu_room_type_list))
                m.menu_act(MenuAct::room_type_list_pick, 1);
        }
        return true;
    case 20:
        t.bytes.freeze_floor_select = 1;
        if (!t.next_clicked())
            return false;
        m.hide(menu_room_type_list);
        return true;
    case 22:
        return visible(menu_info);
    case 23:
        if (!t.next_clicked())
            return false;
        // Brings up the tab page 24 talks about, so the player has nothing to click; page 25 then
        // waits for the player to choose tab 4.
        m.menu_act(MenuAct::info_menu_select_tab, 3);
        return true;
    case 25:
        return m.menu_state(MenuState::info_menu_tab, 0) == 4;
    case 26:
    case 27:
        if (!t.next_clicked())
            return false;
        // Turns to the next page's button: 26 - 25 gives 1 and 27 - 25 gives 2, as in the rows of
        // pages 27 and 28.
        m.menu_act(MenuAct::score_goal_select_page, t.step - 25);
        return true;
    case 29:
        // The reverse of page 22: the same button is used again, and the page ends when the menu
        // is gone.
        return !visible(menu_info);
    case 30:
        return false; // Close ends the chapter
    default:
        return t.row() && t.row()->window == 'N' && t.next_clicked();
    }
}

// Hands the window back unchanged; it is here for the shortcuts, which goal blocks when page 14
// ends.
char step(Tutorial& t, char window)
{
    if (t.step == 15)
        Tutorial::unblock_shortcuts();
    return window;
}

bool filter(Tutorial& t)
{
    if (t.step == 4) {
        // Only the close button itself gets the click. Anywhere else the firm panel is run from
        // here and the input is held back.
        if (Tutorial::mouse_in(at(A::bottom_close_firm)))
            return false;
        menu_services().close_firm_panel_step();
        return true;
    }
    if (t.step == 8)
        return pass_list_row(at(A::room_type_row, 1));
    const TutorialTarget pass = target(t, false);
    // Rows and parts of lists take a different helper from plain buttons, so the kind of target is
    // sorted out before choosing.
    if (is_row(pass) || pass.anchor == A::item_list_part)
        return pass_list_row(pass);
    return pass_only(pass);
}

bool arrows(Tutorial& t, int32_t (&rect)[4])
{
    return Tutorial::target_rect(target(t, true), rect[0], rect[1], rect[2], rect[3]);
}

} // namespace

// Unlike chapters 1 and 3, this one fills the step slot, which page 15 needs to release the
// shortcuts.
const TutorialScript tutorial_chapter2{rows,  int32_t(std::size(rows)), start, step, goal, filter,
                                       arrows};
