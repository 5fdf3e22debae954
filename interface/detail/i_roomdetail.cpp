/*
 * Runs the window that describes one room, one area inside it, or a whole floor when no room is
 * chosen. The selection is kept as numbers and looked up again at each use, so the lookups can
 * give null and the callers test for it. create() binds the dialog's controls by name into slot
 * tables, which the drawing and input code then address by panel and slot. After that update()
 * redraws the window from the selection, and process() turns clicks into a new page, selection or
 * setting. Both go by the current page, and the info page goes on to the panel that suits the room
 * or area.
 */
#include "detail/i_roomdetail.h"

#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Tutorial.h"
#include "ilib/FormatText.h"
#include "menu/i_buyland.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// The highest room type code with an entry in room_type_panels; that table has one more element,
// so a code is its own index.
constexpr int32_t room_type_codes = 29;
// The area kinds covered by area_kind_panels, both ends included. A new kind outside them needs
// the bounds and the table changed together.
constexpr int32_t first_area_kind = 15;
constexpr int32_t last_area_kind = 32;
constexpr int32_t restaurant = 2;
constexpr int32_t key_escape = 27;
// Menus that hide() closes together with this window.
constexpr int food_detail_menu = 38;
constexpr int food_menu_menu = 39;

using P = RoomDetail::PanelIndex;

// The panel of each room type code (index = code), beside the common one.
constexpr int32_t room_type_panels[room_type_codes + 1] = {
    RoomDetail::no_panel,
    P::panel_guest,
    P::panel_restaurant,
    P::panel_coffee,
    P::panel_bar,
    P::panel_health_club,
    P::panel_business_centre,
    P::panel_game_room,
    P::panel_billiard,
    P::panel_pool,
    P::panel_library,
    P::panel_shop,
    P::panel_shop,
    P::panel_shop,
    P::panel_shop,
    RoomDetail::no_panel,
    RoomDetail::no_panel,
    RoomDetail::no_panel,
    RoomDetail::no_panel,
    RoomDetail::no_panel,
    RoomDetail::no_panel,
    RoomDetail::no_panel,
    P::panel_health_centre_room,
    P::panel_health_centre_room,
    P::panel_health_centre_room,
    P::panel_health_centre_room,
    P::panel_health_centre_room,
    P::panel_health_centre_room,
    P::panel_health_centre_room,
    P::panel_health_centre_room,
};

// The panel of each room-area kind from 15 on.
constexpr int32_t area_kind_panels[last_area_kind - first_area_kind + 1] = {
    P::panel_bathroom,        RoomDetail::no_panel,     RoomDetail::no_panel,
    RoomDetail::no_panel,     RoomDetail::no_panel,     RoomDetail::no_panel,
    RoomDetail::no_panel,     P::panel_health_sub_room, P::panel_health_sub_room,
    P::panel_health_sub_room, P::panel_health_sub_room, P::panel_health_sub_room,
    P::panel_health_sub_room, P::panel_health_sub_room, P::panel_health_sub_room,
    P::panel_meeting,         P::panel_computer,        P::panel_exe_club,
};

// Must stay in the order of PanelIndex, because panel i is found by name i. The names also serve
// as prefixes when bind_panel_controls builds the names of controls, so changing one affects more
// than the panel itself.
constexpr const char* panel_names[RoomDetail::panel_count] = {
    "RoomCommonDetail",
    "RoomLobbyDetail",
    "RoomIncomeDetail",
    "RoomComplaintDetail",
    "RoomNeedDetail",
    "RoomGuestDetail",
    "RoomGuestBathroomDetail",
    "RoomRestaurantDetail",
    "RoomBarDetail",
    "RoomCoffeeDetail",
    "RoomIndoorSwimmingPoolDetail",
    "RoomLibraryDetail",
    "RoomGameRoomDetail",
    "RoomBilliardRoomDetail",
    "RoomHealthClubDetail",
    "RoomHealthClubSubRoomDetail",
    "RoomHealthCenterRoomDetail",
    "RoomHealthCenterDetail",
    "RoomBusinessCenterDetail",
    "RoomMeetingRoomDetail",
    "RoomComputerRoomDetail",
    "RoomExeClubDetail",
    "RoomShopDetail",
};

// The four buttons of a set lead to the same page; process() does not ask which of them was
// clicked.
constexpr const char* complaint_button_names[4] = {
    "RoomDetailComplaintButton", "RoomDetailComplaintButton1", "RoomDetailComplaintButton2",
    "RoomDetailComplaintButton3"};
constexpr const char* need_button_names[4] = {"RoomDetailNeedButton", "RoomDetailNeedButton1",
                                              "RoomDetailNeedButton2", "RoomDetailNeedButton3"};

// The tutorial holds a page open: its switches decide.
bool tutorial_runs()
{
    // The tutorial's permissions count only while one of its pages is open; otherwise the window
    // opens and closes freely.
    return tutorial.page_open();
}

bool anchor_rect(uint32_t control, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    return Menu::screen_rect(control, x1, y1, x2, y2);
}

} // namespace

RoomDetail::~RoomDetail()
{
    // In a destructor the call reaches this class's own release(), so the handles and rows go
    // while the members still exist.
    release();
    room_type_combo.clear();
    complaint_list.clear();
    need_list.clear();
    cuisine_combo.clear();
}

// ---- the selection

Room* RoomDetail::shown_room() const
{
    // Zero is what the window stores for "no room". The room is looked up at each call, so one
    // that has left the list is noticed at the next use.
    return room_list.get(room);
}

