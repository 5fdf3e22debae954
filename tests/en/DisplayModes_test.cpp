/*
 * Checks the display-mode table row by row, then that an index outside it leaves both the
 * selection and a caller's record as they were.
 */
#include "en/DisplayModes.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayModes, TableRows)
{
    struct Row
    {
        int w, h, offered, layout0, layout15;
    } rows[] = {{640, 480, 0, 640, 4},    {800, 600, 0, 800, 6},     {1024, 768, 1, 1024, 10},
                {1280, 960, 0, 1280, 10}, {1280, 1024, 1, 1280, 14}, {1600, 1200, 0, 1600, 10}};
    // The loop runs to the table's own count while rows holds six entries, so a mode added to the
    // table needs its row here as well.
    for (int i = 0; i < DisplayModes::count; ++i) {
        SCOPED_TRACE(i);
        const DisplayMode* m = display_modes.get(i);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->index, i);
        EXPECT_EQ(m->width, rows[i].w);
        EXPECT_EQ(m->height, rows[i].h);
        EXPECT_EQ(m->depth, 16);
        EXPECT_EQ(m->offered, rows[i].offered);
        // The edges are the last pixel, not the size: 640 by 480 gives 639 and 479.
        EXPECT_EQ(m->mouse_right, rows[i].w - 1);
        EXPECT_EQ(m->view_bottom, rows[i].h - 1);
        EXPECT_EQ(m->input_a, 0);
        EXPECT_EQ(m->input_b, 100);
        EXPECT_EQ(m->layout[0], rows[i].layout0);
        EXPECT_EQ(m->layout[15], rows[i].layout15);
    }
    EXPECT_EQ(display_modes.get(4)->layout[9], 800);
}

TEST(DisplayModes, OutOfRangeIndexesChangeNothing)
{
    DisplayModes modes;
    EXPECT_EQ(modes.get(6), nullptr);
    EXPECT_EQ(modes.get(-1), nullptr);
    modes.select(2);
    modes.select(6);
    modes.select(-1);
    EXPECT_EQ(modes.current().width, 1024);
    DisplayMode out{};
    // 7 is a marker that has to survive the copy from index 9; index 5 then overwrites the record.
    out.width = 7;
    modes.copy(out, 9);
    EXPECT_EQ(out.width, 7);
    modes.copy(out, 5);
    EXPECT_EQ(out.height, 1200);
    EXPECT_EQ(startup_mode.index, 4);
    EXPECT_EQ(startup_mode.refresh, 60);
}

} // namespace
