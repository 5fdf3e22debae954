// The floor build controller of the view input: its edit mode (0 to 13)
// and the floor, room and area it has selected. The build mode fills the
// tools; until then a click is never taken.
#pragma once

#include <cstdint>

class FloorEdit
{
public:
    static constexpr int32_t mode_count = 14;

    int32_t mode = 0;
    int32_t highlighted_floor = 0;
    int32_t selected_room = 0;
    int32_t selected_area = 0;

    // Deletes it; the view input's tools go through here.
    void destroy() { delete this; }
    // The view input's start hook.
    void on_view_mode_change() {}
    // A mode outside 0..13 is ignored.
    void set_mode(int32_t m);
    // Not 0 when it used the frame's click.
    int32_t on_click() { return 0; }
    void unhighlight_floor() { highlighted_floor = 0; }
    void clear_selected_room() { selected_room = 0; }
    void clear_selected_area() { selected_area = 0; }
    // Neither of the two modes that show the floors in their build form.
    bool is_plain_mode() const { return mode != 8 && mode != 10; }
};
