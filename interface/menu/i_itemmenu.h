// Menu 19, the item menu of the building view: it names what the floor
// editor has selected, opens the item browser, the texture list and the
// room-type list for it, switches the editor to moving and deleting items
// and layouts, shows the hotel's customer satisfaction and the strategy
// tips, and asks before a layout area is deleted. "ItemMenu" in 1024 x 768,
// "ItemMenu_1280" (controls suffixed alike) in the other modes.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_popup.h"

#include <cstdint>

class ItemMenu : public Menu
{
public:
    static constexpr uint32_t colour_dimmed = 0xFF5C4F4E;
    static constexpr uint32_t colour_normal = 0xFF000000;

    enum Button : int
    {
        object_button,
        texture_button,
        room_button,
        delete_item_button,
        move_item_button,
        delete_layout_button,
        move_layout_button,
        strategy_normal,
        strategy_shine,
        spare_button,
        button_count
    };
    enum Text : int
    {
        selected_text,
        satisfaction_text,
        text_count = 5
    };

    PopupDialog popup;
    int32_t pending_area = 0; // the layout area the question is about
    uint32_t buttons[button_count] = {};
    uint32_t texts[text_count] = {};
    uint32_t min_button = 0;

    ItemMenu();
    ~ItemMenu() override;

    bool create(uint32_t parent) override;
    // The pending area stays.
    void release() override;
    void process() override;
    void update();

    bool is_mouse_over() const;
    // The editor's layout-deleting mode asks before the area goes.
    void set_layout_area(int32_t layout_area);

    // The tutorial's pointers: a control's screen rectangle.
    bool get_room_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_object_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_selected_text_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_move_item_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_delete_item_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_move_layout_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    bool get_delete_layout_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;

    // The editor's selection: 0 nothing, else a room-table kind or a floor code.
    static int32_t selected_kind();
    // Whether every room area of the layout area may go now.
    static bool area_removable(int32_t layout_area);
};
