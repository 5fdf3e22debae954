// Menu 35, the room layouts of one firm: name (with the room count of guest
// rooms), satisfaction, and the occupancy of guest rooms or the profit of
// the others, by layout kind. Rebuilt in every visible frame; a double click
// opens the room detail window on the layout's first room.
#pragma once

#include "screens/i_listwindow.h"

#include <cstdint>

class AllRoomList;

class AllRoomListPanelRecord : public FirmListRow
{
public:
    AllRoomList* owner = nullptr;
    int32_t layout = 0;
    uint32_t name_text = 0, satisfaction_text = 0, occupancy_text = 0;
    uint32_t profit_label = 0, profit_text = 0;

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the list.
    void tick(void* context) override;
    void process() override;
};

class AllRoomList : public FirmListWindow
{
public:
    AllRoomList() = default;
    ~AllRoomList() override { FirmListWindow::release(); }

    bool create(uint32_t parent) override;
    void update();
    // The listed firm's layouts that hold a room, by kind.
    void rebuild_entries();

    static ListRecord* make_row(Menu& list);
};
