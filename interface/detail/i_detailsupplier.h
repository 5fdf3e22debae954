// The interface's answers to what the game asks of the detail windows
// (DetailServices): which firm, item or item set they show, and the
// information menu's openers, and the secret items' page told of what the
// profile unlocked.
#pragma once

#include "services/DetailServices.h"

class DetailSupplier final : public DetailServices
{
public:
    void firm_detail_set_firm(int32_t firm) override;
    void item_detail_set_item(int32_t item) override;
    void item_detail_set_item_object(int32_t item_set) override;
    void unit_detail_set_unit(int32_t unit) override;
    void unit_detail_show_staff(int32_t firm, int32_t staff) override;
    void room_detail_set_floor(int32_t floor) override;
    void room_detail_set_room(int32_t room) override;
    void room_detail_set_area(int32_t area) override;
    void room_detail_fill_room_type_combo() override;
    void room_detail_focus_room() override;
    bool room_detail_is_restaurant_shown() override;
    void room_detail_process_restaurant_panel() override;
    void room_detail_process_business_centre_panel() override;
    void room_detail_process_meeting_room_panel() override;
    void room_detail_process_computer_room_panel() override;
    bool room_detail_anchor_a(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) override;
    bool room_detail_anchor_b(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) override;
    void info_menu_open_score_and_goal_a() override;
    void info_menu_open_score_and_goal_b() override;
    void info_menu_open_duzav_details_a() override;
    void info_menu_open_market_research() override;
    void secret_item_note_unlocked_a(uint16_t id) override;
    void secret_item_note_unlocked_b(uint16_t id) override;
    int32_t unit_detail_current_staff() override;
};

// The one app/ installs.
extern DetailSupplier detail_supplier;
