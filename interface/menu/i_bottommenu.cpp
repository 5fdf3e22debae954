/*
 * Runs a button bar that switches camera view and wall display, opens and closes firms, and
 * toggles other menus. create() looks up the controls by name and keeps their handles, which
 * release() sets back to 0. While the bar is visible, update() derives what is shown, enabled or
 * held from the focused floor, the selected place and the game's permissions, and process() acts
 * on at most one bar button per call. Button swaps made in process() are provisional, since
 * update() sets them again from the firm's real state.
 */
#include "menu/i_bottommenu.h"

#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogResSets.h"
#include "ensound/Photos.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "ilib/FormatText.h"
#include "menu/i_buyland.h"
#include "menu/i_landmode.h"
#include "screens/i_allcustomerlist.h"
#include "screens/i_allroomlist.h"
#include "screens/i_allstafflist.h"
#include "screens/i_gallery.h"
#include "screens/i_messagelogmenu.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

namespace {

constexpr int menu_item = 19;
constexpr int menu_buy_land_list = 32;
constexpr int menu_land_mode = 33;
constexpr int menu_all_rooms = 35;
constexpr int menu_all_staff = 36;
constexpr int menu_all_customers = 37;
constexpr int menu_message_log = 47;
constexpr int menu_capture_video = 59;
constexpr int menu_gallery = 60;
// Divides the floors into two groups: on a floor of this kind the bar offers the land buttons, on
// a floor of another kind the view, wall and list buttons.
constexpr int32_t floor_kind_land = 2;
// The scenario permissions the bar asks about.
constexpr int32_t can_build_hotel = 0;
constexpr int32_t can_buy_land = 7;
constexpr int32_t can_add_exterior_item = 8;
constexpr int32_t key_escape = 27;
// The display modes of the wall buttons, in their order.
constexpr int32_t wall_modes[3] = {2, 1, 0};
// An index means the same button here, in view_modes and in the view_names of create(), so a new
// order must be made in all three. Index 1, for example, blends to view_top_down and sets
// mode_top_down_map.
constexpr int32_t views[3] = {WorldView::view_overview, WorldView::view_top_down,
                              WorldView::view_floor_walk};
constexpr int32_t view_modes[3] = {ViewInput::mode_overview_map, ViewInput::mode_top_down_map,
                                   ViewInput::mode_floor_walk};

Menu* menu(int n)
{
    // Null if the manager doesn't know the number, so the callers test the result.
    Menu* m = nullptr;
    return menu_manager.get_menu(n, m) ? m : nullptr;
}

bool menu_shown(int n)
{
    // Asks the menu object itself, while menu_dialog_active() below asks the menu's dialog. An
    // unknown menu counts as not shown in both.
    const Menu* m = menu(n);
    return m && m->is_visible();
}

bool menu_dialog_active(int n)
{
    DialogObject* d = nullptr;
    return menu_manager.get_menu_dialog(n, d) && d->is_active();
}

void hide_menu(int n)
{
    if (Menu* m = menu(n))
        m->hide();
}

Floor* focused_floor()
{
    return world_view.focus_floor ? floor_list.get(world_view.focus_floor) : nullptr;
}

Firm* firm_of(const Floor* f)
{
    // Null passes through: no floor, or a floor with firm 0, gives no firm. That lets callers
    // chain it directly on focused_floor().
    return f && f->firm ? firm_list.get(f->firm) : nullptr;
}

// The firm owning the land of the selected place; none when not bought.
Firm* selected_firm()
{
    const Place* p =
        world_view.selected_place ? place_list.get(world_view.selected_place) : nullptr;
    const Land* land = p ? p->get_land() : nullptr;
    return land && land->is_bought() ? firm_list.get(land->owner_firm()) : nullptr;
}

bool sandbox_game()
{
    return game.sandbox_row != 0;
}

// A game without a scenario allows everything.
bool scenario_allows(int32_t permission)
{
    // A scenario number without a row in the table also allows everything, because only a row that
    // was found is asked.
    const ScenarioRow* s = game.scenario ? scenario_res.find(game.scenario) : nullptr;
    return !s || ScenarioRes::can(*s, permission);
}

template <class T> T* menu_as(int n)
{
    // The cast is unchecked, so T must be the class registered under that number. A missing menu
    // stays null and must be tested.
    return static_cast<T*>(menu(n));
}

// The camera no longer held on the hotel (nor on a unit in it).
void clear_hotel_focus()
{
    world_view.set_follow_unit(0);
}

bool pressed(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    return o && o->left_pressed();
}

// Offered: shown and enabled; otherwise hidden.
void set_shown(uint32_t control, bool on)
{
    if (DialogObject* o = Menu::object_of(control)) {
        if (on) {
            o->show();
            o->enable();
        } else {
            o->hide();
        }
    }
}

void set_held_look(uint32_t control, bool on)
{
    if (DialogObject* o = Menu::object_of(control))
        o->set_option_flag1(on);
}

const char* dialog_text(const char* section, const char* key)
{
    // A missing entry and an entry without text both give null, so callers keep the control's
    // present text instead of formatting a null string.
    TextCollection::Entry* e = nullptr;
    return dialog_res_sets.texts.find(section, key, e) && e && e->text ? e->text : nullptr;
}

bool rect_of(uint32_t control, bool need_active, int32_t& l, int32_t& t, int32_t& r, int32_t& b)
{
    // On false the four outputs are left untouched, so a caller may use them only after true. With
    // need_active a control that exists but is inactive fails too.
    const DialogObject* o = Menu::object_of(control);
    if (!o || (need_active && !o->is_active()))
        return false;
    l = o->rect.x1;
    t = o->rect.y1;
    r = o->rect.x2;
    b = o->rect.y2;
    return true;
}

void set_floor_walls(int32_t mode)
{
    if (Floor* f = focused_floor())
        f->set_display_mode(mode);
}

// A list menu's button: closes an open list, else opens it for the focused
// floor's firm.
template <class List> void toggle_list(int n)
{
    // With no focused floor and the list closed, nothing happens. The firm is assigned after
    // show_menu() has returned, and a floor without a firm passes on its 0.
    if (menu_shown(n)) {
        hide_menu(n);
    } else if (const Floor* f = focused_floor()) {
        menu_manager.show_menu(n);
        if (List* list = menu_as<List>(n))
            list->listed_firm = f->firm;
    }
}

} // namespace

