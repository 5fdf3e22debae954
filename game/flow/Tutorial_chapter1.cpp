// Chapter 1: the view, a guest and its detail window, the game speed, the
// bottom bar's lists, the floors and the photos.
#include "en/GameSys.h"
#include "en/Input.h"
#include "en3d/Camera.h"
#include "ensound/Photos.h"
#include "flow/TutorialChapters.h"
#include "world/CamMan.h"
#include "world/WorldView.h"

using namespace tutorial_pages;

namespace {

// Runs the first chapter as a table of seventeen pages plus four callbacks handed over in
// tutorial_chapter1. The page number t.step drives them: goal tells whether the page is done and
// does the hand-over work for the next one, filter returns false to let input through and true to
// hold it back, and arrows finds the rectangle to point at. Pages a switch does not name fall back
// on their table row. The callbacks share the flags in t.bytes and the game's own speed, view and
// windows, so what one page leaves behind decides how the next begins.
constexpr TutorialRow rows[] = {
    {'N', none, none},                                                                 // 1
    {0, at(MenuAnchor::top_enter_firm), at(MenuAnchor::top_enter_firm)},               // 2
    {'N', none, none},                                                                 // 3
    {'N', none, none},                                                                 // 4
    {'N', at(MenuAnchor::bottom_view_group), none},                                    // 5
    {0, none, none},                                                                   // 6
    {0, at(MenuAnchor::unit_detail_anchor_a), none},                                   // 7
    {'N', at(MenuAnchor::unit_detail_anchor_b), none},                                 // 8
    {0, at(MenuAnchor::unit_detail_anchor_d), none},                                   // 9
    {0, at(MenuAnchor::top_normal_speed), at(MenuAnchor::top_normal_speed)},           // 10
    {'N', at(MenuAnchor::unit_detail_anchor_c), at(MenuAnchor::unit_detail_anchor_c)}, // 11
    {0, at(MenuAnchor::bottom_customer), at(MenuAnchor::bottom_customer)},             // 12
    {'N', none, none},                                                                 // 13
    {'N', none, none},                                                                 // 14
    {0, at(MenuAnchor::bottom_photo), at(MenuAnchor::bottom_photo)},                   // 15
    {'N', at(MenuAnchor::bottom_gallery), at(MenuAnchor::bottom_gallery)},             // 16
    {'C', none, none},                                                                 // 17
};

// Page 13 uses these twice: filter lets clicks through on each, and arrows joins them into one
// rectangle by index 0 to 2.
constexpr TutorialTarget lists[] = {at(MenuAnchor::bottom_customer),
                                    at(MenuAnchor::bottom_employee),
                                    at(MenuAnchor::bottom_all_room_list)};

// The unit detail shows a guest.
bool detail_shows_guest()
{
    // The unit is looked up only while the window is visible, so a closed window cannot count as
    // showing a guest.
    return visible(menu_unit_detail) &&
           Tutorial::unit_is_guest(menu_services().menu_state(MenuState::unit_detail_unit, 0));
}

// A guest under the cursor lets the click open its window; nothing else.
bool guest_click(Tutorial& t)
{
    const int32_t u = Tutorial::unit_under_cursor();
    // The flag is rewritten on each call, so it drops again once the cursor leaves the guest; u is
    // 0 when no unit is there. The result is the flag's opposite, because filter returns false to
    // let a click through.
    t.bytes.allow_unit_detail = u && Tutorial::unit_is_guest(u) ? 1 : 0;
    return !t.bytes.allow_unit_detail;
}

// Into the hotel: the camera glides to the lesson's view of it.
void aim_camera()
{
    CamMan* cam = world_view.camera(world_view.current_view());
    // Without a camera the view stays as it is, and page 2 still ends, since goal does not look at
    // the outcome.
    if (!cam)
        return;
    // The current target is read first, so that any field not set below keeps the camera's own
    // value when the state is written back.
    CameraView v{};
    cam->get_target_state(v);
    v.focus = {20640.0f, 15120.0f, 18.0f};
    v.heading = 1.34587f;
    v.pitch = 0.5236f;
    v.distance = 850.0f;
    v.fov = 1.0f;
    v.ortho_scale = 1.0f;
    cam->set_target_state(v);
}

void start(Tutorial& t)
{
    // Page 10 waits for speed 1, so starting from 0 gives the player something to do there.
    game_sys.set_speed(0.0f);
    // Both locks hold until filter releases them on page 5.
    t.bytes.lock_view_buttons = 1;
    t.bytes.lock_wall_buttons = 1;
}

bool goal(Tutorial& t)
{
    switch (t.step) {
    case 1:
        Tutorial::block_shortcuts();
        return t.next_clicked();
    case 2:
        Tutorial::block_shortcuts();
        // Shortcuts stay blocked until the player is inside; they are released and the camera
        // aimed once, on the check that ends the page.
        if (!inside_storey())
            return false;
        Tutorial::unblock_shortcuts();
        aim_camera();
        return true;
    case 6:
        return detail_shows_guest();
    case 7:
        // Closing the window or turning to another of its pages leaves this goal unmet; only page
        // 3 of a guest's window counts.
        return detail_shows_guest() &&
               menu_services().menu_state(MenuState::unit_detail_page, 0) == 3;
    case 9:
        return world_view.focus_mode == WorldView::focus_overview;
    case 10:
        // An exact comparison: a faster speed does not end the page.
        return game_sys.speed == 1.0f;
    case 11:
        if (!t.next_clicked())
            return false;
        // The view stops following the unit before it goes back to the overview.
        world_view.set_follow_unit(0);
        world_view.set_focus_mode(WorldView::focus_overview);
        return true;
    case 12:
        return visible(menu_all_customers);
    case 13:
    case 16:
        return next_then_hide_all(t);
    case 14:
        // Shortcuts follow the view on each check, so stepping outside blocks them again. They are
        // released once more after Next, or a player who leaves from outside would carry the block
        // into page 15.
        if (inside_storey())
            Tutorial::unblock_shortcuts();
        else
            Tutorial::block_shortcuts();
        if (!t.next_clicked())
            return false;
        Tutorial::unblock_shortcuts();
        menu_services().hide_all_menus();
        return true;
    case 15:
        // The total is tested, not a change since the page opened, so a photo already counted ends
        // the page at once.
        return snapshots.count() >= 1;
    case 17:
        return false; // Close ends the chapter
    default:
        // Serves the plain Next pages, such as 3 and 4. A page whose window is 0 needs its own
        // case above, or it would never end.
        return t.row() && t.row()->window == 'N' && t.next_clicked();
    }
}

bool filter(Tutorial& t)
{
    MenuServices& m = menu_services();
    switch (t.step) {
    case 5:
        t.bytes.lock_view_buttons = t.bytes.lock_wall_buttons = 0;
        return true;
    case 6:
        return guest_click(t);
    case 7:
        t.bytes.allow_unit_detail_close = 0;
        // With the window open only the page's control passes; with it gone, guest_click lets the
        // player open a guest's window again, which the goal needs.
        if (visible(menu_unit_detail))
            return pass_only(at(MenuAnchor::unit_detail_anchor_a));
        return guest_click(t);
    case 8:
        t.bytes.allow_unit_detail = t.bytes.allow_item_detail = t.bytes.allow_room_detail = 1;
        if (visible(menu_unit_detail))
            for (int32_t k = 0; k <= 5; ++k)
                if (Tutorial::mouse_in(at(MenuAnchor::unit_detail_anchor, k)))
                    return false;
        return true;
    case 9:
        t.bytes.allow_unit_detail_close = 0;
        if (visible(menu_unit_detail))
            return pass_only(at(MenuAnchor::unit_detail_anchor_d));
        return guest_click(t);
    case 10:
        t.bytes.allow_unit_detail_close = 0;
        return pass_only(at(MenuAnchor::top_normal_speed));
    case 11:
        return !(visible(menu_unit_detail) &&
                 Tutorial::mouse_in(at(MenuAnchor::unit_detail_anchor_c)));
    case 13:
        // An open list gets the input first; the three bar buttons are open to clicks only when
        // none of the lists took it.
        if (run_first_visible({menu_all_customers, menu_all_staff, menu_all_rooms}))
            return true;
        for (const TutorialTarget& l : lists)
            if (Tutorial::mouse_in(l))
                return false;
        return true;
    case 14:
        for (int menu : {menu_all_customers, menu_all_staff, menu_all_rooms})
            m.hide(menu);
        if (run_first_visible({menu_change_floor}))
            return true;
        // A player who has left the building gets the way back in instead of the floor buttons.
        // The arrows make the same choice, so change both together.
        return pass_only(inside_storey() ? at(MenuAnchor::top_floor_buttons)
                                         : at(MenuAnchor::top_enter_firm));
    case 16:
        if (run_first_visible({menu_gallery}))
            return true;
        return pass_only(at(MenuAnchor::bottom_gallery));
    case 17: {
        // Only D and F pass, in either case: 'd' makes the bracket true, so the result is false
        // and the key goes through.
        const uint16_t c = input.ev_char;
        return !(c == 'D' || c == 'd' || c == 'F' || c == 'f');
    }
    default:
        return row_filter(t);
    }
}

bool arrows(Tutorial& t, int32_t (&rect)[4])
{
    switch (t.step) {
    case 13:
        return union_rect({lists[0], lists[1], lists[2]}, rect);
    case 14: {
        const TutorialTarget a =
            inside_storey() ? at(MenuAnchor::top_floor_buttons) : at(MenuAnchor::top_enter_firm);
        return Tutorial::target_rect(a, rect[0], rect[1], rect[2], rect[3]);
    }
    default:
        return row_arrows(t, rect);
    }
}

} // namespace

// The empty slot is the step callback, which this chapter does without. The page count is taken
// from the table, so a new row needs no change here.
const TutorialScript tutorial_chapter1{
    rows, int32_t(std::size(rows)), start, nullptr, goal, filter, arrows};
