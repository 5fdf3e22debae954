// The tutorial window drawn on the null device's recording 2D layers: the
// frame's nine parts and its separator, the button faces by the mouse's
// state, the arrows' phase, the minimised window and a drag in progress.
// Each quad is told by the texture cell its sprite covers.
#include "flow/Tutorial.h"

#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/Layer2D.h"
#include "flow/Game.h"
#include "support/Recording2D.h"
#include "support/RecordingServices.h"
#include "support/TutorialSprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// An inclusive pixel rectangle: r and b are the last column and row covered, so {0, 0, 14, 19} is
// 15 pixels wide and 20 high.
struct Quad
{
    int l, t, r, b;
    bool operator==(const Quad&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Quad& q)
{
    return o << "(" << q.l << ", " << q.t << ")-(" << q.r << ", " << q.b << ")";
}

class TutorialWindowTest : public testing::Test
{
protected:
    RecordingServices services;
    Recording2D rec{2};
    Texture* texture = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(rec.started, 1);
        texture = rec.texture("TUTORTEX", 64, 64);
        tutorial_sprites::fill(bmp_res_tutorial, "TUTORTEX");
        tutorial.init();
        game.scenario = 7; // two pages: Next, then Close
        const std::string text = "Position: 100, 100\nWidth: 400\nOne\nTwo\n~end~\n"
                                 "Position: 100, 100\nWidth: 400\nLast\n~end~\n~EOF~\n";
        parse_tutorial_text(text.data(), text.size(), tutorial.pages);
        // The first call opens page one; a test that wants the last page calls next_page once
        // more.
        tutorial.next_page();
        // Far outside the 1024 by 768 screen, so no button starts out under the mouse.
        input.x = input.y = 2000;
        input.left = 0;
        game_sys.last_frame_stamp = 0;
    }
    // The tutorial, the scenario, the input and the sprites are globals that outlive the fixture,
    // so they are put back here. The sprites go before the texture they name.
    void TearDown() override
    {
        tutorial.init();
        game.scenario = 0;
        bmp_res_tutorial.free();
        texture_mgr.release(texture);
        input.x = input.y = 0;
        input.left = 0;
    }

    // The sprites of one frame by name, each with the rectangles drawn.
    std::map<std::string, std::vector<Quad>> draw()
    {
        // Without this a second draw() in one test would count the first frame's quads too.
        rec.view.clear_layers();
        Layer2D::set_top();
        tutorial.frame();
        std::map<std::string, std::vector<Quad>> out;
        for (int l = 1; l <= View2D::layer_count; ++l) {
            const auto v = rec.vertices(l);
            // Four vertices make a quad, the first its top left corner and the third its bottom
            // right. Adding 3 to q, and not taking 3 from the size, keeps an empty layer from
            // wrapping below zero.
            for (size_t q = 0; q + 3 < v.size(); q += 4) {
                // The texture is 64 texels wide and high, so u = 0.25 becomes column 16; rounding
                // absorbs the float error before at_cell looks the name up.
                const int tx = int(std::lround(v[q].u * 64.0f));
                const int ty = int(std::lround(v[q].v * 64.0f));
                // Vertices lie half a pixel outside the pixels they cover: x from 99.5 to 114.5
                // becomes l = 100 and r = 114.
                out[tutorial_sprites::at_cell(tx, ty)].push_back(
                    {int(std::lround(v[q].x + 0.5f)), int(std::lround(v[q].y + 0.5f)),
                     int(std::lround(v[q + 2].x - 0.5f)), int(std::lround(v[q + 2].y - 0.5f))});
            }
        }
        return out;
    }
};

TEST_F(TutorialWindowTest, TheFrameIsNinePartsAndASeparatorInsideItsRectangle)
{
    // Two lines of the fallback height: 2 * 18 + 68.
    ASSERT_EQ(tutorial.y2 - tutorial.y1 + 1, 104);
    // The drawn frame stops two pixels short of the window's inclusive right and bottom edges.
    // With a height of 104, b is t + 101.
    const int l = tutorial.x1, t = tutorial.y1, r = tutorial.x2 - 2, b = tutorial.y2 - 2;
    auto s = draw();
    // The numbers sit as on a numeric keypad, 7 at the top left and 3 at the bottom right.
    // Neighbours meet without a gap or overlap: one ends at l + 14, the next starts at l + 15. The
    // separator covers rows t + 44 to t + 46, over the middle part.
    const struct
    {
        const char* name;
        Quad at;
    } parts[] = {
        {"bg_7", {l, t, l + 14, t + 19}},
        {"bg_8", {l + 15, t, r - 15, t + 19}},
        {"bg_9", {r - 14, t, r, t + 19}},
        {"bg_4", {l, t + 20, l + 14, b - 20}},
        {"bg_5", {l + 15, t + 20, r - 15, b - 20}},
        {"bg_6", {r - 14, t + 20, r, b - 20}},
        {"bg_1", {l, b - 19, l + 14, b}},
        {"bg_2", {l + 15, b - 19, r - 15, b}},
        {"bg_3", {r - 14, b - 19, r, b}},
        {"line_l", {l, tutorial.y2 - 59, l + 14, tutorial.y2 - 57}},
        {"line_m", {l + 15, tutorial.y2 - 59, r - 15, tutorial.y2 - 57}},
        {"line_r", {r - 14, tutorial.y2 - 59, r, tutorial.y2 - 57}},
    };
    for (const auto& p : parts) {
        ASSERT_EQ(s[p.name].size(), 1u) << p.name;
        EXPECT_EQ(s[p.name][0], p.at) << p.name;
    }
    EXPECT_TRUE(s["rest_u"].empty());
}

