/*
 * Turns the frame's key into one action of the game screen. hotkey_dispatch checks the guard, maps
 * the key to a handler in one switch and then offers the same input to the cheat keys, which read
 * the Ctrl combinations the switch ignores. Handlers that need a focused floor, a build mode or an
 * open list test for it themselves and do nothing when it is missing. They share the view's
 * focused floor, the floor edit's selection and the input record; a handler that opens a window
 * may clear the key, so code that runs later in the frame no longer sees it.
 */
#include "flow/Hotkeys.h"

#include "build/FloorEdit.h"
#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/KeyToChar.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "ensound/Photos.h"
#include "ensound/SoundFx.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "flow/Profile.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "services/DetailServices.h"
#include "services/ScreenServices.h"
#include "tables/TextureRes.h"
#include "units/Unit.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cstring>
#include <string>

namespace {

constexpr int menu_time_advance = 17;
constexpr int menu_news_box = 46;
constexpr int menu_message_log = 47;
constexpr int menu_save_game = 44;
constexpr int menu_load_game = 45;
constexpr int menu_save_layout = 40;
constexpr int menu_load_layout = 41;
constexpr int menu_info = 51;
constexpr int menu_unit_detail = 28;
constexpr int menu_gallery = 60;
constexpr int menu_all_rooms = 35;
constexpr int menu_all_staff = 36;
constexpr int menu_all_customers = 37;
constexpr int room_kinds = 32;
constexpr float cheat_money = 100000.0f;
constexpr int32_t cheat_medals = 10;
constexpr int32_t days_a_week = 7;

// Null both when no floor is focused (0) and when the list has no floor of that number, so callers
// need only the one test.
Floor* focused_floor()
{
    return world_view.focus_floor ? floor_list.get(world_view.focus_floor) : nullptr;
}

// The tutorial's first chapter and the sandbox keep the build lists closed.
bool build_lists_allowed()
{
    return game.scenario != 1 && game.sandbox_row == 0;
}

// Tab, Space and backquote put the focused floor in the build mode's hand,
// unless the build mode already holds something on it.
void highlight_focused(FloorEdit& fe)
{
    // All four ids must be 0. If even one is set, the highlight stays as it was and the selection
    // is kept.
    if (!fe.selected_layout && !fe.selected_room_area && !fe.selected_room &&
        !fe.selected_layout_area)
        fe.highlight_floor(world_view.focus_floor);
}

// What the texture keys change: one of the three, with the room kind and
// firm type whose rows are allowed.
struct SurfaceTarget
{
    LayoutArea* area = nullptr;
    Layout* layout = nullptr;
    Floor* floor = nullptr;
    int32_t room_type = 0;
    int32_t firm_type = 0;
};

// Fills a freshly made target: the pointers are not cleared here, so a reused one could keep an
// old choice. On success exactly one of the three is set, and callers rely on that when they test
// area, then layout, and take the floor for granted.
bool surface_target(SurfaceTarget& t)
{
    FloorEdit* fe = view_input.floor_edit;
    const Floor* focused = focused_floor();
    if (!fe || !focused)
        return false;
    // A layout area counts only if its room area still resolves, and a layout only if its room
    // does; otherwise the choice falls through to the next wider target and at last to the
    // highlighted floor.
    if (LayoutArea* la = layout_area_list.get(fe->selected_layout_area);
        la && room_area_list.get(fe->selected_room_area))
        t.area = la;
    else if (Layout* l = layout_list.get(fe->selected_layout);
             l && room_list.get(fe->selected_room))
        t.layout = l;
    else
        t.floor = floor_list.get(fe->highlighted_floor);
    if (!t.area && !t.layout && !t.floor)
        return false;
    t.room_type = fe->selected_item_class();
    // The firm type comes from the focused floor's firm, whichever target was chosen, and is 0
    // when that firm is not found.
    const Firm* firm = firm_list.get(focused->firm);
    t.firm_type = firm ? firm->type_id() : 0;
    return true;
}

// Uses up the frame's key. Both the code and the character go, and hotkey_cheats, which runs after
// the switch, stops on a zero ev_key.
void clear_key()
{
    input.ev_key = 0;
    input.ev_char = 0;
}

// The text of the key in section "Cheat", with up to two numbers filled in.
void cheat_notice(const char* key, int32_t a = 0, int32_t b = 0)
{
    TextCollection::Entry* e = nullptr;
    // A missing text only loses the notice; the callers have already made their change.
    if (!dialog_res_sets.texts.find("Cheat", key, e) || !e)
        return;
    // The table's text is no format: only its "%d" take the numbers.
    std::string text;
    const int32_t numbers[2] = {a, b};
    int used = 0;
    for (const char* c = e->text; *c; ++c) {
        // With 3 and 2, "%d items, %d sets" becomes "3 items, 2 sets". A third "%d" and any other
        // percent sign are copied as they stand. At the last character c[1] is the terminating
        // zero, so looking ahead stays within the string.
        if (c[0] == '%' && c[1] == 'd' && used < 2) {
            text += std::to_string(numbers[used++]);
            ++c;
        } else {
            text += *c;
        }
    }
    menu_services().show_notice(text.c_str());
}

bool ctrl_letter(char letter)
{
    return key_to_char(input.ev_key, input.ev_modifiers, static_cast<uint16_t>(letter),
                       key_ctrl | key_any_shift | key_lower_match) != 0;
}

// The view no longer held on the hotel, nor on a unit in it.
void drop_hotel_focus()
{
    world_view.set_follow_unit(0);
}

// The callers pair view 3 with input mode 2, view 4 with mode 3 and view 5 with mode 4. The two
// must change together, or the input would be handled for a view that is not shown.
void blend_and_focus(int32_t view, int32_t mode)
{
    world_view.blend_to_view(view);
    view_input.set_mode(mode);
    drop_hotel_focus();
}

} // namespace

