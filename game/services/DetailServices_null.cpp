/*
 * Keeps one pointer to the current detail-window services and a stand-by object whose methods do
 * nothing. Callers go through detail_services(), which returns a reference to whatever
 * install_detail_services() set last, so they need no null test. With the stand-by in place,
 * requests have no effect and queries answer false or 0.
 */
#include "services/DetailServices.h"

namespace {

class NullDetailServices final : public DetailServices
{
public:
    void firm_detail_set_firm(int32_t) override {}
    void item_detail_set_item(int32_t) override {}
    void item_detail_set_item_object(int32_t) override {}
    void unit_detail_set_unit(int32_t) override {}
    void unit_detail_show_staff(int32_t, int32_t) override {}
    void room_detail_set_floor(int32_t) override {}
    void room_detail_set_room(int32_t) override {}
    void room_detail_set_area(int32_t) override {}
    void room_detail_fill_room_type_combo() override {}
    void room_detail_focus_room() override {}
    bool room_detail_is_restaurant_shown() override { return false; }
    void room_detail_process_restaurant_panel() override {}
    void room_detail_process_business_centre_panel() override {}
    void room_detail_process_meeting_room_panel() override {}
    void room_detail_process_computer_room_panel() override {}
    // The four references stay unwritten, so a caller may use its rectangle only after a true
    // result.
    bool room_detail_anchor_a(int32_t&, int32_t&, int32_t&, int32_t&) override { return false; }
    bool room_detail_anchor_b(int32_t&, int32_t&, int32_t&, int32_t&) override { return false; }
    void secret_item_note_unlocked_a(uint16_t) override {}
    void secret_item_note_unlocked_b(uint16_t) override {}
    void info_menu_open_score_and_goal_a() override {}
    void info_menu_open_score_and_goal_b() override {}
    void info_menu_open_duzav_details_a() override {}
    void info_menu_open_market_research() override {}
    int32_t unit_detail_current_staff() override { return 0; }
};

NullDetailServices null_services;
DetailServices* installed = &null_services;

} // namespace

DetailServices& detail_services()
{
    return *installed;
}

// Takes no ownership: the object must stay alive until another one, or nullptr, is installed.
void install_detail_services(DetailServices* services)
{
    installed = services ? services : &null_services;
}
