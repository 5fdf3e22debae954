/*
 * Runs the top bar: floor, cash, profit, time and town texts, and the buttons for floors, speeds,
 * menus, hotels and towns. create looks up the control ids, update redraws texts and button states
 * from the world, and process turns input into at most one action of its main button chain per
 * pass. Without a current floor the arrows do not move the view themselves. They store a pending
 * town in town_choice, which update displays at once and take_town_choice hands out after a wait.
 */
#include "menu/i_topmenu.h"

#include "detail/i_infosubmenuduzavdetails.h"
#include "dialog/DialogManager.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Hotkeys.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "ilib/Date.h"
#include "ilib/Misc.h"
#include "tables/FirmDefTables.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int menu_floor_chooser = 15;
constexpr int menu_game = 14;
constexpr int menu_time_advanced = 17;
constexpr int menu_info = 51;
constexpr int menu_duzav_details = 54;
constexpr int32_t floor_kind_land = 2;

// Gives null for a menu number the manager does not have, so callers test the result before use.
Menu* menu(int n)
{
    Menu* m = nullptr;
    return menu_manager.get_menu(n, m) ? m : nullptr;
}

// The camera no longer held on the hotel (nor on a unit in it).
void clear_hotel_focus()
{
    world_view.set_follow_unit(0);
}

// A floor step; the hotel focus goes when the view moved.
void step_floor(int32_t d)
{
    if (world_view.step_floor(d))
        clear_hotel_focus();
}

bool info_visible()
{
    const Menu* m = menu(menu_info);
    return m && m->is_visible();
}

Floor* current_floor()
{
    return world_view.focus_floor ? floor_list.get(world_view.focus_floor) : nullptr;
}

// Inside a firm: a current floor whose row exists and is not land.
bool inside_firm(const Floor* f)
{
    // Also covers the null floor, so code that runs when this is true may use the floor pointer
    // without another test.
    return f && f->row_record() && f->row_kind() != floor_kind_land;
}

Firm* firm_of(const Floor* f)
{
    return f && f->firm ? firm_list.get(f->firm) : nullptr;
}

// Without a firm or its table row the count is 0.
int32_t top_floor_of(const Firm* firm)
{
    const FirmDefRow* r = firm ? firm->row_record() : nullptr;
    return r ? static_cast<int32_t>(r->floor_count) : 0;
}

const char* town_display_name(const Town* t, char* out, size_t size)
{
    const TownRecord* r = t ? town_res.row(t->town_row) : nullptr;
    if (!r)
        return nullptr;
    // The length is bounded by both the field and the buffer, so a name that fills its field
    // without a terminator is still copied correctly. The size must be at least 1, since one byte
    // is kept for the terminator added below.
    const size_t n = strnlen(r->display_name, std::min(sizeof r->display_name, size - 1));
    std::memcpy(out, r->display_name, n);
    out[n] = '\0';
    return out;
}

// Counts only slots that hold a town; empty slots within the array add nothing.
int32_t existing_towns()
{
    int32_t n = 0;
    for (int32_t i = 1; i <= town_array.count(); ++i)
        n += town_array.get(i) != nullptr;
    return n;
}

// Tests the press itself, unlike right_clicked, which waits for the button's release.
bool pressed(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    return o && o->left_pressed();
}

bool right_clicked(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    return o && o->right_released();
}

void set_held_look(uint32_t control, bool on)
{
    if (DialogObject* o = Menu::object_of(control))
        o->set_option_flag1(on);
}

void show_if(uint32_t control, bool on)
{
    if (on)
        Menu::show_control(control);
    else
        Menu::hide_control(control);
}

// On false the four outputs are left untouched. With need_active set, a control that exists but is
// not active counts as missing.
bool rect_of(uint32_t control, bool need_active, int32_t& l, int32_t& t, int32_t& r, int32_t& b)
{
    const DialogObject* o = Menu::object_of(control);
    if (!o || (need_active && !o->is_active()))
        return false;
    l = o->rect.x1;
    t = o->rect.y1;
    r = o->rect.x2;
    b = o->rect.y2;
    return true;
}

} // namespace

TopMenu::TopMenu()
{
    TopMenu::release();
}

TopMenu::~TopMenu()
{
    TopMenu::release();
}

