// The floor build controller: the editing mode (0 to 13) with the one
// cursor object it owns, what the player has selected on the floors (a
// floor, a layout, a layout area, a room, a room area) kept highlighted,
// and the current mode's input step run once a frame by the view input.
#pragma once

#include "build/BuildScene.h"
#include "d3d9/D3D9Types.h"
#include "en3d/Math3D.h"

#include <cstdint>

class Actor;
class CObject;
class Floor;
class GameObject;
class Item;
class ItemSet;

class FloorEdit
{
public:
    static constexpr int32_t mode_count = 14;
    enum Mode : int32_t
    {
        mode_select = 0,
        mode_place_item = 1,
        mode_delete_item = 2,
        mode_place_item_set = 3,
        mode_new_layout = 4,
        mode_add_room = 5,
        mode_delete_room = 6,
        mode_move_room = 7,
        mode_resize_room = 8,
        mode_new_layout_area = 9,
        mode_resize_room_area = 10,
        mode_view = 11,
        mode_add_pool_tiles = 12,
        mode_delete_pool_tiles = 13,
    };
    // Pointer shapes.
    static constexpr int shape_plain = 1;
    static constexpr int shape_move = 3;
    static constexpr int shape_adjust = 4;
    static constexpr int shape_delete = 5;
    static constexpr int shape_delete_room = 6;
    static constexpr int shape_delete_ok = 7;
    static constexpr int shape_delete_room_ok = 8;
    // Menus it opens.
    static constexpr int menu_item = 19;
    static constexpr int menu_room_types = 23;
    static constexpr int menu_item_list = 25;
    static constexpr int menu_textures = 26;
    static constexpr int menu_item_detail = 27;
    static constexpr int menu_room_detail = 29;

    int32_t mode = 0;
    int32_t highlighted_floor = 0;
    int32_t selected_layout = 0;
    int32_t selected_layout_area = 0;
    int32_t selected_room = 0;
    int32_t selected_room_area = 0;
    int32_t saved_display_mode = 0;
    uint8_t move_mode = 0;
    CObject* cursor = nullptr; // owned; none in modes 0, 2, 6 and 11

    FloorEdit() = default;
    ~FloorEdit();
    FloorEdit(const FloorEdit&) = delete;
    FloorEdit& operator=(const FloorEdit&) = delete;

    // Mode 0, which deletes the cursor; the owner frees the record.
    void destroy() { release(); }
    void release() { set_mode(mode_select); }
    // Each entry of the view input into its build mode.
    void on_view_mode_change() {}
    // A mode outside 0..13 is ignored.
    void set_mode(int32_t m);
    // Whether the current floor takes what the mode places.
    bool mode_allowed(int32_t m) const;
    // The frame's input step; not 0 when it took the input.
    int32_t on_click();
    void set_flag(uint8_t on);
    // Neither of the two modes that show the floors in their build form.
    bool is_plain_mode() const { return mode != mode_resize_room && mode != mode_resize_room_area; }

    // ---- selection
    bool highlight_floor(int32_t n);
    bool select_layout(int32_t n);
    bool select_layout_area(int32_t n);
    bool select_room(int32_t n);
    bool select_room_area(int32_t n);
    bool unhighlight_floor();
    bool clear_selected_layout();
    bool clear_selected_layout_area();
    bool clear_selected_room();
    bool clear_selected_area();
    void clear_selection();
    void refresh_highlights();

    // ---- menus
    int32_t selected_item_class() const;
    void open_item_menu();
    void open_room_type_list();
    void open_texture_list();

    // ---- mode 0 and the picks (FloorEdit_select.cpp)
    int32_t click_select();
    int32_t adjust_item();
    bool clear_on_right_click();
    bool pick_floor();
    bool pick_room(bool open_details);
    bool pick_room_area(bool open_details);
    int32_t room_under_mouse();
    // The nearest shown actor under the screen point among items and floor,
    // room and area geometry; none unless its object is of the wanted kind.
    using Hit = build_scene::Hit;
    Hit pick_object(int32_t x, int32_t y, const Box3& box, int32_t kind);
    // The floor, room or room area that a geometry hit stands for.
    static int32_t hit_number(const Hit& h);
    // Whether the item, or the set it belongs to, may be taken off the
    // floor; taken off when go is set.
    static bool remove_if_movable(Floor& f, Item& item, bool go);
    bool pick_scene_point(D3DVECTOR& out);
    Floor* find_floor_at(float x, float y) const;
    // The current view's target widened by 5000 each way.
    static Box3 search_box();

    // ---- modes 1 to 13 (FloorEdit_modes.cpp)
    int32_t click_place_item();
    int32_t click_delete_item();
    int32_t click_place_item_set();
    int32_t click_new_layout();
    int32_t click_add_room();
    int32_t click_delete_room();
    int32_t click_move_room();
    int32_t click_resize_room();
    int32_t click_new_layout_area();
    int32_t click_resize_room_area();
    int32_t click_view();
    int32_t click_add_pool_tiles();
    int32_t click_delete_pool_tiles();

private:
    // The cursor object a mode starts with; none for the kinds not made here.
    static CObject* make_cursor(int32_t m);
    void start_item_cursor(const char* code, const Floor& f, int32_t layout_number,
                           int32_t area_number, int32_t tag);
    // The item clicks with Alt and in move mode.
    void copy_item(const Item& item, const ItemSet* set, const Floor& fl);
    void lift_item(Item& item, Floor& fl);
    void lift_item_set(const Item& item, ItemSet& set, Floor& fl);
    // The common right-click exit: mode 0 and 1.
    int32_t right_click_exit();
    // The start of a placing cursor's click: the move pointer while one is
    // moved; a right click, or the moved one placed, ends the mode. -1 when
    // the click goes on to the next placement.
    int32_t placing_click(CObject* c, bool moving);
};
