/*
 * Builds the table of mode records once, from constant rows, and hands them out by index. select
 * copies a record into the current one, which is all zeros until the first valid call.
 */
#include "en/DisplayModes.h"

DisplayModes display_modes;
// Index 4 is the 1280 x 1024 row of the table below, so the index and size must change together.
StartupMode startup_mode{4, 1280, 1024, 60};

namespace {
struct Row
{
    int32_t width, height;
    int32_t layout[16];
};

// A row's position is its mode index, so reordering rows changes what get and select mean.
constexpr Row rows[DisplayModes::count] = {
    {640, 480, {640, 480, 430, 374, 629, 473, 200, 100, 8, 256, 638, 438, 631, 183, 2, 4}},
    {800, 600, {800, 600, 590, 494, 789, 593, 200, 100, 24, 376, 782, 558, 759, 183, 2, 6}},
    {1024, 768, {1024, 768, 814, 662, 1013, 761, 200, 100, 8, 544, 1022, 726, 1015, 183, 2, 10}},
    {1280, 960, {1280, 960, 814, 662, 1013, 761, 200, 100, 8, 544, 1022, 726, 1015, 183, 2, 10}},
    {1280,
     1024,
     {1280, 1024, 1070, 918, 1269, 1017, 200, 100, 8, 800, 1278, 982, 1271, 183, 2, 14}},
    {1600, 1200, {1600, 1200, 814, 662, 1013, 761, 200, 100, 8, 544, 1022, 726, 1015, 183, 2, 10}},
};
} // namespace

DisplayModes::DisplayModes()
{
    for (int i = 0; i < count; ++i) {
        const Row& r = rows[i];
        DisplayMode& m = modes_[i];
        m.index = i;
        m.width = r.width;
        m.height = r.height;
        m.depth = 16;
        m.offered = (i == 2 || i == 4) ? 1 : 0;
        m.mouse_left = m.view_left = 0;
        m.mouse_top = m.view_top = 0;
        // Right and bottom are the last pixels inside the screen: 1279 and 1023 for 1280 x 1024.
        m.mouse_right = m.view_right = r.width - 1;
        m.mouse_bottom = m.view_bottom = r.height - 1;
        m.input_a = 0;
        m.input_b = 100;
        for (int k = 0; k < 16; ++k)
            m.layout[k] = r.layout[k];
    }
}

const DisplayMode* DisplayModes::get(int index) const
{
    return (index >= 0 && index < count) ? &modes_[index] : nullptr;
}

void DisplayModes::select(int index)
{
    // An index outside 0 to 5 gives null here, and the mode in force stays.
    if (const DisplayMode* m = get(index))
        current_ = *m;
}

void DisplayModes::copy(DisplayMode& out, int index) const
{
    if (const DisplayMode* m = get(index))
        out = *m;
}
