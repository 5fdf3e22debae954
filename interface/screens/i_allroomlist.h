// Menu 35, the room layouts of one firm: name (with the room count of guest
// rooms), satisfaction, and the occupancy of guest rooms or the profit of
// the others, by layout kind. Rebuilt in every visible frame; a double click
// opens the room detail window on the layout's first room.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <vector>

class AllRoomList;

class AllRoomListPanelRecord : public ListRecord
{
public:
    AllRoomList* owner = nullptr;
    int32_t layout = 0;
    uint32_t background = 0, name_text = 0, satisfaction_text = 0, occupancy_text = 0;
    uint32_t profit_label = 0, profit_text = 0;

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the list.
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;
};

class AllRoomList : public Menu
{
public:
    ScrollList list;
    std::vector<int32_t> entries; // layout numbers, row n shows entry n
    uint32_t panel_group = 0, close_button = 0, title_text = 0;
    int32_t listed_firm = 0; // set by its opener; 0 none

    AllRoomList() = default;
    ~AllRoomList() override { AllRoomList::release(); }

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void*) override {}
    void process() override;
    void update();
    // The listed firm's layouts that hold a room, by kind.
    void rebuild_entries();

    static ListRecord* make_row(Menu& list);
};
