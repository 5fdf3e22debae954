/*
 * Checks that hiding and showing through input changes mousecr.hidden and reaches the cursor seam,
 * which records what it was handed. These are globals, so the fixture resets the seam around the
 * test and takes back the image and origin.
 */
#include "en/InputSeams.h"

#include "en/CursorSeams.h"
#include "en/Input.h"
#include "en/Mousecr.h"

#include <gtest/gtest.h>

namespace {

class InputSeamsTest : public ::testing::Test
{
protected:
    void SetUp() override { cursor_seams::reset_all(); }
    void TearDown() override
    {
        mousecr.image = nullptr;
        mousecr.hidden = 0;
        input.origin_x = input.origin_y = 0;
        cursor_seams::reset_all();
    }
};

} // namespace

TEST_F(InputSeamsTest, HidingAndShowingReachTheCursorAtTheMousePosition)
{
    static const uint8_t image[4] = {};
    mousecr.image = image; // a shape is selected, so moves reach the device
    input.x = 100, input.y = 50;
    // The origin is added to the mouse position: 100 + 7 = 107 and 50 + 3 = 53.
    input.origin_x = 7, input.origin_y = 3;

    input.hide_cursor();
    EXPECT_EQ(mousecr.hidden, 1);
    EXPECT_EQ(cursor_seams::handed.shown, 0);

    input.show_cursor();
    EXPECT_EQ(mousecr.hidden, 0);
    EXPECT_EQ(cursor_seams::handed.shown, 1);
    EXPECT_EQ(cursor_seams::handed.x, 107) << "the hot spot goes to the mouse position";
    EXPECT_EQ(cursor_seams::handed.y, 53);
}
