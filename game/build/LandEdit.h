// The land build controller: the selected place with its marker, the land
// tool (0 to 11) with the one cursor object it owns, move mode, the hover
// hints over land and buildings and the offer of land for sale, and the
// current tool's input step run once a frame by the view input. Tools 3, 4
// and 7 are reserved: nothing selects them and they have no step.
#pragma once

#include "build/BuildScene.h"
#include "en3d/Math3D.h"

#include <cstdint>

class Actor;
class CObject;
class GameObject;
class Place;

class LandEdit
{
public:
    static constexpr int32_t tool_none = 0;
    static constexpr int32_t tool_add_place = 1;
    static constexpr int32_t tool_add_firm = 2;
    static constexpr int32_t tool_place_item = 5;
    static constexpr int32_t tool_delete_item = 6;
    static constexpr int32_t tool_add_pool_tiles = 8;
    static constexpr int32_t tool_delete_pool_tiles = 9;
    static constexpr int32_t tool_add_path_tiles = 10;
    static constexpr int32_t tool_delete_path_tiles = 11;
    static constexpr int32_t tool_count = 12;
    static constexpr int menu_item_detail = 27;
    static constexpr int menu_buy_land = 31;
    static constexpr int menu_land_mode = 33;
    static constexpr int menu_firm_name = 48;

    int32_t tool = tool_none;
    int32_t place = 0;
    CObject* cursor = nullptr; // owned; none for tools 0 and 6
    int32_t move_mode = 0;

    // A tool-0 step put a hover text on screen this frame.
    static inline uint8_t hint_shown = 0;

    LandEdit() = default;
    ~LandEdit();
    LandEdit(const LandEdit&) = delete;
    LandEdit& operator=(const LandEdit&) = delete;

    // Tool 0, which deletes the cursor; the owner frees the record.
    void destroy() { release(); }
    void release() { set_tool(tool_none); }
    // Each entry of the view input into its build mode.
    void on_view_mode_change() {}
    // A tool outside 0..11 is ignored.
    void set_tool(int32_t t);
    // Tools 1 to 11 need a selected place.
    bool tool_valid(int32_t t) const;
    void set_mouse_mode(int32_t on);
    // The place selected (0 none); another place returns to tool 0. 0 when
    // n is already selected.
    int32_t select_place(int32_t n);
    void deselect_place() { select_place(0); }
    void clear_place() { select_place(0); }
    // The frame's input step; not 0 when it took the input.
    int32_t click();

    int32_t click_select();
    int32_t select_object();
    int32_t land_hint();
    int32_t click_add_place();
    int32_t click_add_firm();
    int32_t click_place_item();
    int32_t click_delete_item();
    int32_t click_add_pool_tiles();
    int32_t click_delete_pool_tiles();
    int32_t click_add_path_tiles();
    int32_t click_delete_path_tiles();

    Place* find_place_at(float x, float y) const;
    using Hit = build_scene::Hit;
    Hit pick_object(int32_t x, int32_t y, const Box3& box, int32_t kind);
    bool pick_scene_point(D3DVECTOR& out);
    // Whether the rules of this game let the player buy land.
    static bool land_buying_allowed();

private:
    static CObject* make_cursor(int32_t t);
    // The right-click exit of the tools with a cursor: tool 0 and 1.
    bool right_click_exit();
    // A cursor tool's step: the right-click exit, else the cursor's frame;
    // deleting tools show whether the release would remove something.
    int32_t refresh_cursor(bool deleting);
};
