// The outdoor build controller of the view input: its tool (0 to 11; 2
// places a new firm), the current place, the cursor object and the mouse
// mode. The build mode fills the tools; until then a click is never taken.
#pragma once

#include <cstdint>

class LandEdit
{
public:
    static constexpr int32_t tool_none = 0;
    static constexpr int32_t tool_add_firm = 2;
    static constexpr int32_t tool_count = 12;

    int32_t tool = tool_none;
    int32_t current_place = 0;
    int32_t cursor_object = 0;
    int32_t mouse_mode = 0;

    LandEdit() = default;
    // The clean-up before deletion: drops the cursor object.
    void destroy() { cursor_object = 0; }
    // Each entry of the view input into its build mode.
    void on_view_mode_change() {}
    // A tool outside 0..11 is ignored.
    void set_tool(int32_t t);
    void deselect_place() { current_place = 0; }
    // Not 0 when it used the frame's click.
    int32_t click() { return 0; }
};