TEST_F(TutorialWindowTest, ButtonFacesFollowTheMouseAndTheArrowsBounceAroundNext)
{
    const Tutorial::ButtonPlace n = tutorial.next_button;
    const Tutorial::ButtonPlace m = tutorial.minimise_button;
    game_sys.last_frame_stamp = 600; // phase 2
    auto s = draw();
    // The next face: 11-pixel corners around a stretched middle, its icon.
    ASSERT_EQ(s["rect_7u"].size(), 2u) << "the next and the minimise face";
    // Both faces use the same sprites and the minimise button is drawn first, so index 0 is its
    // corner and index 1 the next button's.
    EXPECT_EQ(s["rect_7u"][1], (Quad{n.x, n.y, n.x + 10, n.y + 10}));
    EXPECT_EQ(s["rect_3u"][1],
              (Quad{n.x + n.w - 11, n.y + n.h - 11, n.x + n.w - 1, n.y + n.h - 1}));
    EXPECT_EQ(s["rect_7u"][0], (Quad{m.x, m.y, m.x + 10, m.y + 10}));
    ASSERT_EQ(s["next"].size(), 1u) << "no close face on this page";
    EXPECT_EQ(s["next"][0], (Quad{n.x + 11, n.y + 10, n.x + 18, n.y + 17}));
    ASSERT_EQ(s["min"].size(), 1u);
    EXPECT_EQ(s["min"][0].l, m.x + 11);
    // Phase 2: 10 pixels in, 8 down from the button's corners.
    const int r = n.x + n.w - 1, b = n.y + n.h - 1;
    ASSERT_EQ(s["ar_tl_1"].size(), 1u);
    EXPECT_EQ(s["ar_tl_1"][0].l, n.x + 10 - 29);
    EXPECT_EQ(s["ar_tl_1"][0].t, n.y + 8 - 22);
    EXPECT_EQ(s["ar_br_1"][0].l, r - 10);
    EXPECT_EQ(s["ar_br_1"][0].t, b - 8);
    EXPECT_EQ(s["ar_tr_1"][0].l, r - 10);
    EXPECT_EQ(s["ar_bl_1"][0].t, b - 8);

    // Under the mouse, then pressed.
    input.x = n.x + 5, input.y = n.y + 5;
    // The last letter of a face's sprite tells the state: u at rest, o under the mouse, d pressed
    // over it.
    s = draw();
    EXPECT_EQ(s["rect_5o"].size(), 1u);
    EXPECT_EQ(s["rect_5u"].size(), 1u) << "the minimise face stays up";
    input.left = 1;
    s = draw();
    EXPECT_EQ(s["rect_5d"].size(), 1u);

    // The last page shows Close instead.
    tutorial.next_page();
    input.left = 0;
    s = draw();
    EXPECT_FALSE(tutorial.next_button.shown);
    EXPECT_TRUE(tutorial.close_button.shown);
    EXPECT_EQ(s["next"].size(), 1u) << "the close face's icon";
}

TEST_F(TutorialWindowTest, MinimisedOnlyTheRestoreButtonShowsWithItsArrows)
{
    tutorial.window_flags |= Tutorial::window_minimised;
    game_sys.last_frame_stamp = 1200; // phase 3
    auto s = draw();
    EXPECT_TRUE(s["bg_5"].empty());
    EXPECT_TRUE(s["rect_5u"].empty());
    ASSERT_EQ(s["rest_u"].size(), 1u);
    // Measured from the screen's corner, not the window's: the button is at (967, 688) on the 1024
    // by 768 screen.
    EXPECT_EQ(s["rest_u"][0].l, 1024 - 57);
    EXPECT_EQ(s["rest_u"][0].t, 768 - 80);
    ASSERT_EQ(s["ar_tl_1"].size(), 1u);
    EXPECT_EQ(s["ar_tl_1"][0].l, 1024 - 57 + 15 - 29);
    EXPECT_EQ(s["ar_br_1"][0].t, 768 - 80 + 27 - 12);
    EXPECT_FALSE(tutorial.next_button.shown);
    EXPECT_TRUE(tutorial.restore_button.shown);
}

TEST_F(TutorialWindowTest, ADragMovesTheDrawnWindowInsideTheScreenAndKeepsItsRectangle)
{
    tutorial.window_flags |= Tutorial::window_dragging;
    // The point where the window was grabbed. The mouse's y of 50 is 60 above it, so the top rises
    // by 60. Its x is 1800 to the right, which would push the window off the screen, so the right
    // edge stops at column 1023.
    tutorial.drag_x = 200, tutorial.drag_y = 110;
    input.x = 2000, input.y = 50; // far right, a little up
    input.left = 1;
    const int w = tutorial.x2 - tutorial.x1, h = tutorial.y2 - tutorial.y1;
    const int top = tutorial.y1 - 60;
    auto s = draw();
    ASSERT_EQ(s["bg_7"].size(), 1u);
    EXPECT_EQ(s["bg_7"][0].l, 1023 - w);
    EXPECT_EQ(s["bg_7"][0].t, top);
    EXPECT_EQ(s["bg_3"][0].r, 1023 - 2);
    EXPECT_EQ(s["bg_3"][0].b, top + h - 2);
    EXPECT_EQ(tutorial.x1, 100) << "the stored window moves when the drag ends";
    EXPECT_EQ(tutorial.next_button.x, 1023 - 135) << "the buttons follow the drawn window";
}

TEST_F(TutorialWindowTest, NothingIsDrawnWithoutAnOpenPage)
{
    tutorial.stop();
    auto s = draw();
    EXPECT_TRUE(s.empty());
    // draw() skips a group of fewer than four vertices; the total catches those too.
    EXPECT_EQ(rec.total_vertices(), 0);
}

} // namespace