Layout* RoomDetail::shown_layout() const
{
    // Reached through the room, so there is no layout on a floor view.
    const Room* r = shown_room();
    return r ? layout_list.get(r->layout) : nullptr;
}

RoomArea* RoomDetail::selected_area() const
{
    return room_area_list.get(area);
}

LayoutArea* RoomDetail::selected_layout_area() const
{
    // The area holds the number of its counterpart in the layout; without a selected area there is
    // none.
    const RoomArea* a = selected_area();
    return a ? layout_area_list.get(a->layout_area) : nullptr;
}

Floor* RoomDetail::shown_floor() const
{
    // The floor is a selection of its own, used for the view without a room. room_firm() does not
    // read it but goes by the floor the room stands on.
    return floor_list.get(floor);
}

Firm* RoomDetail::room_firm() const
{
    const Room* r = shown_room();
    const Floor* f = r ? floor_list.get(r->floor) : nullptr;
    return f ? firm_list.get(f->firm) : nullptr;
}

const RoomRow* RoomDetail::room_row(int32_t code)
{
    // Codes count from 1, so 0 and numbers past the table give null here and do not reach the
    // lookup.
    return code >= 1 && code <= room_res.count ? room_res.row(code) : nullptr;
}

const char* RoomDetail::panel_name(int32_t panel)
{
    return panel >= 0 && panel < panel_count ? panel_names[panel] : nullptr;
}

// Code 2 gives the restaurant panel, 11 to 14 share the shop panel, and 22 to 29 share the health
// centre room panel. Codes 15 to 21 have no panel of their own, nor has a code outside 1 to 29.
int32_t RoomDetail::room_type_panel(int32_t room_type)
{
    return room_type >= 1 && room_type <= room_type_codes ? room_type_panels[room_type] : no_panel;
}

int32_t RoomDetail::area_kind_panel(int32_t area_kind)
{
    // The table begins at kind 15, hence the subtraction: kind 30 reads entry 15, the meeting
    // panel, and kinds 22 to 29 share the health sub-room panel.
    return area_kind >= first_area_kind && area_kind <= last_area_kind
               ? area_kind_panels[area_kind - first_area_kind]
               : no_panel;
}

int32_t RoomDetail::info_panel() const
{
    // A selected area comes before its room. If its kind has no panel, the answer is no_panel and
    // not the panel of the room.
    if (const RoomArea* a = selected_area())
        return area_kind_panel(a->kind);
    const Room* r = shown_room();
    return r ? room_type_panel(r->type_code) : no_panel;
}

// ---- create and release

bool RoomDetail::create(uint32_t parent)
{
    if (!create_dialog("RoomDetail", parent))
        return false;
    // The order matters: bind_controls stores the panels' dialogs, and bind_panel_controls
    // searches inside them.
    bind_controls();
    bind_panel_controls();
    page = page_info;
    return true;
}

void RoomDetail::bind_controls()
{
    for (int i = 0; i < panel_count; ++i)
        panels[i].dialog = find_in(dialog, panel_names[i]);
    // The position in this list is the button's index, so the order must agree with the button
    // constants used in process(). An entry without a name stays null and is skipped; the buttons
    // of the combo boxes get their handles further down.
    static constexpr const char* button_names[window_buttons] = {
        "RoomDetailCloseButton", "RoomDetailGoRoomButton", "RoomDetailInfoButton",
        "RoomDetailIncomeButton"};
    for (int i = 0; i < window_buttons; ++i)
        if (button_names[i])
            buttons[i] = find_in(dialog, button_names[i]);
    texts[text_room_type] = find_in(dialog, "RoomDetailRoomTypeText");
    for (int i = 0; i < 4; ++i) {
        complaint_buttons[i] = find_in(dialog, complaint_button_names[i]);
        need_buttons[i] = find_in(dialog, need_button_names[i]);
    }

    // The parts of the box have generic names, so they are searched below the box's own group and
    // not in the whole dialog.
    const uint32_t type_group = find_in(dialog, "RoomDetailRoomTypeComboBoxGroup");
    groups[group_room_type] = type_group;
    const uint32_t type_list = find_in(type_group, "Std_ComboBoxStyle01Size06ComboBoxList");
    buttons[button_type_list] = type_list;
    buttons[button_type_open] = find_in(type_group, "Std_ComboBoxStyle01Size06Button");
    texts[text_type_selected] = find_in(type_group, "Std_ComboBoxStyle01Size06ButtonText");
    // The combo box receives the handles directly, so the list, button and text must be bound
    // before this call.
    room_type_combo.init(make_room_type_row, type_list, buttons[button_type_open],
                         texts[text_type_selected],
                         find_in(type_list, "Std_ComboBoxStyle01Size06Window"),
                         find_in(type_list, "Std_ComboBoxStyle01Size06Slider"),
                         find_in(type_list, "Std_ComboBoxStyle01Size06ButtonUp"),
                         find_in(type_list, "Std_ComboBoxStyle01Size06ButtonDown"));

    // Relies on the loop above having found the restaurant panel.
    const uint32_t cuisine_group =
        find_in(panels[panel_restaurant].dialog, "RoomRestaurantDetailCuisineComboBoxGroup");
    groups[group_cuisine] = cuisine_group;
    const uint32_t cuisine_list = find_in(cuisine_group, "RoomRestaurantDetailCuisineComboBox");
    buttons[button_cuisine_list] = cuisine_list;
    buttons[button_cuisine_open] = find_in(cuisine_group, "RoomRestaurantDetailCuisineComboBoxB");
    texts[text_cuisine_selected] =
        find_in(cuisine_group, "RoomRestaurantDetailCuisineComboBoxBText");
    // The rows' window beside the dropped box, or inside it, where the rows
    // show only while the box is open.
    uint32_t cuisine_window = find_in(cuisine_group, "RoomRestaurantDetailCuisineComboBoxWindow");
    if (!cuisine_window)
        cuisine_window = find_in(cuisine_list, "RoomRestaurantDetailCuisineComboBoxWindow");
    // The three zeros stand where the room type box passes its slider and arrow buttons; the
    // cuisine list has none.
    cuisine_combo.init(make_cuisine_row, cuisine_list, buttons[button_cuisine_open],
                       texts[text_cuisine_selected], cuisine_window, 0, 0, 0);
}