BottomMenu::BottomMenu()
{
    // release() tests the three firm dialog handles and removes those that aren't 0, so they need
    // their initial values before this body runs.
    BottomMenu::release();
}

BottomMenu::~BottomMenu()
{
    BottomMenu::release();
}

bool BottomMenu::create(uint32_t parent)
{
    // Drops the handles and dialogs of an earlier create() first, so calling it again doesn't
    // leave the old firm dialogs behind. If the bar's dialog can't be made, the handles stay 0.
    release();
    popup.hide();
    if (!create_dialog("BottomMenu", parent))
        return false;
    // The two size buttons are looked up in the dialog itself and the rest in the group, because
    // collapse() hides the whole group while the max button must remain.
    bottom_group = find_in(dialog, "BottomGroup");
    min_button = find_in(dialog, "MinButton");
    max_button = find_in(dialog, "MaxButton");
    const char* view_names[3] = {"NormalViewButton", "TopViewButton", "FirstPersonViewButton"};
    const char* wall_names[3] = {"FloorOnlyButton", "InnerWallOnlyButton", "AllWallButton"};
    for (int i = 0; i < 3; ++i) {
        view_buttons[i] = find_in(bottom_group, view_names[i]);
        wall_buttons[i] = find_in(bottom_group, wall_names[i]);
    }
    item_button = find_in(bottom_group, "ItemButton");
    layout_button = find_in(bottom_group, "LayoutButton");
    open_firm_button = find_in(bottom_group, "OpenFirmButton");
    close_firm_button = find_in(bottom_group, "CloseFirmButton");
    photo_button = find_in(bottom_group, "PhotoButton");
    all_room_list_button = find_in(bottom_group, "AllRoomListButton");
    employee_button = find_in(bottom_group, "EmployeeButton");
    customer_button = find_in(bottom_group, "CustomerButton");
    buy_land_button = find_in(bottom_group, "BuyLandButton");
    create_building_button = find_in(bottom_group, "CreateBuildingButton");
    capture_video_button = find_in(bottom_group, "OpenCaptureVideoButton");
    gallery_button = find_in(bottom_group, "GalleryButton");
    message_log_button = find_in(bottom_group, "MessageLogButton");
    open_outdoor_firm_button = find_in(bottom_group, "OpenOutdoorFirmButton");
    close_outdoor_firm_button = find_in(bottom_group, "CloseOutdoorFirmButton");
    // The bar starts expanded: exactly one of the min and max buttons is meant to be active, and
    // is_expanded() reads the state from the min button.
    hide_control(max_button);
    return true;
}

