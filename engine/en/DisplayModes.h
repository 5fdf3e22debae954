// The six display modes (640 x 480 to 1600 x 1200) and the current-mode
// record that the 2D view, the input devices and the camera read.
#pragma once

#include <cstdint>

struct DisplayMode
{
    int32_t index;
    int32_t width, height;
    int32_t depth;   // colour bits
    int32_t offered; // set for the modes offered to the player
    int32_t mouse_left, mouse_top, mouse_right, mouse_bottom;
    int32_t input_a, input_b; // 0 and 100 in every row
    int32_t view_left, view_top, view_right, view_bottom;
    int32_t layout[16]; // carried with the record, read by nothing
};
static_assert(sizeof(DisplayMode) == 31 * 4);

struct StartupMode
{
    int32_t index, width, height, refresh;
};

class DisplayModes
{
public:
    static constexpr int count = 6;

    DisplayModes();

    // The record of mode 0..5, null otherwise.
    const DisplayMode* get(int index) const;
    // Makes mode index current; other indexes change nothing.
    void select(int index);
    // Copies mode index into out; other indexes change nothing.
    void copy(DisplayMode& out, int index) const;

    const DisplayMode& current() const { return current_; }

private:
    DisplayMode modes_[count];
    DisplayMode current_{};
};

extern DisplayModes display_modes;
extern StartupMode startup_mode;
