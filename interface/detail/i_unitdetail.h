// Menu 28, the unit detail window. The detail windows build it; until then it only
// makes its dialog "UnitDetail" and holds its four drop-down boxes with
// the callbacks of their rows.
#pragma once

#include "menu/i_combobox.h"
#include "menu/i_menu.h"

#include <cstdint>
#include <vector>

class UnitDetail : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("UnitDetail", parent); }
    void update() {}
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}
    int32_t unit = 0; // the unit shown, set before the window shows

    ComboBox staff_type_box;
    ComboBox recommendation_box;
    ComboBox next_task_box;
    ComboBox room_upgrade_box;
    // The activity codes of the recommendation box's rows: position n is row n.
    std::vector<int32_t> recommendations;

    // The activity at position n of the recommendation list; 0 outside it.
    int32_t recommendation_code(int32_t n) const;
    // The shown unit's firm can offer the activity of row n.
    bool activity_offered(int32_t n) const;

    // The boxes' row factories.
    static ListRecord* make_staff_type_row(Menu& list);
    static ListRecord* make_recommendation_row(Menu& list);
    static ListRecord* make_next_task_row(Menu& list);
    static ListRecord* make_room_upgrade_row(Menu& list);

    // The rows' callbacks, with the window as owner and the row's number.
    static void staff_type_selected(void* owner, int32_t n);
    static void recommendation_selected(void* owner, int32_t n);
    static bool activity_row_disabled(void* owner, int32_t n);
    static void next_task_selected(void* owner, int32_t n);
    static void room_upgrade_selected(void* owner, int32_t n);
};