void BottomMenu::release()
{
    bottom_group = min_button = max_button = 0;
    for (int i = 0; i < 3; ++i)
        view_buttons[i] = wall_buttons[i] = 0;
    item_button = layout_button = open_firm_button = close_firm_button = 0;
    photo_button = spare_button = all_room_list_button = employee_button = 0;
    customer_button = buy_land_button = create_building_button = 0;
    close_yes_button = close_no_button = 0;
    capture_video_button = gallery_button = message_log_button = 0;
    open_outdoor_firm_button = close_outdoor_firm_button = spare_button2 = 0;
    close_text = 0;
    // The value -1 matches neither 0 nor 1, so the first update() after a new create() sets the
    // help texts of both buttons.
    item_help_shown = building_help_shown = -1;
    // These three are created on demand with parent 0, not under the bar, so they are removed one
    // by one here. Zeroing the handle lets the next show function create the dialog again.
    for (uint32_t* d : {&open_firm_dialog, &reopen_firm_dialog, &close_firm_dialog}) {
        if (*d)
            dialog_manager.remove(*d);
        *d = 0;
    }
    popup.release();
    Menu::release();
}

bool BottomMenu::is_expanded() const
{
    const DialogObject* o = object_of(min_button);
    return o && o->is_active();
}

void BottomMenu::collapse()
{
    // Without a min button there is nothing to collapse, and the saved size stays untouched.
    if (!object_of(min_button))
        return;
    hide_control(min_button);
    hide_control(bottom_group);
    // The item menu is opened from a button inside the group, so it closes along with it.
    hide_menu(menu_item);
    show_control(max_button);
    DialogObject* bar = object_of(dialog);
    if (!bar)
        return;
    // The full size must be read before set_size() shrinks the bar to the max button, since
    // expand() restores exactly these two values.
    bar->get_size(saved_width, saved_height);
    if (const DialogObject* max = object_of(max_button)) {
        int32_t w = 0, h = 0;
        max->get_size(w, h);
        bar->set_size(w, h);
    }
}

void BottomMenu::expand()
{
    // Relies on the size saved by collapse(). The max button is hidden until then, so in the bar's
    // own flow the two calls alternate.
    if (!object_of(max_button))
        return;
    hide_control(max_button);
    show_control(min_button);
    show_control(bottom_group);
    if (DialogObject* bar = object_of(dialog))
        bar->set_size(saved_width, saved_height);
}

// The number is unused; only the flag chooses the dialog. Both dialogs are created on the first
// call, and showing one hides the other, so two notices never stand together.
void BottomMenu::show_open_firm_dialog(int32_t, bool reopened)
{
    if (!open_firm_dialog)
        open_firm_dialog = dialog_manager.create_from_desc("OpenFirmDialog", 0);
    if (!reopen_firm_dialog)
        reopen_firm_dialog = dialog_manager.create_from_desc("OpenReFirmDialog", 0);
    if (reopened) {
        hide_control(open_firm_dialog);
        show_control(reopen_firm_dialog);
    } else {
        show_control(open_firm_dialog);
        hide_control(reopen_firm_dialog);
    }
}

// Maps a firm kind to the number put into the shutdown text. Kinds 2 to 6 share one number: kind 5
// gives 2, kind 8 gives 4, and a kind outside 1 to 8 gives 0.
int32_t BottomMenu::shut_down_number(int32_t kind)
{
    if (kind == 1)
        return 1;
    if (kind >= 2 && kind <= 6)
        return 2;
    if (kind == 7)
        return 3;
    if (kind == 8)
        return 4;
    return 0;
}

