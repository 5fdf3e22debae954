// Records the detail windows' calls for tests ("firm 5", "item 3",
// "unit 7", "staff 2 4", "room 3", "room area 0", "room types", "score and
// goals", "unlocked item 4", "unlocked set 2") in order. Installed for its lifetime.
#pragma once

#include "services/DetailServices.h"

#include <cstdint>
#include <string>
#include <vector>

// Keeps a text log of what the game asks the detail windows to do, so a test can compare plain
// strings. The constructor registers the object through install_detail_services, after which the
// void methods append a line holding the call's numbers. The queries append nothing and answer
// with false or with current_staff.
class RecordingDetailServices final : public DetailServices
{
public:
    // Nothing here empties the log, so a test that checks one step after another clears it in
    // between.
    std::vector<std::string> calls;

    // Registration hands over the object's own address, so it must stay where it was built while
    // installed.
    RecordingDetailServices() { install_detail_services(this); }
    // This installs null, not what was there before: when two of these overlap, the end of either
    // leaves no service installed.
    ~RecordingDetailServices() override { install_detail_services(nullptr); }
    // A copy would never be registered, yet its destructor would take the original out of service.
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
        // The word "set" keeps this apart from item_detail_set_item: 7 gives "item set 7" here and
        // "item 7" there.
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
    void room_detail_set_area(int32_t area) override
    {
        calls.push_back("room area " + std::to_string(area));
    }
    void room_detail_fill_room_type_combo() override { calls.push_back("room types"); }
    void room_detail_focus_room() override { calls.push_back("room focus"); }
    bool room_detail_is_restaurant_shown() override { return false; }
    void room_detail_process_restaurant_panel() override { calls.push_back("room restaurant"); }
    void room_detail_process_business_centre_panel() override
    {
        calls.push_back("room business centre");
    }
    void room_detail_process_meeting_room_panel() override { calls.push_back("room meeting"); }
    void room_detail_process_computer_room_panel() override { calls.push_back("room computer"); }
    // The four references are left untouched, so with the false answer the caller's values stay as
    // they were.
    bool room_detail_anchor_a(int32_t&, int32_t&, int32_t&, int32_t&) override { return false; }
    bool room_detail_anchor_b(int32_t&, int32_t&, int32_t&, int32_t&) override { return false; }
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
    // The window's current staff record the tests give.
    int32_t current_staff = 0;
    // Answers whatever the test last stored, 0 at the start, and leaves no trace in calls.
    int32_t unit_detail_current_staff() override { return current_staff; }
};