bool hotkey_guard()
{
    return game_sys.screen == GameSys::screen_game &&
           (game_sys.modal_menus == 0 || menu_services().visible(menu_info));
}

bool hotkey_capture_allowed()
{
    return game_sys.screen == GameSys::screen_game && game_sys.modal_menus == 0;
}

void hotkey_time_advance()
{
    for (int32_t n = 1; n <= firm_list.count(); ++n) {
        Firm* firm = firm_list.get(n);
        if (!firm)
            continue;
        firm->check_staff(1);
        // Floors are taken from the highest number down to 1, with the count read once at the
        // start; numbers that give no floor are skipped.
        for (int32_t i = firm->floor_count(); i >= 1; --i)
            if (Floor* f = firm->get_floor(i))
                f->daily_process();
        for (int32_t i = firm->outdoor_floor_count(); i >= 1; --i)
            if (Floor* f = firm->get_outdoor_floor(i))
                f->daily_process();
    }
    // Follows the staff checks and floor steps of all firms, so opinions that those steps resolve
    // are dropped too.
    OpinionList::purge_resolved();
    game_sys.fast_forward = 1;
    // The target is an absolute day: started on day 12, the fast forward is set to day 19.
    game_sys.fast_forward_day = game_clock.day + days_a_week;
}

void hotkey_step_unit(int32_t direction)
{
    const Floor* f = focused_floor();
    const Firm* firm = f ? firm_list.get(f->firm) : nullptr;
    if (!firm || menu_services().visible(menu_unit_detail))
        return;
    const int32_t n = firm->unit_count();
    for (int32_t k = 0; k < n; ++k) {
        // Unit numbers start at 1. With five units, -1 tries 5, 4, 3, 2, 1 and +1 tries 1 to 5,
        // stopping at the first unit whose customer is not 0. The search starts from the end of
        // the list each time and keeps no position between calls.
        const Unit* u = firm->get_unit(direction < 0 ? n - k : k + 1);
        if (!u || u->customer == 0)
            continue;
        detail_services().unit_detail_set_unit(u->unit_number);
        menu_services().show(menu_unit_detail);
        world_view.focus_object(u->unit_number);
        // Cleared only when a guest was found and the window opened; otherwise the key stays for
        // later readers.
        clear_key();
        return;
    }
}