void BottomMenu::show_close_firm_dialog(int32_t kind)
{
    // The button and text handles are found once, together with the dialog. release() clears them
    // with it, so they don't outlive the dialog they belong to.
    if (!close_firm_dialog) {
        close_firm_dialog = dialog_manager.create_from_desc("CloseFirmDialog", 0);
        close_yes_button = find_in(close_firm_dialog, "CloseFirmDialogYesB");
        close_no_button = find_in(close_firm_dialog, "CloseFirmDialogNoB");
        close_text = find_in(close_firm_dialog, "CloseFirmDialog_Text_01");
    }
    show_control(close_firm_dialog);
    // The text is formatted at each showing because the kind may differ from the last call; a
    // missing text leaves the control as it was.
    if (const char* f = dialog_text("ButtomMenu", "ShutDown"))
        set_control_text(close_text, format_text(f, shut_down_number(kind)));
}

void BottomMenu::process_close_firm_panel()
{
    // Does nothing while the dialog is absent or inactive, so a key or click elsewhere isn't taken
    // as an answer.
    const DialogObject* d = object_of(close_firm_dialog);
    if (!d || !d->is_active())
        return;
    if (clicked(close_yes_button)) {
        // The firm is looked up when the answer comes, not when the dialog opened. A focused floor
        // takes precedence over the selected place, as in update(), and if no firm is found the
        // dialog just closes.
        Firm* firm = world_view.focus_floor ? firm_of(focused_floor()) : selected_firm();
        if (firm)
            firm->close_down();
        hide_control(close_firm_dialog);
    }
    // Escape counts as No: the dialog goes and the firm stays open.
    if (GameSys::current_key(input) == key_escape || clicked(close_no_button))
        hide_control(close_firm_dialog);
}

