// Menu 18, the bottom bar: the camera views and wall display of the hotel
// being viewed, the item menu, opening and closing the hotel (with its
// notices and the close-down confirmation), photos and the gallery, the
// video capture, the message log, the room, staff and customer lists,
// buying land and the land mode. It collapses to its "MaxButton" and
// expands back to the size it had. The minimap lives in "BottomGroup".
#pragma once

#include "menu/i_menu.h"
#include "menu/i_popup.h"

#include <cstdint>

class BottomMenu : public Menu
{
public:
    int32_t saved_width = 0, saved_height = 0; // the bar's size at the last collapse
    uint32_t bottom_group = 0, min_button = 0, max_button = 0;
    // Views 3, 4, 5, then the wall modes floor only, inner walls, all walls.
    uint32_t view_buttons[3] = {};
    uint32_t wall_buttons[3] = {};
    uint32_t item_button = 0, layout_button = 0, open_firm_button = 0, close_firm_button = 0;
    uint32_t photo_button = 0, spare_button = 0, all_room_list_button = 0, employee_button = 0;
    uint32_t customer_button = 0, buy_land_button = 0, create_building_button = 0;
    uint32_t close_yes_button = 0, close_no_button = 0;
    uint32_t capture_video_button = 0, gallery_button = 0, message_log_button = 0;
    uint32_t open_outdoor_firm_button = 0, close_outdoor_firm_button = 0, spare_button2 = 0;
    uint32_t close_text = 0;
    uint32_t open_firm_dialog = 0, reopen_firm_dialog = 0, close_firm_dialog = 0;
    PopupDialog popup; // one-line notices
    // Which help texts the item and building buttons carry (-1 none yet):
    // they are looked up again only when they change.
    int8_t item_help_shown = -1, building_help_shown = -1;

    BottomMenu();
    ~BottomMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();

    bool is_expanded() const;
    void collapse();
    void expand();
    void show_open_firm_dialog(int32_t kind, bool reopened);
    void show_close_firm_dialog(int32_t kind);
    // The close-down confirmation's input; the tutorial runs it too.
    void process_close_firm_panel();

    // The tutorial's anchors: left, top, right, bottom on screen.
    bool get_customer_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_employee_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_all_room_list_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_view_group_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_view_button_rect(int32_t i, int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_wall_button_rect(int32_t i, int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_photo_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_gallery_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_close_firm_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_open_firm_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_item_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_buy_land_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_create_building_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool is_create_building_active() const;

    // The "ShutDown" text's argument for a firm kind.
    static int32_t shut_down_number(int32_t kind);
};