void hotkey_cycle_surface(int32_t kind, int32_t direction)
{
    SurfaceTarget t;
    // Kind 0 is the floor, 1 the wall and 4 the ceiling. The setters below treat whatever is not 0
    // or 1 as the ceiling, so other kinds must be turned away here.
    if ((kind != 0 && kind != 1 && kind != 4) || !surface_target(t))
        return;
    const int32_t now = t.area     ? t.area->texture_of(kind)
                        : t.layout ? t.layout->texture_of(kind)
                                   : t.floor->texture_id(kind);
    const int32_t next =
        texture_res.step_allowed_row(now, t.firm_type, t.room_type, kind, direction);
    // Getting the same row back means there is nothing to change to, and the setters are not
    // called.
    if (next == now)
        return;
    if (t.floor) {
        if (kind == 0)
            t.floor->set_floor_texture(next);
        else if (kind == 1)
            t.floor->set_inner_wall_texture(next);
        else
            t.floor->set_ceiling_texture(next);
        return;
    }
    // Layouts and layout areas name their setters alike, so one generic lambda serves both. A
    // floor calls its wall setter set_inner_wall_texture and therefore has its own branch above.
    auto set = [&](auto& s) {
        if (kind == 0)
            s.set_floor_texture(next);
        else if (kind == 1)
            s.set_wall_texture(next);
        else
            s.set_ceiling_texture(next);
    };
    if (t.area)
        set(*t.area);
    else
        set(*t.layout);
}

void hotkey_surface_action(int32_t direction)
{
    SurfaceTarget t;
    if (!surface_target(t))
        return;
    const int32_t now = t.area     ? t.area->texture_set_row()
                        : t.layout ? t.layout->texture_set_row()
                                   : t.floor->texture_set_row();
    const int32_t next = set_t_res.step_allowed_row(now, t.firm_type, t.room_type, direction);
    // Besides an unchanged row, 0 is refused as well: it stands for no texture set, and there is
    // nothing to apply.
    if (next == now || next == 0)
        return;
    if (t.area)
        t.area->apply_texture_set(next);
    else if (t.layout)
        t.layout->apply_texture_set(next);
    else
        t.floor->apply_texture_set(next);
}

void hotkey_default_texture()
{
    SurfaceTarget t;
    // A bare floor has no room kind to store defaults under, so only an area or a layout will do.
    if (!surface_target(t) || t.floor)
        return;
    const int32_t kind = t.area ? t.area->kind : t.layout->kind;
    // Kind k is stored in row k + 1, so the upper test is on kind + 1. If there were 20 triples,
    // kind 18 would be the last accepted, going to row 19. The lowest row written is 2, for kind
    // 1.
    if (kind < 1 || kind + 1 >= GameSettings::room_texture_triples)
        return;
    // Stored where new layouts of the kind read their defaults.
    const int32_t surfaces[3] = {0, 1, 4};
    // The columns are packed: surfaces 0, 1 and 4 go to columns 0, 1 and 2, so the ceiling is
    // found at 2, not at 4.
    for (int i = 0; i < 3; ++i)
        game_settings.gs.room_textures[kind + 1][i] =
            t.area ? t.area->texture_of(surfaces[i]) : t.layout->texture_of(surfaces[i]);
    TextCollection::Entry* e = nullptr;
    if (!dialog_res_sets.texts.find("Cheat", "DefaultTexture", e) || !e)
        return;
    // The kind's name is an argument, never part of a format.
    const RoomRow* row = room_res.row(kind);
    std::string text = e->text;
    // Only the first "%s" is replaced. The row's name is a fixed array that may be filled to its
    // end without a terminator, hence the bounded length; an unknown kind gives an empty name.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2,
                     row ? std::string(row->name, strnlen(row->name, sizeof row->name)) : "");
    menu_services().show_notice(text.c_str());
}