// Undoes create() and drops the selection. The handles must not outlive the dialog, because the
// same numbers could then be used on controls that are gone.
void RoomDetail::release()
{
    std::fill(std::begin(groups), std::end(groups), 0u);
    std::fill(std::begin(buttons), std::end(buttons), 0u);
    std::fill(std::begin(texts), std::end(texts), 0u);
    std::fill(std::begin(complaint_buttons), std::end(complaint_buttons), 0u);
    std::fill(std::begin(need_buttons), std::end(need_buttons), 0u);
    // Assigning a fresh panel clears its dialog and all its slots in one go.
    for (RoomDetailPanel& p : panels)
        p = RoomDetailPanel{};
    income_detail = 0;
    need_list.clear();
    complaint_list.clear();
    room_type_combo.clear();
    cuisine_combo.clear();
    set_room(0);
    set_area(0);
    // The base class comes last, once nothing here points into the dialog any more.
    Menu::release();
}

// ---- rows

ListRecord* RoomDetail::make_room_type_row(Menu&)
{
    // The row knows nothing of this window: the two templates lead its click and its is_selected
    // question back to methods here, the latter to room_type_row_disabled. The cuisine rows set
    // just the click.
    auto* r = new ComboBoxRecord;
    r->set_dialog_name("RoomDetailRoomTypeComboBoxR");
    r->set_user_data(combo_box_texts);
    r->on_click = row_click<RoomDetail, &RoomDetail::room_type_row_clicked>;
    r->is_selected = row_selected<RoomDetail, &RoomDetail::room_type_row_disabled>;
    return r;
}

ListRecord* RoomDetail::make_cuisine_row(Menu&)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name("RoomRestaurantDetailCuisineComboBoxR");
    r->set_user_data(combo_box_texts);
    r->on_click = row_click<RoomDetail, &RoomDetail::cuisine_row_clicked>;
    return r;
}

ListRecord* RoomDetail::make_complaint_row(Menu&)
{
    // These rows have no click handler, so complaints and needs are for reading only.
    auto* r = new NamedRecord;
    r->set_dialog_name("ComplaintList_panel");
    r->set_user_data(combo_box_long_texts);
    return r;
}

ListRecord* RoomDetail::make_need_row(Menu&)
{
    auto* r = new NamedRecord;
    r->set_dialog_name("NeedList_panel");
    r->set_user_data(combo_box_long_texts);
    return r;
}

// ---- selection operations

void RoomDetail::set_room(int32_t n)
{
    // Stored first because shown_room() and shown_layout() read this member.
    room = n;
    const Room* r = shown_room();
    const Layout* l = shown_layout();
    // For a restaurant the cuisine box starts on the room's present cuisine. For other rooms the
    // box keeps its old selection, which matters little as it sits on the restaurant panel.
    if (r && l && l->kind == restaurant)
        if (const auto* k = dynamic_cast<const RoomKind2*>(r))
            cuisine_combo.selection = k->cuisine;
}

void RoomDetail::set_area(int32_t n)
{
    area = n;
    // Income belongs to the room as a whole, so choosing an area leaves that page; update()
    // disables the income button for the same reason. Clearing the area with 0 keeps the page.
    if (page == page_income && n != 0)
        page = page_info;
}

void RoomDetail::focus_room()
{
    const Room* r = shown_room();
    if (!r)
        return;
    // The number is copied before the world view moves, so the steps after that do not depend on
    // the room pointer.
    const int32_t n = r->number;
    world_view.focus_room(n);
    set_room(n);
    show();
}

void RoomDetail::focus_area()
{
    // The room is required as well, so an area number left without a room moves nothing.
    if (shown_room() && selected_area())
        world_view.focus_room_area(area);
}

// True only for the restaurant as a whole; with one of its areas selected another panel is up and
// the anchors below would point at hidden controls.
bool RoomDetail::is_restaurant_shown() const
{
    const Room* r = shown_room();
    return r && r->type_code == restaurant && area == 0;
}

bool RoomDetail::get_anchor_rect_a(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    // The anchor is the restaurant panel's button 10, which opens the menu. If no restaurant is
    // shown the right side is not evaluated, and the four coordinates keep the caller's values.
    return is_restaurant_shown() && anchor_rect(panel_button(panel_restaurant, 10), x1, y1, x2, y2);
}

bool RoomDetail::get_anchor_rect_b(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    return is_restaurant_shown() && anchor_rect(buttons[button_cuisine_open], x1, y1, x2, y2);
}

// ---- show and hide

void RoomDetail::show()
{
    // While a tutorial page is open, a call without its permission does nothing at all, and the
    // combo boxes are not filled either.
    if (tutorial_runs() && !tutorial.bytes.allow_room_detail)
        return;
    Menu::show();
    fill_room_type_combo();
    fill_cuisine_combo();
}

