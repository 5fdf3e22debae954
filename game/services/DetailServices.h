// What the game asks of the detail windows: which firm, item, unit or room
// the firm detail (menu 30), item detail (menu 27), unit detail (menu 28)
// and room detail (menu 29) windows show, and the information menu's (51)
// score and goal page that a message click opens. Showing and hiding the menus goes through the
// menu services. The interface installs its own in install_services(); until then the null one
// answers (nothing is shown).
#pragma once

#include <cstdint>

class DetailServices
{
public:
    virtual ~DetailServices() = default;

    // The firm detail window's firm.
    virtual void firm_detail_set_firm(int32_t firm) = 0;
    // The item detail window's item.
    virtual void item_detail_set_item(int32_t item) = 0;
    // The item detail window showing an item set.
    virtual void item_detail_set_item_object(int32_t item_set) = 0;
    // The unit detail window's unit number field.
    virtual void unit_detail_set_unit(int32_t unit) = 0;
    // Fills the unit detail window's staff part from the firm's staff record.
    virtual void unit_detail_show_staff(int32_t firm, int32_t staff_key) = 0;
    // The room detail window (menu 29): its floor, room and room area, its
    // room-type list refilled for the room, and the view moved to the room.
    virtual void room_detail_set_floor(int32_t floor) = 0;
    virtual void room_detail_set_room(int32_t room) = 0;
    virtual void room_detail_set_area(int32_t area) = 0;
    virtual void room_detail_fill_room_type_combo() = 0;
    virtual void room_detail_focus_room() = 0;
    // What the tutorial asks of it: whether the restaurant panel is up, the
    // panels' inputs it runs itself, and the screen rectangles (left, top,
    // right, bottom) of the restaurant's menu button (a) and cuisine box (b);
    // false when that panel is not up.
    virtual bool room_detail_is_restaurant_shown() = 0;
    virtual void room_detail_process_restaurant_panel() = 0;
    virtual void room_detail_process_business_centre_panel() = 0;
    virtual void room_detail_process_meeting_room_panel() = 0;
    virtual void room_detail_process_computer_room_panel() = 0;
    virtual bool room_detail_anchor_a(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) = 0;
    virtual bool room_detail_anchor_b(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) = 0;
    // The information menu (menu 51) opened on its score and goal page.
    virtual void info_menu_open_score_and_goal_a() = 0;
    // The same on the score page, on the current hotel's details and on the
    // market research (nothing where the scenario has none).
    virtual void info_menu_open_score_and_goal_b() = 0;
    virtual void info_menu_open_duzav_details_a() = 0;
    virtual void info_menu_open_market_research() = 0;
    // The secret-item menu (menu 58) told of a newly unlocked item
    // definition (a) or item set (b), by its record number.
    virtual void secret_item_note_unlocked_a(uint16_t id) = 0;
    virtual void secret_item_note_unlocked_b(uint16_t id) = 0;
    // The staff record the unit detail window shows; 0 when none.
    virtual int32_t unit_detail_current_staff() = 0;
};

// The installed one; the null one by default.
DetailServices& detail_services();
// nullptr puts the null one back.
void install_detail_services(DetailServices* services);
