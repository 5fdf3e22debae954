// Menu 36, the staff of one firm: job, place of work, salary and skill
// stars, staff in no room first, then by room and job. Rebuilt in every
// visible frame; a double click opens the staff member's detail window.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <vector>

class AllStaffList;

class AllStaffListPanelRecord : public ListRecord
{
public:
    static constexpr int32_t star_count = 5;

    AllStaffList* owner = nullptr;
    int32_t unit = 0;
    uint32_t background = 0, name_text = 0, position_text = 0, salary_text = 0;
    uint32_t half_star[star_count] = {}, full_star[star_count] = {}, blank_star[star_count] = {};

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the list.
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;
};

class AllStaffList : public Menu
{
public:
    ScrollList list;
    std::vector<int32_t> entries; // unit numbers, row n shows entry n
    uint32_t panel_group = 0, close_button = 0, title_text = 0;
    int32_t listed_firm = 0; // set by its opener; 0 none

    AllStaffList() = default;
    ~AllStaffList() override { AllStaffList::release(); }

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void*) override {}
    void process() override;
    void update();
    // The listed firm's staff units, by room (none first) and job.
    void rebuild_entries();

    static ListRecord* make_row(Menu& list);
};

// Which of a star's three pictures shows for a skill of 0..100: 2 full,
// 1 half, 0 blank, for star i (0..4).
int32_t skill_star(float skill, int32_t i);
