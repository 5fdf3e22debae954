// Records the detail windows' calls for tests ("firm 5", "item 3",
// "unit 7", "staff 2 4", "room 3", "room unit 0", "room load", "score and
// goals", "unlocked item 4", "unlocked set 2") in order. Installed for its lifetime.
#pragma once

#include "services/DetailServices.h"

#include <cstdint>
#include <string>
#include <vector>

class RecordingDetailServices final : public DetailServices
{
public:
    std::vector<std::string> calls;

    RecordingDetailServices() { install_detail_services(this); }
    ~RecordingDetailServices() override { install_detail_services(nullptr); }
    RecordingDetailServices(const RecordingDetailServices&) = delete;
    RecordingDetailServices& operator=(const RecordingDetailServices&) = delete;

    void firm_detail_set_firm(int32_t firm) override
    {
        calls.push_back("firm " + std::to_string(firm));
    }
    void item_detail_set_item(int32_t item) override
    {
        calls.push_back("item " + std::to_string(item));
    }
    void item_detail_set_item_object(int32_t item_set) override
    {
        calls.push_back("item set " + std::to_string(item_set));
    }
    void room_detail_set_floor(int32_t floor) override
    {
        calls.push_back("room floor " + std::to_string(floor));
    }
    void unit_detail_set_unit(int32_t unit) override
    {
        calls.push_back("unit " + std::to_string(unit));
    }
    void unit_detail_show_staff(int32_t firm, int32_t staff_key) override
    {
        calls.push_back("staff " + std::to_string(firm) + " " + std::to_string(staff_key));
    }
    void room_detail_set_room(int32_t room) override
    {
        calls.push_back("room " + std::to_string(room));
    }
    void room_detail_set_unit(int32_t unit) override
    {
        calls.push_back("room unit " + std::to_string(unit));
    }
    void room_detail_load_room() override { calls.push_back("room load"); }
    void info_menu_open_score_and_goal_a() override { calls.push_back("score and goals"); }
    void info_menu_open_score_and_goal_b() override { calls.push_back("score"); }
    void info_menu_open_duzav_details_a() override { calls.push_back("hotel details"); }
    void info_menu_open_market_research() override { calls.push_back("market research"); }
    void secret_item_note_unlocked_a(uint16_t id) override
    {
        calls.push_back("unlocked item " + std::to_string(id));
    }
    void secret_item_note_unlocked_b(uint16_t id) override
    {
        calls.push_back("unlocked set " + std::to_string(id));
    }
};
