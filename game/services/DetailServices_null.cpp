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
    void room_detail_set_unit(int32_t) override {}
    void room_detail_load_room() override {}
    void secret_item_note_unlocked_a(uint16_t) override {}
    void secret_item_note_unlocked_b(uint16_t) override {}
    void info_menu_open_score_and_goal_a() override {}
    void info_menu_open_score_and_goal_b() override {}
    void info_menu_open_duzav_details_a() override {}
    void info_menu_open_market_research() override {}
};

NullDetailServices null_services;
DetailServices* installed = &null_services;

} // namespace

DetailServices& detail_services()
{
    return *installed;
}

void install_detail_services(DetailServices* services)
{
    installed = services ? services : &null_services;
}