void RoomDetail::hide()
{
    if (tutorial_runs() && !tutorial.bytes.allow_room_detail_close)
        return;
    Menu* m = nullptr;
    // get_menu must succeed before m is read, which the order of the conditions ensures. Both food
    // menus are closed first because they belong to the restaurant shown here.
    if (menu_manager.get_menu(food_detail_menu, m) && m->is_visible())
        m->hide();
    if (menu_manager.get_menu(food_menu_menu, m) && m->is_visible())
        m->hide();
    Menu::hide();
}

void RoomDetail::close_window()
{
    hide();
    set_room(0);
    set_area(0);
}

// ---- per frame

void RoomDetail::update()
{
    if (!is_visible())
        return;
    // Starts from a blank window: all panels are hidden, and the refresh methods below show those
    // they fill. A panel that no method shows stays hidden, so changing the page needs no clean-up
    // of the old one.
    for (const RoomDetailPanel& p : panels)
        hide_control(p.dialog);
    // The buttons start out shown for the same reason; the floor view below hides the ones it has
    // no use for. Moving this loop down would bring them back.
    for (uint32_t b : buttons)
        show_control(b);
    fill_opinions();
    set_opinion_levels();

    const Room* r = shown_room();
    const Floor* f = shown_floor();
    if (r) {
        // The figures are for the room, so the button is greyed while an area is selected.
        set_enabled(buttons[button_income], area == 0);
        const bool guest = r->type_code == Layout::guest_room;
        DialogObject* prev = object_of(panel_button(panel_common, 3));
        DialogObject* next = object_of(panel_button(panel_common, 4));
        // The previous and next buttons have separate help texts for guest rooms and for other
        // rooms. They are set again at each update because the selection may have changed in
        // between.
        if (prev)
            prev->set_text_res2("HELP", guest ? "RMDTBPVRD" : "RMDTBPVAD");
        if (next)
            next->set_text_res2("HELP", guest ? "RMDTBNXRD" : "RMDTBNXAD");
    } else if (f) {
        // On a floor view there is no room to go to. Level 1 keeps the info button and shows the
        // income button greyed; on other levels both disappear.
        hide_control(buttons[button_go_room]);
        if (f->level == 1) {
            set_enabled(buttons[button_income], false);
        } else {
            hide_control(buttons[button_info]);
            hide_control(buttons[button_income]);
        }
    }

    if (r) {
        if (Layout* l = shown_layout()) {
            // The ratings are brought up to date before the panels below are drawn, the layout's
            // own first and the total after it.
            l->update_rating();
            l->update_total_rating();
        }
        show_control(groups[group_room_type]);
        room_type_combo.selection = room_type_row_position();
        room_type_combo.update();
    } else if (f) {
        const Firm* firm = firm_list.get(f->firm);
        // A floor whose firm is not found gets the lobby view as well.
        if (firm && firm->main_room_type() == 5)
            refresh_health_centre_view();
        else
            refresh_lobby_view();
    } else {
        // With neither a room nor a floor left, as after the room has gone, the window closes
        // itself and no page is drawn.
        hide();
        return;
    }

    switch (page) {
    case page_info:
        // For a floor the view drawn above is already the whole info page.
        if (r) {
            refresh_info();
            refresh_info_panel(info_panel());
        }
        break;
    case page_income:
        refresh_income();
        break;
    case page_complaints:
        show_panel(panel_complaint);
        break;
    case page_needs:
        show_panel(panel_need);
        break;
    default:
        break;
    }
}

// Fills the special panel next to the common one. Panels that differ only in their controls share
// a method and pass their number along. process_info_panel handles the clicks for the same panels,
// so a new panel usually needs a case in both.
void RoomDetail::refresh_info_panel(int32_t panel)
{
    switch (panel) {
    case panel_guest:
        refresh_guest_room();
        break;
    case panel_bathroom:
        refresh_bathroom();
        break;
    case panel_restaurant:
        refresh_restaurant();
        break;
    case panel_bar:
    case panel_coffee:
        refresh_drinks(panel);
        break;
    case panel_pool:
    case panel_library:
    case panel_game_room:
    case panel_billiard:
    case panel_health_centre_room:
        refresh_fee_room(panel);
        break;
    case panel_health_sub_room:
        refresh_health_sub_room();
        break;
    case panel_shop:
        refresh_shop();
        break;
    case panel_meeting:
    case panel_computer:
    case panel_exe_club:
        refresh_service_area(panel);
        break;
    case panel_health_club:
        refresh_health_club();
        break;
    case panel_business_centre:
        refresh_business_centre();
        break;
    default:
        break;
    }
}

// Mirrors refresh_info_panel with two differences: the health club is drawn but has no case here,
// and the meeting, computer and executive areas share a refresh but handle their clicks
// separately.
void RoomDetail::process_info_panel(int32_t panel)
{
    switch (panel) {
    case panel_guest:
        process_guest_room();
        break;
    case panel_bathroom:
        process_bathroom();
        break;
    case panel_restaurant:
        process_restaurant_panel();
        break;
    case panel_bar:
    case panel_coffee:
        process_drinks(panel);
        break;
    case panel_pool:
    case panel_library:
    case panel_game_room:
    case panel_billiard:
    case panel_health_centre_room:
        process_fee_room(panel);
        break;
    case panel_health_sub_room:
        process_health_sub_room();
        break;
    case panel_shop:
        process_shop();
        break;
    case panel_meeting:
        process_meeting_room_panel();
        break;
    case panel_computer:
        process_computer_room_panel();
        break;
    case panel_exe_club:
        process_exe_club_panel();
        break;
    case panel_business_centre:
        process_business_centre_panel();
        break;
    default:
        break;
    }
}

