// Menu 23, the room type list of build mode: the room kinds the firm may
// build here (the top-level kinds, or the sub-rooms of a layout's kind),
// locked kinds unlocked for money on request, and its second panel, the
// room ID list: the firm's layouts of the chosen kind, each renamed or
// deleted on its row, and a new-room button. A choice starts the floor
// editor placing a new room, another room of a layout, or a room area.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_popup.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <vector>

class RoomTypeList;

class RoomIDList : public Menu
{
public:
    static constexpr uint8_t ask_none = 0;
    static constexpr uint8_t ask_rename = 1;
    static constexpr uint8_t ask_delete = 2;

    ScrollList list;
    std::vector<int32_t> layouts;
    RoomTypeList* owner = nullptr;
    PopupDialog popup;
    uint32_t group = 0, new_room_button = 0;
    uint8_t pending = ask_none;
    int32_t pending_layout = 0;
    int32_t firm = 0, kind = 0;

    RoomIDList();
    ~RoomIDList() override;
    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();

    void fill();
    void ask_to_delete(int32_t layout);
    void ask_to_rename(int32_t layout);
    // Layout n (1-based); 0 outside the list.
    int32_t layout_at(int32_t n) const;
};

class RoomTypeList : public Menu
{
public:
    static constexpr uint32_t colour_locked = 0xFF808080;
    static constexpr uint32_t colour_open = 0xFFFFFFFF;
    static constexpr int32_t first_area_kind = 15;

    RoomIDList id_list;
    ScrollList main_list, sub_list;
    PopupDialog popup;
    std::vector<int32_t> kinds;
    uint32_t main_group = 0, sub_group = 0;
    int32_t firm = 0;
    int32_t filter_kind = 0;
    int32_t selected_kind = 0;

    RoomTypeList();
    ~RoomTypeList() override;
    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void hide() override;
    void update();

    void fill();
    void pick_room_type(int32_t kind);
    // Kind n (1-based); 0 outside the list.
    int32_t kind_at(int32_t n) const;
    // Asks whether to pay for a locked kind.
    void ask_unlock(int32_t kind);

    // The tutorial's pointers.
    bool get_room_type_row_rect(int32_t kind, int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_sub_room_row_rect(int32_t kind, int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_new_room_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_layout_row_rect(int32_t layout, int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
};

// The rows of the three lists; each fills itself from its owner on tick.
class RoomTypeListPanelRecord : public ListRecord
{
public:
    RoomTypeList* owner = nullptr;
    int32_t kind = 0;
    uint32_t text = 0, icon = 0;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;

protected:
    virtual bool main_row() const { return true; }
};

class SubRoomTypeListPanelRecord final : public RoomTypeListPanelRecord
{
public:
    bool create(uint32_t parent) override;

protected:
    bool main_row() const override { return false; }
};

class RoomIDListPanelRecord final : public ListRecord
{
public:
    RoomIDList* owner = nullptr;
    int32_t layout = 0;
    uint32_t text = 0, edit_button = 0, delete_button = 0;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;
};