void BottomMenu::update()
{
    if (!is_visible())
        return;
    popup.update();
    Floor* floor = focused_floor();
    // A floor without a row record is neither building nor land, so it falls into the else branch
    // below with the land buttons.
    const bool in_building = floor && floor->row_record() && floor->row_kind() != floor_kind_land;
    const bool land_floor = floor && floor->row_record() && floor->row_kind() == floor_kind_land;
    Firm* firm = firm_of(floor);
    // A selected place counts only while no floor is focused, which keeps the indoor and outdoor
    // firm buttons from being offered for two firms at once.
    Firm* selected = floor ? nullptr : selected_firm();
    const bool sandbox = sandbox_game();

    if (in_building) {
        // A building floor without a firm counts as closed and is offered the open button;
        // process() then finds no firm to activate.
        const bool open = firm && firm->is_open();
        set_shown(open_firm_button, !open);
        set_shown(close_firm_button, open);
        for (uint32_t c : {buy_land_button, create_building_button, open_outdoor_firm_button,
                           close_outdoor_firm_button})
            hide_control(c);
    } else {
        hide_control(open_firm_button);
        hide_control(close_firm_button);
        // A sandbox game has neither land buying nor building from the bar, so both buttons go
        // without asking the scenario.
        if (sandbox) {
            hide_control(buy_land_button);
            hide_control(create_building_button);
        } else {
            if (DialogObject* b = object_of(buy_land_button)) {
                b->show();
                if (scenario_allows(can_buy_land)) {
                    // The held look shows whether the land list is open. It is set only while the
                    // button is enabled.
                    b->enable();
                    b->set_option_flag1(menu_dialog_active(menu_buy_land_list));
                } else {
                    b->disable();
                }
            }
            if (DialogObject* b = object_of(create_building_button)) {
                b->show();
                // Forbidden only if both permissions are missing. A scenario that denies building
                // a hotel but allows exterior items keeps the button usable, since one menu serves
                // both.
                const bool forbidden =
                    !scenario_allows(can_build_hotel) && !scenario_allows(can_add_exterior_item);
                // The help texts are set only when the answer differs from the one last used; the
                // member keeps 0 or 1, or -1 before the first time.
                if (building_help_shown != int8_t(forbidden)) {
                    b->set_text_res3("HELP",
                                     forbidden ? "BuildMenuDisableScenario" : "BuildMenuDisable");
                    b->set_text_res4("HELP",
                                     forbidden ? "BuildMenuDisableDScenario" : "BuildMenuDisableD");
                    building_help_shown = int8_t(forbidden);
                }
                if (forbidden) {
                    b->disable();
                } else if (selected || land_floor) {
                    // Allowed, but it still needs a place to build on: either the firm of a
                    // selected place or a focused land floor.
                    b->enable();
                    b->set_option_flag1(menu_dialog_active(menu_land_mode));
                } else {
                    // Losing the selection also closes an open land mode menu, which would
                    // otherwise stay up with no place to work on.
                    hide_menu(menu_land_mode);
                    b->disable();
                }
            }
        }
        // The selected test comes first and guards both is_open() calls below, because a false
        // outdoor stops the evaluation before the pointer is used.
        const bool outdoor = selected && !land_floor;
        set_shown(open_outdoor_firm_button, outdoor && !selected->is_open());
        set_shown(close_outdoor_firm_button, outdoor && selected->is_open());
    }

    for (int i = 0; i < 3; ++i) {
        // The held look follows the camera's actual view, not the last click, so a view changed
        // from elsewhere is reflected too.
        set_held_look(view_buttons[i], world_view.current_view() == views[i]);
        set_shown(view_buttons[i], in_building);
        set_shown(wall_buttons[i], in_building);
        // The wall look comes from the game's display mode. With mode 2 the floor-only button at
        // index 0 is held, as wall_modes starts with 2.
        if (in_building)
            set_held_look(wall_buttons[i], game.floor_display_mode == wall_modes[i]);
    }
    for (uint32_t c : {all_room_list_button, employee_button, customer_button, message_log_button})
        set_shown(c, in_building);

    if (DialogObject* b = object_of(item_button)) {
        // Same scheme as the building button: the texts change only when the sandbox state differs
        // from the one last written.
        if (item_help_shown != int8_t(sandbox)) {
            b->set_text_res("HELP", sandbox ? "OBJ_DNS" : "OBJ_DN");
            b->set_text_res2("HELP", sandbox ? "OBJ_DNDS" : "OBJ_DND");
            item_help_shown = int8_t(sandbox);
        }
        // Shown only in a building: shown and hidden again on every other
        // frame, it would count as a change each time.
        if (in_building) {
            b->show();
            b->enable();
            b->set_option_flag1(menu_dialog_active(menu_item));
        } else {
            b->hide();
            // Leaving the building closes the item menu too, since its button is no longer there
            // to do it.
            hide_menu(menu_item);
        }
    }
}