void hotkey_news_box()
{
    menu_services().hide(menu_news_box);
}

void hotkey_apply_item()
{
    FloorEdit* fe = view_input.floor_edit;
    if (!focused_floor() || !fe)
        return;
    highlight_focused(*fe);
    fe->open_texture_list();
}

void hotkey_item_menu()
{
    if (focused_floor())
        menu_services().item_menu_key();
}

void hotkey_open_item_menu()
{
    FloorEdit* fe = view_input.floor_edit;
    if (!build_lists_allowed() || !focused_floor() || !fe)
        return;
    highlight_focused(*fe);
    fe->open_item_menu();
}

void hotkey_land_mode()
{
    if (!build_lists_allowed())
        return;
    bool open = false;
    // A selected place decides alone: if its land is not bought, the focused floor is not asked,
    // even when it is a land floor.
    if (const Place* p = place_list.get(world_view.selected_place)) {
        const Land* land = p->get_land();
        open = land && land->is_bought();
    } else if (const Floor* f = focused_floor()) {
        open = f->row_kind() == FloorRow::kind_land;
    }
    if (open)
        menu_services().open_land_mode();
}

void hotkey_apply_layout()
{
    FloorEdit* fe = view_input.floor_edit;
    if (!build_lists_allowed() || !focused_floor() || !fe)
        return;
    highlight_focused(*fe);
    fe->open_room_type_list();
}

void hotkey_view_duzav()
{
    if (focused_floor())
        blend_and_focus(4, 3);
}

void hotkey_view_outside()
{
    if (focused_floor())
        blend_and_focus(3, 2);
}

void hotkey_view_floor()
{
    // Looked up once before the view calls, so display mode 0 goes to the floor that was focused
    // when the key came.
    Floor* f = focused_floor();
    if (!f)
        return;
    blend_and_focus(5, 4);
    world_view.view5_floor_cell();
    f->set_display_mode(0);
}

void hotkey_toggle_bottom_menu()
{
    MenuServices& m = menu_services();
    if (m.bottom_bar_expanded())
        m.bottom_bar_collapse();
    else
        m.bottom_bar_expand();
}

void hotkey_load_game()
{
    menu_services().open_file_screen(menu_load_game);
}

void hotkey_save_game()
{
    menu_services().open_file_screen(menu_save_game);
}

void hotkey_message_log()
{
    MenuServices& m = menu_services();
    if (m.visible(menu_message_log))
        m.hide(menu_message_log);
    else
        m.show(menu_message_log);
}

void hotkey_options()
{
    menu_services().open_options();
}

void hotkey_capture()
{
    // The dispatch guard also lets keys through while the information menu shows, but a photo
    // needs a screen with no modal menu, so the stricter test is made here.
    if (!hotkey_capture_allowed())
        return;
    sound_fx.play("I_BUTTON_CAPTURE_CLICK");
    const int32_t* s = Photos::take_sizes;
    snapshots.take(s[0], s[1], s[2], s[3]);
    uint8_t restriction = 0;
    // The gallery is marked for refresh only if the menu exists, so that it picks up the new
    // photo. The restriction value is demanded by the call and not used.
    if (menu_services().get_menu(menu_gallery, restriction))
        menu_services().set_refresh(menu_gallery);
}

void hotkey_floor_mode(int32_t mode)
{
    if (Floor* f = focused_floor())
        f->set_display_mode(mode);
}

void hotkey_info_menu()
{
    MenuServices& m = menu_services();
    if (m.visible(menu_info))
        return;
    m.show(menu_info);
    // The key is cleared only when this call opened the menu, so that it does not act a second
    // time on the menu it has just brought up.
    clear_key();
}