void RoomDetail::process()
{
    if (!is_visible())
        return;
    if (GameSys::current_key(input) == key_escape) {
        // The key is used up here, so nothing that reads the input later in the frame reacts to
        // the same press.
        input.ev_char = 0;
        close_window();
        return;
    }
    // A chain, so one window button at most takes effect in a frame.
    if (clicked(buttons[button_close])) {
        close_window();
    } else if (clicked(buttons[button_go_room])) {
        // The area is tried first because the room is usually set too; the other way round the
        // area could not be reached.
        if (selected_area())
            focus_area();
        else if (shown_room())
            focus_room();
    } else if (clicked(buttons[button_info])) {
        page = page_info;
    } else if (clicked(buttons[button_income])) {
        page = page_income;
    } else {
        bool complaints = false, needs = false;
        for (int i = 0; i < 4; ++i) {
            complaints = complaints || clicked(complaint_buttons[i]);
            needs = needs || clicked(need_buttons[i]);
        }
        // If both kinds were clicked in one frame, complaints win.
        if (complaints)
            page = page_complaints;
        else if (needs)
            page = page_needs;
    }

    // Zero means nothing was chosen. After a choice the method ends, because the selection may
    // have changed and the clicks below were meant for the old panel.
    if (const int32_t choice = room_type_combo.process_choice()) {
        choose_room_type(choice);
        return;
    }

    switch (page) {
    case page_info:
        // The controls of the info page act on a room, so a floor view ignores them.
        if (shown_room()) {
            process_navigation();
            process_info_panel(info_panel());
        }
        break;
    case page_complaints:
        // The result is not used; the call lets the list handle its own input.
        complaint_list.process_choice();
        break;
    case page_needs:
        need_list.process_choice();
        break;
    case page_income:
        process_income();
        break;
    default:
        break;
    }
}

// ---- panel helpers

uint32_t RoomDetail::panel_button(int32_t panel, int slot) const
{
    // Slots count from 1, as in the binding tables, so slot 10 is element 9. A panel of no_panel
    // or a slot out of range gives handle 0, which the helpers here treat as a control that does
    // not exist.
    return panel >= 0 && panel < panel_count && slot >= 1 && slot <= RoomDetailPanel::button_slots
               ? panels[panel].buttons[slot - 1]
               : 0;
}

uint32_t RoomDetail::panel_text(int32_t panel, int slot) const
{
    return panel >= 0 && panel < panel_count && slot >= 1 && slot <= RoomDetailPanel::text_slots
               ? panels[panel].texts[slot - 1]
               : 0;
}

void RoomDetail::show_panel(int32_t panel) const
{
    // no_panel fails the range test, so callers need not check for it.
    if (panel >= 0 && panel < panel_count)
        show_control(panels[panel].dialog);
}

void RoomDetail::set_detail_text(uint32_t control, const char* key,
                                 std::initializer_list<FmtArg> args)
{
    // The texts and their formats come from the ROOMDETL section, and the arguments fill the
    // places in the format.
    set_control_text(control, land_menus::section_format("ROOMDETL", key, args));
}

void RoomDetail::set_enabled(uint32_t control, bool on)
{
    // A control that is not in the dialog is ignored, so optional buttons need no test by the
    // caller.
    if (DialogObject* o = object_of(control)) {
        if (on)
            o->enable();
        else
            o->disable();
    }
}

bool RoomDetail::stepped(uint32_t control)
{
    DialogObject* o = object_of(control);
    // True on release and again while the button is held long, so holding a plus or minus button
    // keeps changing the value.
    return o && (o->left_released() || o->left_held_long());
}

// ---- binding the panels' controls