void BottomMenu::process()
{
    if (!is_visible())
        return;
    // The popup's result is polled before the chain, so a notice created by a click below is first
    // polled on the next call.
    popup.poll_result();
    if (clicked(min_button)) {
        collapse();
    } else if (clicked(max_button)) {
        expand();
    } else if (pressed(view_buttons[0])) {
        // A view change has three parts that belong together: the camera blend, the matching input
        // mode, and the end of following a unit, which would otherwise keep its hold on the
        // camera.
        world_view.blend_to_view(views[0]);
        view_input.set_mode(view_modes[0]);
        clear_hotel_focus();
    } else if (pressed(view_buttons[1])) {
        world_view.blend_to_view(views[1]);
        view_input.set_mode(view_modes[1]);
        clear_hotel_focus();
    } else if (pressed(view_buttons[2])) {
        world_view.blend_to_view(views[2]);
        view_input.set_mode(view_modes[2]);
        world_view.view5_floor_cell();
        // Floor walk puts the walls on mode 0, the one of the all-walls button, and the two tests
        // below keep the other modes out while this view lasts.
        set_floor_walls(0);
        clear_hotel_focus();
    } else if (pressed(wall_buttons[0])) {
        if (world_view.current_view() != WorldView::view_floor_walk)
            set_floor_walls(wall_modes[0]);
    } else if (pressed(wall_buttons[1])) {
        if (world_view.current_view() != WorldView::view_floor_walk)
            set_floor_walls(wall_modes[1]);
    } else if (pressed(wall_buttons[2])) {
        // Needs no view test: its mode is 0, which floor walk uses anyway.
        set_floor_walls(wall_modes[2]);
    } else if (pressed(item_button)) {
        menu_manager.show_menu(menu_item);
    } else if (clicked(layout_button)) {
        // The click only ends the chain.
    } else if (clicked(open_firm_button)) {
        if (Firm* firm = firm_of(focused_floor())) {
            // Must be read before activate(), which would otherwise hide that the firm had been
            // closed. A closed firm gets the reopening notice, one in another state the
            // first-opening notice.
            const bool reopened = firm->state == Firm::state_closed;
            firm->activate();
            show_open_firm_dialog(2, reopened);
        }
        hide_control(open_firm_button);
        show_control(close_firm_button);
    } else if (clicked(close_firm_button)) {
        // The firm isn't closed yet, only asked about. The button swap that follows is undone by
        // the next update() if the answer is No, because is_open() is still true.
        if (focused_floor())
            show_close_firm_dialog(2);
        hide_control(close_firm_button);
        show_control(open_firm_button);
    } else if (clicked(photo_button)) {
        // The collection refuses photos past its limit by itself.
        snapshots.take(Photos::take_sizes[0], Photos::take_sizes[1], Photos::take_sizes[2],
                       Photos::take_sizes[3]);
        if (Gallery* g = menu_as<Gallery>(menu_gallery))
            g->panel_call();
    } else if (clicked(all_room_list_button)) {
        toggle_list<AllRoomList>(menu_all_rooms);
    } else if (clicked(employee_button)) {
        toggle_list<AllStaffList>(menu_all_staff);
    } else if (clicked(customer_button)) {
        toggle_list<AllCustomerList>(menu_all_customers);
    } else if (clicked(capture_video_button)) {
        menu_manager.show_menu(menu_capture_video);
    } else if (clicked(gallery_button)) {
        // Unlike the list buttons this one only opens; a click with the gallery already shown does
        // nothing.
        if (!menu_shown(menu_gallery))
            menu_manager.show_menu(menu_gallery);
    } else if (clicked(message_log_button)) {
        if (menu_shown(menu_message_log)) {
            hide_menu(menu_message_log);
        } else {
            menu_manager.show_menu(menu_message_log);
            if (MessageLogMenu* log = menu_as<MessageLogMenu>(menu_message_log)) {
                const Floor* f = focused_floor();
                // Firm 0 is passed if no floor is focused, so the log is given a definite value at
                // each opening and doesn't keep the last floor's firm.
                log->firm = f ? f->firm : 0;
            }
        }
    } else if (clicked(buy_land_button)) {
        DialogObject* d = nullptr;
        if (menu_manager.get_menu_dialog(menu_buy_land_list, d)) {
            // Acts as a toggle. The list is cleared and filled before it is shown, so each opening
            // starts from the present land and rows don't pile up from the last one.
            if (d->is_active()) {
                hide_menu(menu_buy_land_list);
            } else {
                if (BuyLandList* list = menu_as<BuyLandList>(menu_buy_land_list)) {
                    list->clear();
                    list->fill();
                }
                menu_manager.show_menu(menu_buy_land_list);
            }
        }
    } else if (clicked(create_building_button)) {
        DialogObject* d = nullptr;
        if (menu_manager.get_menu_dialog(menu_land_mode, d)) {
            // The same toggle as for the land list: the menu is reset and fitted to the firm
            // before it appears, so nothing carries over from an earlier place.
            if (d->is_active()) {
                hide_menu(menu_land_mode);
            } else {
                if (LandModeMenu* m = menu_as<LandModeMenu>(menu_land_mode)) {
                    m->reset();
                    m->update_for_firm();
                }
                menu_manager.show_menu(menu_land_mode);
            }
        }
    } else if (clicked(open_outdoor_firm_button)) {
        if (Firm* firm = selected_firm()) {
            firm->activate();
            // Outdoor firms report through the shared popup instead of the firm dialogs. If it
            // can't be created, the firm has still been opened.
            if (popup.create(0)) {
                popup.mode = PopupDialog::mode_notice;
                if (const char* t = dialog_text("ButtomMenu", "PlaceOpened"))
                    popup.set_text(t);
            }
        }
        hide_control(open_outdoor_firm_button);
    } else if (clicked(close_outdoor_firm_button)) {
        if (Firm* firm = selected_firm()) {
            // Closes at once, without the question that the indoor button asks first.
            firm->close_down();
            if (popup.create(0)) {
                popup.mode = PopupDialog::mode_notice;
                if (const char* t = dialog_text("ButtomMenu", "PlaceClosed"))
                    popup.set_text(t);
            }
        }
        hide_control(close_outdoor_firm_button);
    }

    // Any click or Escape closes an open-firm notice; the key stays.
    const bool any_press =
        dialog_manager.root.left_pressed() || dialog_manager.root.right_pressed();
    const bool escape = GameSys::current_key(input) == key_escape;
    // Both notices are tested because either may be up, and hiding only an active one spares
    // needless calls.
    for (uint32_t d : {open_firm_dialog, reopen_firm_dialog}) {
        const DialogObject* o = object_of(d);
        if (o && o->is_active() && (any_press || escape))
            hide_control(d);
    }
    // Runs after the chain, so a question opened by this call's click is already handled here. An
    // Escape that closed a notice above is still the current key and answers No here as well.
    process_close_firm_panel();
}

