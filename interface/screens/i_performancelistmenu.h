// Menu 34, the chooser of a stage's performance. The item detail window
// writes the stage and its current performance kind, shows the menu and
// fills it: a row for no performance, then every kind that fits the stage
// and that no other stage plays. OK or a double click applies the choice;
// every way out goes back to the item detail window of the stage.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <vector>

class PerformanceListMenu;

class PerformanceListPanelRecord : public ListRecord
{
public:
    static constexpr int32_t star_count = 5;

    PerformanceListMenu* owner = nullptr;
    uint32_t background = 0;
    uint32_t type_text = 0, name_text = 0, area_text = 0, rate_text = 0;
    uint32_t full_star[star_count] = {}, half_star[star_count] = {}, blank_star[star_count] = {};

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the menu.
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;

    // The performance kind the row stands for: 0 for row 0.
    int32_t row_type() const;
    // The rating of the row's kind (0 for row 0).
    float rating() const;
};

class PerformanceListMenu : public Menu
{
public:
    ScrollList list;
    std::vector<int32_t> entries; // row n (n >= 1) shows entry n - 1
    uint32_t panel_group = 0, close_button = 0, ok_button = 0, cancel_button = 0;
    int32_t stage_item = 0;    // item number; 0 none
    int32_t selected_type = 0; // "perfG" row; 0 no performance

    PerformanceListMenu() = default;
    ~PerformanceListMenu() override { PerformanceListMenu::release(); }

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    // The list is filled only by fill_for_item.
    void update() {}

    // The rows for the stage: the caller set stage_item and selected_type.
    void fill_for_item();
    // The chosen kind onto the stage: the old performance's times carried
    // over to the new one.
    void apply();
    // The kind of entry n (1-based); 0 outside.
    int32_t entry_at(int32_t n) const;
    // Hides the menu and shows the item detail window on the stage.
    void leave();

    static ListRecord* make_row(Menu& list);
};

// Which of a star's three pictures shows for a rating of 0..100: -1 none
// (a rating of 0), 0 blank, 1 half, 2 full, for star i (0..4).
int32_t performance_star(float rating, int32_t i);