bool TopMenu::create(uint32_t parent)
{
    release();
    // The pending town is dropped here and not in release, so a release alone leaves it set.
    town_choice = 0;
    if (!create_layout_dialog("TopMenu", parent))
        return false;
    up_button = find_layout_control("TopMenuUpButton");
    down_button = find_layout_control("TopMenuDownButton");
    leave_firm_button = find_layout_control("TopMenuQuitFirmButton");
    stop_button = find_layout_control("TopMenuStopButton");
    normal_speed_button = find_layout_control("TopMenuNormalSpeedButton");
    fast_speed_button = find_layout_control("TopMenuFast1SpeedButton");
    fastest_speed_button = find_layout_control("TopMenuFast2SpeedButton");
    game_menu_button = find_layout_control("TopMenuMainMenuButton");
    info_button = find_layout_control("TopMenu_InforButton");
    next_firm_button = find_layout_control("TopMenu_NextFirmButton");
    enter_firm_button = find_layout_control("TopMenuEnterFirmButton");
    floor_button = find_layout_control("TopMenuFloorButton");
    left_arrow_button = find_layout_control("TopMenu_Left_Arrow_Button");
    right_arrow_button = find_layout_control("TopMenu_Right_Arrow_Button");
    week_skip_button = find_layout_control("TopMenuFast7DayButton");
    floor_text = find_layout_control("TopMenuFloorText");
    cash_text = find_layout_control("TopMenuCashText");
    profit_text = find_layout_control("TopMenuProfitText");
    time_text = find_layout_control("TopMenuTimeText");
    town_text = find_layout_control("TopMenuTownText");
    return true;
}

void TopMenu::release()
{
    up_button = down_button = leave_firm_button = stop_button = 0;
    normal_speed_button = fast_speed_button = fastest_speed_button = 0;
    game_menu_button = info_button = next_firm_button = 0;
    enter_firm_button = floor_button = left_arrow_button = 0;
    right_arrow_button = week_skip_button = 0;
    floor_text = cash_text = profit_text = time_text = town_text = 0;
    // The value -1 matches neither state, so the next update is sure to set the help texts.
    info_help_shown = -1;
    Menu::release();
}

// Converts minutes of the day to a 12-hour clock. Minute 785 gives hour 13 and minute 5, shown as
// 1:05 PM; minute 30 has hour 0 and becomes 12:30 AM, while minute 720 stays 12 and turns to PM.
const char* TopMenu::clock_text(char* out, size_t size, int32_t day, float minute)
{
    const int32_t hour = static_cast<int32_t>(minute / 60.0f);
    const int32_t min = static_cast<int32_t>(minute) % 60;
    const char* suffix = "AM";
    int32_t shown = hour;
    if (hour == 0)
        shown = 12;
    if (hour >= 12) {
        suffix = "PM";
        if (hour > 12)
            shown = hour - 12;
    }
    const char* date_text = date.to_text(day, 0, 0);
    // Minutes below 10 take the second format, which puts a literal zero before them.
    std::snprintf(out, size, min >= 10 ? "%s   %d:%d %s" : "%s   %d:0%d %s", date_text, shown, min,
                  suffix);
    return out;
}

const char* TopMenu::cash_text_of(char* out, size_t size, double cash)
{
    // The size is formatted without its sign, so that the minus can stand before the dollar sign:
    // -500 becomes -$500.
    const int32_t whole = Misc::round(std::fabs(cash));
    std::snprintf(out, size, "%s%s", cash < 0 ? "-$" : "$", Misc::int_to_text(whole, 1));
    return out;
}

// Text and colour are chosen together so that they cannot disagree. A profit of exactly zero takes
// the plain dollar sign and the even colour.
const char* TopMenu::profit_text_of(char* out, size_t size, double profit, uint32_t& colour)
{
    const char* prefix = "$";
    colour = profit_even_colour;
    if (profit > 0) {
        prefix = "+$";
        colour = profit_up_colour;
    } else if (profit < 0) {
        prefix = "-$";
        colour = profit_down_colour;
    }
    std::snprintf(out, size, "%s%s", prefix, Misc::int_to_text(Misc::round(std::fabs(profit)), 1));
    return out;
}