void hotkey_score_page(int8_t page)
{
    if (game.sandbox_row != 0)
        return;
    if (page == 1)
        detail_services().info_menu_open_score_and_goal_a();
    else
        detail_services().info_menu_open_score_and_goal_b();
}

void hotkey_duzav_info()
{
    // Must come first: in the town view it makes the hotel at the camera the current one before
    // the details open. The menu opens even if no hotel was found.
    hotkey_select_duzav();
    detail_services().info_menu_open_duzav_details_a();
}

void hotkey_market_research()
{
    detail_services().info_menu_open_market_research();
}

void hotkey_select_duzav()
{
    // A focused floor means a hotel is already chosen, and it is kept. Otherwise 0 from the camera
    // means there is no hotel there and nothing is selected.
    if (focused_floor())
        return;
    if (const int32_t hotel = world_view.duzav_at_camera())
        view_input.select_duzav(hotel, true);
}

namespace {

void show_firm_list(int menu)
{
    hotkey_select_duzav();
    // The focus is read after the selection, because selecting a hotel may be what sets it. If
    // there is still no floor, no list opens.
    if (const Floor* f = focused_floor())
        screen_services().show_firm_list(menu, f->firm);
}

} // namespace

void hotkey_customer_list()
{
    show_firm_list(menu_all_customers);
}

void hotkey_staff_list()
{
    show_firm_list(menu_all_staff);
}

void hotkey_room_list()
{
    show_firm_list(menu_all_rooms);
}

void hotkey_save_layout()
{
    menu_services().open_file_screen(menu_save_layout);
}

void hotkey_load_layout()
{
    menu_services().open_file_screen(menu_load_layout);
}

void hotkey_focus_duzav()
{
    if (!focused_floor())
        return;
    drop_hotel_focus();
    world_view.view_duzav_outside(true);
}

bool hotkey_cheats()
{
    if (!menu_services().cheat_mode_on() || !input.ev_key)
        return false;
    if (ctrl_letter('c')) {
        if (Group* g = group_list.get(group_list.player_group_number)) {
            g->add_to_account(0, cheat_money);
            g->add_to_account(5, cheat_money);
        }
    } else if (ctrl_letter('m')) {
        profile.add_points(cheat_medals);
    } else if (ctrl_letter('u')) {
        // The items are unlocked in their own statement because C++ leaves the order in which
        // arguments are evaluated open; this way they come before the sets. The guest items below
        // do the same.
        const int32_t items = profile.unlock_all_items();
        cheat_notice("UnlockItem", items, profile.unlock_all_item_sets());
    } else if (ctrl_letter('g')) {
        const int32_t items = profile.unlock_all_extra_items();
        cheat_notice("UnlockGuestItem", items, profile.unlock_all_extra_item_sets());
    } else if (ctrl_letter('r')) {
        // Kinds count from 1, so the loop includes room_kinds itself.
        for (int32_t k = 1; k <= room_kinds; ++k)
            game.unlock_room_type(k, 0);
        cheat_notice("UnlockRoom");
    } else if (ctrl_letter('h')) {
        menu_services().open_all_scenarios();
        cheat_notice("UnlockScenario");
    } else {
        return false;
    }
    return true;
}

