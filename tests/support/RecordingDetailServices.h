// Records the detail windows' calls for tests ("firm 5", "item 3",
// "unit 7", "staff 2 4", "room 6", "room_unit 0", "load_room",
// "score_and_goal") in order. Installed for its lifetime.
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
        calls.push_back("room_unit " + std::to_string(unit));
    }
    void room_detail_load_room() override { calls.push_back("load_room"); }
    void info_open_score_and_goal() override { calls.push_back("score_and_goal"); }
};