void TopMenu::update()
{
    if (!is_visible())
        return;
    Floor* floor = current_floor();
    const bool inside = inside_firm(floor);
    Firm* firm = firm_of(floor);
    char text[256];

    if (inside) {
        // Here inside guarantees a floor, but not a firm, so the firm is tested separately.
        std::snprintf(text, sizeof text, "%d/%d", floor->level, firm ? firm->floor_count() : 0);
        refresh_control_text(floor_text, text);
        show_control(floor_text);
    } else {
        hide_control(floor_text);
    }
    show_if(up_button, inside);
    show_if(down_button, inside);
    show_if(floor_button, inside);

    const bool info = info_visible();
    if (DialogObject* o = object_of(info_button)) {
        o->set_option_flag1(info);
        // The help texts are replaced only when the information menu opens or closes, not on every
        // update.
        if (info_help_shown != int8_t(info)) {
            o->set_text_res("HELP", info ? "INFO_Instead" : "INFO");
            o->set_text_res2("HELP", info ? "INFO_InsteadD" : "INFOD");
            info_help_shown = int8_t(info);
        }
    }
    show_if(leave_firm_button, inside);

    Town* town = town_array.current_town();
    const bool no_floor = world_view.focus_floor == 0;
    // Offered only outside a hotel, with the information menu closed and at least one hotel of the
    // player's group in the current town.
    show_if(next_firm_button, no_floor && !info && town &&
                                  town->count_hotels_of_group(group_list.player_group_number) >= 1);
    show_if(enter_firm_button, no_floor && world_view.duzav_at_camera() != 0);
    // The condition covers both tests: with a floor and a current town the arrows need two hotels
    // in that town, otherwise they need two existing towns.
    const bool arrows = !no_floor && town ? town->count_hotels() >= 2 : existing_towns() > 1;
    show_if(left_arrow_button, arrows);
    show_if(right_arrow_button, arrows);

    if (const Group* g = group_list.get(group_list.player_group_number)) {
        refresh_control_text(cash_text, cash_text_of(text, sizeof text, g->cash));
        uint32_t colour = profit_even_colour;
        profit_text_of(text, sizeof text,
                       static_cast<double>(g->income_30_days()) - g->expense_30_days(), colour);
        refresh_control_text(profit_text, text);
        DialogText* t = nullptr;
        if (dialog_manager.find_text(profit_text, t))
            t->set_colour_at(0, colour);
    }

    refresh_control_text(time_text,
                         clock_text(text, sizeof text, game_clock.day, game_clock.minute));

    if (!no_floor) {
        // Inside a hotel the line shows the firm's name. Outside, a pending town choice comes
        // before the current town, so the arrows have a visible effect before the view moves. If
        // no name is found, the old text stays.
        if (firm)
            set_control_text(town_text, firm->name, sizeof firm->name);
    } else if (town_choice && town_display_name(town_array.get(town_choice), text, sizeof text)) {
        refresh_control_text(town_text, text);
    } else if (town_display_name(town, text, sizeof text)) {
        refresh_control_text(town_text, text);
    }

    const float speed = game_sys.speed;
    // The bands exclude each other, so at most one speed button looks held: 7 lights the fast
    // button, and 0.5 lights none, not even stop.
    const bool fastest = speed >= 10.0f;
    const bool fast = !fastest && speed >= 5.0f;
    const bool normal = !fastest && !fast && speed >= 1.0f;
    set_held_look(fastest_speed_button, fastest);
    set_held_look(fast_speed_button, fast);
    set_held_look(normal_speed_button, normal);
    set_held_look(stop_button, speed <= 0.0f);
}

void TopMenu::process()
{
    if (!is_visible())
        return;
    // Floor steps first; a right click on the down button ends the pass.
    if (clicked(up_button))
        step_floor(1);
    if (right_clicked(up_button)) {
        const Floor* f = current_floor();
        const int32_t top = top_floor_of(firm_of(f));
        if (f && f->level != top) {
            clear_hotel_focus();
            // The step is the distance to the top floor: from level 3 of 10 it is 7. The hotel
            // focus is cleared beforehand, whether or not the view then moves.
            world_view.step_floor(top - f->level);
        }
    } else if (clicked(down_button)) {
        step_floor(-1);
    }
    if (right_clicked(down_button)) {
        const Floor* f = current_floor();
        if (f && f->level != 1) {
            clear_hotel_focus();
            // Goes to level 1 in one step: from level 4 the distance is 1 - 4 = -3.
            world_view.step_floor(1 - f->level);
        }
        return;
    }

    // One chain, so the first button that matches wins and the rest are not looked at in this
    // pass.
    if (clicked(leave_firm_button)) {
        clear_hotel_focus();
        world_view.view_duzav_outside(true);
    } else if (clicked(stop_button)) {
        game_sys.set_speed(0.0f);
    } else if (clicked(normal_speed_button)) {
        game_sys.set_speed(1.0f);
    } else if (clicked(fast_speed_button)) {
        game_sys.set_speed(5.0f);
    } else if (clicked(fastest_speed_button)) {
        game_sys.set_speed(10.0f);
        // Unlike the other speed buttons, this one also pauses the game system and opens the
        // time-advance box.
        game_sys.pause();
        menu_manager.show_menu(menu_time_advanced);
    } else if (clicked(game_menu_button)) {
        menu_manager.show_menu(menu_game);
    } else if (clicked(info_button)) {
        Menu* info = menu(menu_info);
        // The button toggles the menu; if the manager does not have it yet, the request goes to
        // show_menu.
        if (info && info->is_visible())
            info->hide();
        else
            menu_manager.show_menu(menu_info);
    } else if (pressed(next_firm_button)) {
        if (Town* t = town_array.current_town())
            t->next_duzav(1);
    } else if (pressed(enter_firm_button)) {
        // The hotel at the camera is looked up again at the press, because the button's visibility
        // dates from the last update.
        if (const int32_t firm = world_view.duzav_at_camera()) {
            clear_hotel_focus();
            view_input.select_duzav(firm, true);
        }
    } else if (pressed(floor_button)) {
        if (current_floor())
            menu_manager.show_menu(menu_floor_chooser);
    } else if (pressed(left_arrow_button)) {
        step_hotel_or_town(-1);
    } else if (pressed(right_arrow_button)) {
        step_hotel_or_town(1);
    } else if (pressed(week_skip_button)) {
        week_skip();
    }
}