bool BottomMenu::get_customer_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    // The false lets a hidden button still report its place; only a missing object fails. The
    // other getters that pass false work the same way.
    return rect_of(customer_button, false, l, t, r, b);
}

bool BottomMenu::get_employee_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(employee_button, false, l, t, r, b);
}

bool BottomMenu::get_all_room_list_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(all_room_list_button, false, l, t, r, b);
}

bool BottomMenu::get_view_group_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    // Read into locals first, so a failure of either button leaves the caller's values unchanged.
    int32_t l1, t1, r1, b1, l2, t2, r2, b2;
    if (!rect_of(view_buttons[0], false, l1, t1, r1, b1) ||
        !rect_of(view_buttons[1], false, l2, t2, r2, b2))
        return false;
    // Joins two buttons into one span, left and bottom from the first, top and right from the
    // second. Rectangles (10, 50, 40, 80) and (45, 48, 75, 78) give (10, 48, 75, 80).
    l = l1;
    b = b1;
    t = t2;
    r = r2;
    return true;
}

bool BottomMenu::get_view_button_rect(int32_t i, int32_t& l, int32_t& t, int32_t& r,
                                      int32_t& b) const
{
    // The index is tested before the array is read, so one outside 0 to 2 gives false. The true
    // demands an active button, so this fails outside a building.
    return i >= 0 && i < 3 && rect_of(view_buttons[i], true, l, t, r, b);
}

bool BottomMenu::get_wall_button_rect(int32_t i, int32_t& l, int32_t& t, int32_t& r,
                                      int32_t& b) const
{
    // Index 0 is the floor-only button, 1 inner walls and 2 all walls, the order used in create().
    // As with the view buttons, a hidden one gives false.
    return i >= 0 && i < 3 && rect_of(wall_buttons[i], true, l, t, r, b);
}

bool BottomMenu::get_photo_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(photo_button, false, l, t, r, b);
}

bool BottomMenu::get_gallery_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(gallery_button, false, l, t, r, b);
}

bool BottomMenu::get_close_firm_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(close_firm_button, false, l, t, r, b);
}

bool BottomMenu::get_open_firm_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(open_firm_button, false, l, t, r, b);
}

bool BottomMenu::get_item_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(item_button, false, l, t, r, b);
}

bool BottomMenu::get_buy_land_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return rect_of(buy_land_button, false, l, t, r, b);
}

bool BottomMenu::get_create_building_button_rect(int32_t& l, int32_t& t, int32_t& r,
                                                 int32_t& b) const
{
    return rect_of(create_building_button, false, l, t, r, b);
}

bool BottomMenu::is_create_building_active() const
{
    // Tells whether the button is shown, not whether it can be used: update() shows it even when
    // it disables it for lack of a place or a permission.
    const DialogObject* o = object_of(create_building_button);
    return o && o->is_active();
}