namespace {

// A control by a path of child names below the parent ("Group/Text").
uint32_t find_path(uint32_t parent, std::string_view path)
{
    // Goes down one name at a time. For "Group/Text" it finds Group below the parent, then Text
    // below Group. A name not found gives 0, which ends the loop and is returned; an empty path
    // returns the parent itself.
    uint32_t at = parent;
    while (at && !path.empty()) {
        const size_t cut = path.find('/');
        // Copied into a string because a string_view piece has no closing zero, which the C string
        // for find_in needs.
        const std::string name(path.substr(0, cut));
        at = Menu::find_in(at, name.c_str());
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    }
    return at;
}

// One row per control: the panel, the kind of slot and the path below the panel's dialog. The slot
// counts from 1 and is the number that panel_button() and panel_text() are asked for, so
// renumbering a row means changing its users too.
struct Binding
{
    int8_t panel;
    char what; // 'g' group, 'b' button, 't' text
    int8_t slot;
    const char* path;
};

// Paths shared by the panels of pattern 1, each searched below that panel's own satisfaction
// group.
constexpr const char* sat_one = "RoomDetailRoomTypeOneSatisfactionGroup/"
                                "RoomDetailSatisfactionTypeOneText";
constexpr const char* avg_one = "RoomDetailRoomTypeOneUtilizationTypeOneGroup/"
                                "RoomDetailAverageCustomerTypeOneText";

// The controls whose names do not follow a panel's prefix.
constexpr Binding bindings[] = {
    {P::panel_common, 'g', 1, "RoomCommonDetailLayoutGroup"},
    {P::panel_common, 'g', 2, "RoomCommonDetailRoomGroup"},
    {P::panel_common, 'b', 1, "RoomCommonDetailLayoutGroup/RoomCommonDetailPrevLayoutButton"},
    {P::panel_common, 'b', 2, "RoomCommonDetailLayoutGroup/RoomCommonDetailNextLayoutButton"},
    {P::panel_common, 'b', 3, "RoomCommonDetailRoomGroup/RoomCommonDetailPrevRoomButton"},
    {P::panel_common, 'b', 4, "RoomCommonDetailRoomGroup/RoomCommonDetailNextRoomButton"},
    {P::panel_common, 'b', 5, "RoomCommonDetailInfoTab_Box01"},
    {P::panel_common, 'b', 6, "RoomCommonDetailInfoTab_Box02"},
    {P::panel_common, 't', 1, "RoomCommonDetailLayoutNameText"},
    {P::panel_common, 't', 2, "RoomCommonDetailRoomNameText"},
    {P::panel_lobby, 't', 1, "RoomLobbyDetailSatisfactionText"},
    {P::panel_lobby, 't', 2, "RoomLobbyDetailNameText"},
    {P::panel_health_centre, 't', 1, "RoomHealthCenterDetailSatisfactionText"},
    {P::panel_health_centre, 't', 2, "RoomHealthCenterDetailNameText"},
    {P::panel_health_club, 't', 1,
     "RoomHealthClubDetailSatisfactionGroup/RoomDetailRoomTypeFourSatisfactionGroup/"
     "RoomDetailSatisfactionTypeOneText"},
    {P::panel_income, 't', 1, "RoomFinanceDetail_RevenueVText"},
    {P::panel_income, 't', 2, "RoomFinanceDetail_CostOfGoodsSoldVText"},
    {P::panel_income, 't', 3, "RoomFinanceDetail_ExpenseVText"},
    {P::panel_income, 't', 4, "RoomFinanceDetail_ProfitVText"},
    {P::panel_income, 'b', 1, "RoomFinanceDetail_ViewButton"},
    {P::panel_income, 'g', 1, "RoomFinanceDetail_DetailGroup"},
    {P::panel_income, 't', 5,
     "RoomFinanceDetail_DetailGroup/RoomFinanceDetail_DetailRevenueValueT"},
    {P::panel_income, 't', 6,
     "RoomFinanceDetail_DetailGroup/RoomFinanceDetail_DetailCostofGoodsValueT"},
    {P::panel_income, 't', 7,
     "RoomFinanceDetail_DetailGroup/RoomFinanceDetail_DetailGrossProfitValueT"},
    {P::panel_income, 't', 8, "RoomFinanceDetail_DetailGroup/RoomFinanceDetail_DetailSalaryValueT"},
    {P::panel_income, 't', 9,
     "RoomFinanceDetail_DetailGroup/RoomFinanceDetail_DetailOverheadValueT"},
    {P::panel_income, 't', 10,
     "RoomFinanceDetail_DetailGroup/RoomFinanceDetail_DetailTrainingValueT"},
    {P::panel_income, 't', 11,
     "RoomFinanceDetail_DetailGroup/RoomFinanceDetail_DetailWriteOffValueT"},
    {P::panel_income, 't', 12,
     "RoomFinanceDetail_DetailGroup/RoomFinanceDetail_DetailOExpensesValueT"},
    {P::panel_income, 't', 13,
     "RoomFinanceDetail_DetailGroup/RoomFinanceDetail_DetailOProfitValueT"},
    {P::panel_complaint, 'g', 1, "RoomComplaintDetail_ComplaintList"},
    {P::panel_need, 'g', 1, "RoomNeedDetail_NeedList"},
    {P::panel_guest, 'b', 1, "RoomGuestDetailInfoTabRateIncButton"},
    {P::panel_guest, 'b', 2, "RoomGuestDetailInfoTabRateDecButton"},
    {P::panel_guest, 't', 1, "RoomGuestDetailInfoTabStatusText"},
    {P::panel_guest, 't', 2, "RoomGuestDetailInfoTabUnitText"},
    {P::panel_guest, 't', 3, "RoomGuestDetailInfoTabSatisfactionText"},
    {P::panel_guest, 't', 4, "RoomGuestDetailInfoTabOccupancyText"},
    {P::panel_guest, 't', 5, "RoomGuestDetailInfoTabSizeText"},
    {P::panel_guest, 't', 6, "RoomGuestDetailInfoTabGradeText"},
    {P::panel_guest, 't', 7, "RoomGuestDetailInfoTabRateValueText"},
    {P::panel_restaurant, 'g', 1, "RoomRestaurantDetailSatisfactionGroup"},
    {P::panel_restaurant, 'b', 1, "RoomRestaurantDetailNumCaptainDecB"},
    {P::panel_restaurant, 'b', 2, "RoomRestaurantDetailNumCaptainIncB"},
    {P::panel_restaurant, 'b', 3, "RoomRestaurantDetailNumServerDecB"},
    {P::panel_restaurant, 'b', 4, "RoomRestaurantDetailNumServerIncB"},
    {P::panel_restaurant, 'b', 5, "RoomRestaurantDetailPriceLevelDecB"},
    {P::panel_restaurant, 'b', 6, "RoomRestaurantDetailPriceLevelIncB"},
    {P::panel_restaurant, 'b', 7, "RoomRestaurantDetailQualityDecB"},
    {P::panel_restaurant, 'b', 8, "RoomRestaurantDetailQualityIncB"},
    {P::panel_restaurant, 'b', 9, "RoomRestaurantDetailFoodB"},
    {P::panel_restaurant, 'b', 10, "RoomRestaurantDetailMenuB"},
    {P::panel_restaurant, 't', 3, "RoomRestaurantDetailNumCaptainValueText"},
    {P::panel_restaurant, 't', 4, "RoomRestaurantDetailNumServerValueText"},
    {P::panel_restaurant, 't', 5, "RoomRestaurantDetailPriceLevelValueText"},
    {P::panel_restaurant, 't', 6, "RoomRestaurantDetailQualityValueText"},
    {P::panel_shop, 'b', 1, "RoomShopDetailDiscountDecB"},
    {P::panel_shop, 'b', 2, "RoomShopDetailDiscountIncB"},
    {P::panel_shop, 't', 3, "RoomShopDetailDiscountValueText"},
};

// The panels whose controls sit in "<panel>SatisfactionGroup", by the
// pattern of that group: 1 "TypeOne" sets (restaurant, drinks, shop,
// business centre), 2 "TypeTwo" fee rooms, 3 "TypeThree" fee areas.
struct GroupPattern
{
    // Panels without an entry here, such as the guest room and the bathroom, get their controls
    // from the other tables alone.
    int8_t panel;
    int8_t pattern;
};
constexpr GroupPattern group_patterns[] = {
    {P::panel_restaurant, 1},
    {P::panel_bar, 1},
    {P::panel_coffee, 1},
    {P::panel_shop, 1},
    {P::panel_business_centre, 1},
    {P::panel_pool, 2},
    {P::panel_library, 2},
    {P::panel_game_room, 2},
    {P::panel_billiard, 2},
    {P::panel_health_sub_room, 3},
    {P::panel_health_centre_room, 3},
    {P::panel_meeting, 3},
    {P::panel_computer, 3},
    {P::panel_exe_club, 3},
};

// The order decides the slots: set i takes text i + 1 and four buttons starting at i * 4 + 1, so a
// changed order would swap the amenities.
constexpr const char* amenity_groups[7] = {
    "RoomGuestBathroomSoapAmenityQualityGroup",
    "RoomGuestBathroomShampooAmenityQualityGroup",
    "RoomGuestBathroomConditionerAmenityQualityGroup",
    "RoomGuestBathroomBathLotionAmenityQualityGroup",
    "RoomGuestBathroomBodyLotionAmenityQualityGroup",
    "RoomGuestBathroomToothpasteAndToothBrushAmenityQualityGroup",
    "RoomGuestBathroomHairDryerAmenityQualityGroup",
};
// The same four names occur in each set, so they are searched below that set and not in the panel.
constexpr const char* amenity_levels[4] = {
    "RoomGuestBathroomRadioButtonSetButtonOne", "RoomGuestBathroomRadioButtonSetButtonTwo",
    "RoomGuestBathroomRadioButtonSetButtonThree", "RoomGuestBathroomRadioButtonSetButtonFour"};

} // namespace

