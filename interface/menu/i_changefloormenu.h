// Menu 15, the floor chooser: one row per level of the focused hotel,
// "outside" first, the current level marked; OK or a double press on a row
// goes there, Cancel and Escape close it unchanged.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>

class ChangeFloorMenu;

// A row of the floor chooser: its index is the level it offers (0 outside).
class ChangeFloorMenuPanelRecord : public ListRecord
{
public:
    uint32_t type_text = 0;
    ChangeFloorMenu* owner = nullptr;

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the owning menu.
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;
};

class ChangeFloorMenu : public Menu
{
public:
    uint32_t ok_button = 0, cancel_button = 0;
    ScrollList list;
    int32_t chosen_level = 0; // 0 outside, 1 the lobby floor, n the n-th floor
    int32_t firm = 0;         // the focused floor's firm at the last show

    ChangeFloorMenu();
    ~ChangeFloorMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void update() {}
    // Goes to the chosen level: outside for 0, else steps the view there.
    void apply();

    static ListRecord* make_row(Menu& list);
};
