// Menu 36, the staff of one firm: job, place of work, salary and skill
// stars, staff in no room first, then by room and job. Rebuilt in every
// visible frame; a double click opens the staff member's detail window.
#pragma once

#include "screens/i_listwindow.h"

#include <cstdint>
#include <vector>

class AllStaffList;

class AllStaffListPanelRecord : public FirmListRow
{
public:
    static constexpr int32_t star_count = 5;

    AllStaffList* owner = nullptr;
    int32_t unit = 0;
    uint32_t name_text = 0, position_text = 0, salary_text = 0;
    uint32_t half_star[star_count] = {}, full_star[star_count] = {}, blank_star[star_count] = {};

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the list.
    void tick(void* context) override;
    void process() override;
};

class AllStaffList : public FirmListWindow
{
public:
    AllStaffList() = default;
    ~AllStaffList() override { FirmListWindow::release(); }

    bool create(uint32_t parent) override;
    void update();
    // The listed firm's staff units, by room (none first) and job.
    void rebuild_entries();

    static ListRecord* make_row(Menu& list);

private:
    // Kept between frames: the list is rebuilt in every frame it shows.
    struct RoomCells
    {
        int32_t x1, y1, x2, y2, number;
    };
    std::vector<RoomCells> floor_rooms_;
    std::vector<uint64_t> sort_words_;
    std::vector<int32_t> sort_units_;
};

// Which of a star's three pictures shows for a skill of 0..100: 2 full,
// 1 half, 0 blank, for star i (0..4).
int32_t skill_star(float skill, int32_t i);
