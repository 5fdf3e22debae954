// Menu 49, the tips: one tip at a time from the tips table with a choice
// of its type, previous and next tips of the type and a close button. It
// opens on the first tip not seen yet and marks every tip the player
// leaves, in the settings, so that the next opening offers a new one.
#pragma once

#include "menu/i_combobox.h"
#include "menu/i_menu.h"

#include <cstdint>

class TipsBox : public Menu
{
public:
    ComboBox type_box;
    uint32_t prev_button = 0, next_button = 0, close_button = 0;
    uint32_t id_text = 0, level_text = 0, detail_text = 0;
    int32_t tip = 0; // the current tip's record, 0 none

    TipsBox();
    ~TipsBox() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;
    void update();

    // The type box's rows, their pick and their inactive look.
    static ListRecord* make_type_row(Menu& list);
    void pick_type(int32_t row);
    bool type_row_inactive(int32_t row);
    void fill_types();
    // Sets the settings' shown flag of the tip; a tip whose type or number
    // lies outside the flags is never marked.
    static void mark_shown(int32_t record);
};