// Fills the slot tables of all panels, the listed paths first and the built names after. It has to
// run after bind_controls, since a panel without a dialog handle leaves its slots at 0.
void RoomDetail::bind_panel_controls()
{
    // A slot beyond the panel's arrays is dropped without a word, so the array sizes must grow
    // with the tables. The panel number itself is not checked.
    auto put = [this](int32_t panel, char what, int slot, uint32_t handle) {
        RoomDetailPanel& p = panels[panel];
        if (what == 'g' && slot >= 1 && slot <= RoomDetailPanel::group_slots)
            p.groups[slot - 1] = handle;
        else if (what == 'b' && slot >= 1 && slot <= RoomDetailPanel::button_slots)
            p.buttons[slot - 1] = handle;
        else if (what == 't' && slot >= 1 && slot <= RoomDetailPanel::text_slots)
            p.texts[slot - 1] = handle;
    };
    for (const Binding& b : bindings)
        put(b.panel, b.what, b.slot, find_path(panels[b.panel].dialog, b.path));

    for (const GroupPattern& g : group_patterns) {
        const uint32_t panel = panels[g.panel].dialog;
        // For the bar this gives "RoomBarDetailSatisfactionGroup". It goes into group 1, from
        // which all the paths of the pattern start.
        const std::string name = std::string(panel_names[g.panel]) + "SatisfactionGroup";
        const uint32_t group = find_in(panel, name.c_str());
        put(g.panel, 'g', 1, group);
        if (g.pattern == 1) {
            put(g.panel, 't', 1, find_path(group, sat_one));
            put(g.panel, 't', 2, find_path(group, avg_one));
        } else if (g.pattern == 2) {
            put(g.panel, 'b', 1,
                find_path(group,
                          "RoomDetailRoomTypeTwoAdmissionFeeGroup/RoomDetailAdmissionFeeDecB"));
            put(g.panel, 'b', 2,
                find_path(group,
                          "RoomDetailRoomTypeTwoAdmissionFeeGroup/RoomDetailAdmissionFeeIncB"));
            put(g.panel, 't', 1,
                find_path(group, "RoomDetailRoomTypeTwoSatisfactionGroup/"
                                 "RoomDetailSatisfactionTypeOneText"));
            put(g.panel, 't', 2,
                find_path(group, "RoomDetailRoomTypeTwoUtilizationTypeTwoGroup/"
                                 "RoomDetailAverageCustomerTypeTwoText"));
            put(g.panel, 't', 3,
                find_path(group,
                          "RoomDetailRoomTypeTwoAdmissionFeeGroup/RoomDetailAdmissionFeeText"));
        } else {
            // Depends on the meeting, computer and executive panels standing next to each other in
            // PanelIndex; another panel put between them would be taken for a service area.
            const bool service = g.panel >= P::panel_meeting && g.panel <= P::panel_exe_club;
            put(g.panel, 'b', 1,
                find_path(group,
                          "RoomDetailRoomTypeThreeAdmissionFeeGroup/RoomDetailAdmissionFeeDecB"));
            put(g.panel, 'b', 2,
                find_path(group,
                          "RoomDetailRoomTypeThreeAdmissionFeeGroup/RoomDetailAdmissionFeeIncB"));
            const uint32_t fee = find_path(
                group, "RoomDetailRoomTypeThreeAdmissionFeeGroup/RoomDetailAdmissionFeeText");
            const uint32_t average =
                find_path(group, "RoomDetailRoomTypeThreeUtilizationTypeTwoGroup/"
                                 "RoomDetailAverageCustomerTypeTwoText");
            // The service areas keep fee then average; the fee areas average
            // then fee, after an empty satisfaction slot.
            put(g.panel, 't', service ? 1 : 3, fee);
            // The average is text 2 in both layouts. The fee is text 1 for the service areas and
            // text 3 for the others, and code that reads the panels must make the same
            // distinction.
            put(g.panel, 't', 2, average);
        }
    }
    // Reads group 1 of the shop, which the loop above has just filled, so it cannot move before
    // it.
    put(P::panel_shop, 't', 4,
        find_path(panels[P::panel_shop].groups[0], "RoomDetailRoomTypeOneUtilizationTypeOneGroup/"
                                                   "RoomDetailAverageUtilizationTypeOneText"));

    // The two panels name their controls alike apart from the prefix: "RoomBarDetail" and
    // "NumServerDecB" give button 1 of the bar. The six buttons take slots 1 to 6 in the order of
    // the list.
    for (int32_t d : {P::panel_bar, P::panel_coffee}) {
        const std::string prefix = panel_names[d];
        const uint32_t panel = panels[d].dialog;
        int slot = 1;
        for (const char* b : {"NumServerDecB", "NumServerIncB", "PriceLevelDecB", "PriceLevelIncB",
                              "QualityDecB", "QualityIncB"})
            put(d, 'b', slot++, find_in(panel, (prefix + b).c_str()));
        // Texts 1 and 2 already hold the satisfaction and the average from the pattern pass.
        slot = 3;
        for (const char* t : {"NumServerValueText", "PriceLevelValueText", "QualityValueText"})
            put(d, 't', slot++, find_in(panel, (prefix + t).c_str()));
    }

    // Slot 3 follows the two fee buttons and the fee and average texts, so the box and its name
    // share a number.
    for (int32_t s : {P::panel_meeting, P::panel_exe_club}) {
        put(s, 'b', 3, find_in(panels[s].dialog, "WirelessBroadbandBox"));
        put(s, 't', 3, find_in(panels[s].dialog, "WirelessBroadbandName"));
    }
    for (int n = 1; n <= 5; ++n) {
        char box[32], name[32];
        // With n = 1 the name is "InternetConnection01Box" and goes to button 3; n = 5 ends at
        // button 7. The longest name has 24 characters and fits the 32 with its closing zero.
        std::snprintf(box, sizeof box, "InternetConnection%02dBox", n);
        std::snprintf(name, sizeof name, "InternetConnection%02dName", n);
        put(P::panel_computer, 'b', 2 + n, find_in(panels[P::panel_computer].dialog, box));
        put(P::panel_computer, 't', 2 + n, find_in(panels[P::panel_computer].dialog, name));
    }
    // Text 8 comes right after the five connection names in slots 3 to 7.
    put(P::panel_computer, 't', 8,
        find_in(panels[P::panel_computer].dialog, "InternetConnectionServiceName"));

    for (int i = 0; i < 7; ++i) {
        const uint32_t set =
            find_path(panels[P::panel_bathroom].dialog,
                      std::string(amenity_groups[i]) + "/RoomGuestBathroomRadioButtonSet");
        // Seven sets of four fill buttons 1 to 28: set 2 at level 3 is 2 * 4 + 3 + 1 = 12. Going
        // back, (slot - 1) / 4 is the set and (slot - 1) % 4 the level.
        for (int level = 0; level < 4; ++level)
            put(P::panel_bathroom, 'b', i * 4 + level + 1, find_in(set, amenity_levels[level]));
        put(P::panel_bathroom, 't', i + 1,
            find_in(set, "RoomGuestBathroomRadioButtonSetSelectedText"));
    }

    // The detailed figures start closed. The group was bound by the table pass above.
    hide_control(panels[P::panel_income].groups[0]);

    // The list controls sit inside group 1 of their panel, which the table pass has found. Without
    // that group the list would be set up with empty handles.
    const uint32_t complaints = panels[P::panel_complaint].groups[0];
    complaint_list.init(make_complaint_row, find_in(complaints, "ComplaintList_window"),
                        find_in(complaints, "ComplaintList_slider"),
                        find_in(complaints, "ComplaintList_slider_up"),
                        find_in(complaints, "ComplaintList_slider_down"));
    const uint32_t needs = panels[P::panel_need].groups[0];
    need_list.init(make_need_row, find_in(needs, "NeedList_window"),
                   find_in(needs, "NeedList_slider"), find_in(needs, "NeedList_slider_up"),
                   find_in(needs, "NeedList_slider_down"));
}