// Has two modes. With a current floor it moves the view to the next or previous hotel of the same
// town at once; without one it only changes the pending town.
void TopMenu::step_hotel_or_town(int32_t d)
{
    if (const Floor* f = current_floor()) {
        const Firm* firm = firm_of(f);
        Town* town = firm ? town_array.get(firm->town) : nullptr;
        // A result of 0 means there is no other hotel to go to, and the view and focus are left as
        // they are.
        const int32_t other = town ? town->duzav_after(firm->number, d) : 0;
        if (!other)
            return;
        clear_hotel_focus();
        world_view.view_duzav_outside(false);
        view_input.select_duzav(other, false);
        // The information menu stays open on the hotel now shown.
        if (const Floor* now = current_floor())
            if (auto* details = static_cast<InfoSubMenuDuzavDetails*>(menu(menu_duzav_details)))
                details->firm_number = now->firm;
        return;
    }
    menu_manager.hide_all_menus();
    const int32_t slots = town_array.count();
    // The first arrow press starts from the current town; later presses go on from the pending
    // one.
    if (!town_choice)
        town_choice = town_array.current;
    // Each press restarts the wait, so quick presses can run past several towns before one is
    // taken.
    last_arrow_time = game_sys.last_frame_stamp;
    if (slots <= 0)
        return;
    // One pass over the slots at most: with no town at all the choice would
    // never settle.
    int32_t c = town_choice;
    for (int32_t i = 0; i < slots; ++i) {
        c += d;
        // Wraps at both ends. With 4 slots, a step of 1 from slot 4 gives 5 and becomes 1; if slot
        // 1 is empty, the loop goes on to 2. The current town also ends the search, so a full
        // round stops there.
        if (c < 1)
            c = slots;
        else if (c > slots)
            c = 1;
        if (town_array.get(c) || c == town_array.current)
            break;
    }
    town_choice = c;
}

// Returns the pending town once more than town_choice_wait_ms has passed since the last arrow
// press, and 0 before that. With clear false the caller can look at the choice without using it
// up.
int32_t TopMenu::take_town_choice(bool clear)
{
    if (!town_choice || game_sys.last_frame_stamp - last_arrow_time <= town_choice_wait_ms)
        return 0;
    const int32_t c = town_choice;
    // Coming back to the current town needs no move, so the choice is used up if asked and 0 is
    // returned.
    if (town_array.get(c) && c == town_array.current) {
        if (clear)
            town_choice = 0;
        return 0;
    }
    if (clear)
        town_choice = 0;
    // A choice that names no town is not taken.
    return town_array.get(c) ? c : 0;
}

void TopMenu::week_skip()
{
    // The same week as the shortcut's.
    hotkey_time_advance();
}

bool TopMenu::get_enter_firm_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(enter_firm_button, true, l, t, r, b);
}

bool TopMenu::get_normal_speed_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(normal_speed_button, false, l, t, r, b);
}

// Builds one rectangle from two controls: left and top from the floor button, right and bottom
// from the up button. With (10, 5, 30, 25) and (32, 5, 52, 25) the result is (10, 5, 52, 25). This
// holds both buttons only while the up button lies to the right and no higher at its bottom edge.
// If just the up button is missing, l and t have already been written when false is returned.
bool TopMenu::get_floor_buttons_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    int32_t l2, t2, r2, b2, ignore1, ignore2;
    if (!rect_of(floor_button, false, l, t, ignore1, ignore2) ||
        !rect_of(up_button, false, l2, t2, r2, b2))
        return false;
    r = r2;
    b = b2;
    return true;
}

bool TopMenu::get_up_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(up_button, false, l, t, r, b);
}

// Requires an active button, as the enter-firm and main menu variants do; the speed, floor and up
// variants need only that the control exists.
bool TopMenu::get_info_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(info_button, true, l, t, r, b);
}

bool TopMenu::get_main_menu_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(game_menu_button, true, l, t, r, b);
}