void hotkey_dispatch()
{
    if (!hotkey_guard())
        return;
    using namespace HotkeyCode;
    // Ctrl combinations are the cheat keys' alone.
    const bool ctrl = key_to_char(input.ev_key, input.ev_modifiers, 0, key_ctrl | key_any_shift);
    const int32_t key = ctrl ? 0 : GameSys::current_key(input);
    switch (key) {
    case '0':
        game_sys.set_speed(0.0f);
        break;
    case '1':
        game_sys.set_speed(1.0f);
        break;
    case '2':
        game_sys.set_speed(5.0f);
        break;
    // Leaves the game paused behind the time advance menu, while '7' starts the week's fast
    // forward directly. The end of the game hides this menu again.
    case '3':
        game_sys.set_speed(10.0f);
        game_sys.pause();
        menu_services().show(menu_time_advance);
        break;
    case '7':
        hotkey_time_advance();
        break;
    case backspace:
        hotkey_news_box();
        break;
    case tab:
        hotkey_apply_item();
        break;
    case enter:
        hotkey_item_menu();
        break;
    case ' ':
        // Space tries both handlers, each with its own conditions. On a focused land floor with
        // the floor edit present, both can act.
        hotkey_open_item_menu();
        hotkey_land_mode();
        break;
    case '`':
        hotkey_apply_layout();
        break;
    case ',':
    case '.':
        hotkey_step_unit(key == ',' ? -1 : 1);
        break;
    // Characters arrive as typed, so both cases of a letter are listed. In each pair the left key
    // steps back and the right one forward: C and V for the floor, Z and X for the wall, B and N
    // for the ceiling.
    case 'c':
    case 'C':
    case 'v':
    case 'V':
        hotkey_cycle_surface(0, key == 'c' || key == 'C' ? -1 : 1);
        break;
    case 'z':
    case 'Z':
    case 'x':
    case 'X':
        hotkey_cycle_surface(1, key == 'z' || key == 'Z' ? -1 : 1);
        break;
    case 'b':
    case 'B':
    case 'n':
    case 'N':
        hotkey_cycle_surface(4, key == 'b' || key == 'B' ? -1 : 1);
        break;
    case 'd':
    case 'D':
    case 'f':
    case 'F':
        hotkey_surface_action(key == 'd' || key == 'D' ? -1 : 1);
        break;
    case 'u':
    case 'U':
        hotkey_default_texture();
        break;
    case 'e':
    case 'E':
        hotkey_view_duzav();
        break;
    case 'g':
    case 'G':
        hotkey_toggle_bottom_menu();
        break;
    case 'l':
    case 'L':
        hotkey_load_game();
        break;
    case 'm':
    case 'M':
        hotkey_message_log();
        break;
    case 'o':
    case 'O':
        hotkey_options();
        break;
    case 'p':
    case 'P':
        hotkey_capture();
        break;
    case 'q':
    case 'Q':
        hotkey_view_outside();
        break;
    case 'r':
    case 'R':
        hotkey_floor_mode(2);
        break;
    case 't':
    case 'T':
        hotkey_floor_mode(1);
        break;
    case 'y':
    case 'Y':
        hotkey_floor_mode(0);
        break;
    case 's':
    case 'S':
        hotkey_save_game();
        break;
    case 'w':
    case 'W':
        hotkey_view_floor();
        break;
    case f1:
        hotkey_info_menu();
        break;
    // Function keys are scan codes times 256, so adding 0x100 moves on by one key: 0x3b00 + 0x100
    // is 0x3c00, F2, and the next case is 0x3d00, F3.
    case f1 + 0x100:
        hotkey_select_duzav();
        break;
    case f1 + 0x200:
        hotkey_focus_duzav();
        break;
    case f4:
        hotkey_score_page(1);
        break;
    case f5:
        hotkey_score_page(0);
        break;
    case f6:
        hotkey_customer_list();
        break;
    case f7:
        hotkey_staff_list();
        break;
    case f8:
        hotkey_room_list();
        break;
    case f9:
        hotkey_duzav_info();
        break;
    case f10:
        hotkey_market_research();
        break;
    case f11:
        hotkey_save_layout();
        break;
    case f12:
        hotkey_load_layout();
        break;
    case page_up:
    case page_down:
        // The followed unit is let go only if the view really changed floor; at the top or bottom
        // it stays followed.
        if (world_view.step_floor(key == page_up ? 1 : -1))
            drop_hotel_focus();
        break;
    default:
        break;
    }
    // Runs after the switch for all keys, but acts only on Ctrl combinations, which the switch has
    // passed over, so one key press does not trigger both.
    hotkey_cheats();
}
