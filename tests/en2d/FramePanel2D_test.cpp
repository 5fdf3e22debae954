// Framed panels on the recording 2D layer: the nine-piece layout, strips,
// title tabs, the panel list's order, dragging inside limits, hooks that
// fail, and the free-standing frame and highlight bar.
#include "en2d/FramePanel2D.h"

#include "WidgetSprites.h"
#include "win32/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Hooks answer what a test sets beforehand or count their calls, so a test can make creation or
// content fail and see which hooks ran.
class TestPanel : public FramePanel2D
{
public:
    int create_answer = 1, content_answer = 1, moved_calls = 0, left_calls = 0;
    void* child = nullptr;
    // destroy() is called here, while the object is still a TestPanel, because virtual calls from
    // a base destructor would no longer reach this class's overrides.
    ~TestPanel() override { destroy(); }
    int on_create() override { return create_answer; }
    void* child_at(int) override { return child; }
    int draw_content(int) override { return content_answer; }
    int on_moved(int, int) override { return ++moved_calls; }
    int on_mouse_left() override { return ++left_calls; }
};

// Lists the tab, highlight and strip pieces by hand, then adds four families of nine frame pieces
// whose names join a prefix and a piece number, "BG0" to "FRC8".
std::vector<SpriteSize> frame_sprites()
{
    std::vector<SpriteSize> v = {
        {"TI0", 20, 16}, {"TI1", 8, 16},   {"TI2", 20, 16},  {"TI0S", 6, 12},  {"TI1S", 4, 12},
        {"TI2S", 6, 12}, {"HL_L1", 5, 10}, {"HL_C1", 2, 10}, {"HL_R1", 7, 10}, {"TOP", 30, 20},
        {"MID", 30, 16}, {"BOT", 30, 20},  {"FLAT", 30, 0}};
    static const char* names[9] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
    // Static because the c_str() pointers taken from it must outlive this call. A further call
    // clears and refills it, which ends the pointers handed out before.
    static std::vector<std::string> keep;
    keep.clear();
    keep.reserve(36);
    for (const char* prefix : {"BG", "BGPOP", "FR", "FRC"})
        for (int k = 0; k < 9; ++k)
            keep.push_back(std::string(prefix) + names[k]);
    for (size_t i = 0; i < keep.size(); ++i) {
        // Pieces run row by row through a 3 x 3 grid, so 0, 2, 6 and 8 are the corners. With i =
        // 15, k is 6: "BGPOP6", a 10 x 12 corner.
        const int k = int(i % 9);
        const bool corner = k == 0 || k == 2 || k == 6 || k == 8;
        v.push_back({keep[i].c_str(), int16_t(corner ? 10 : 4), int16_t(corner ? 12 : 4)});
    }
    return v;
}

class FramePanel2DTest : public ::testing::Test
{
protected:
    // rec comes before sheet because sheet is built on it; members are made in this order and
    // destroyed in reverse.
    Recording2D rec{0};
    WidgetSprites sheet{rec, frame_sprites()};

    void SetUp() override { reset_input(); }
    void TearDown() override { reset_input(); }
};

TEST(FramePanelLayoutTest, NinePiecesGrowToTheirMinimum)
{
    int32_t sizes[9][2];
    for (int k = 0; k < 9; ++k) {
        const bool corner = k == 0 || k == 2 || k == 6 || k == 8;
        sizes[k][0] = corner ? 10 : 4;
        sizes[k][1] = corner ? 12 : 4;
    }
    // Both go in by reference and come back raised to two corners plus one pixel between them: 10
    // + 1 + 10 = 21 and 12 + 1 + 12 = 25.
    int32_t w = 1, h = 1;
    FrameBox b[9];
    FramePanel2D::nine_layout(w, h, sizes, b);
    EXPECT_EQ(w, 21);
    EXPECT_EQ(h, 25);
    // Boxes include their last pixel, so 0 to 9 is 10 wide. The centre begins behind the 4-pixel
    // edges, not behind the corners: x runs from 4 to 21 - 4 - 1 = 16 and overlaps the corner
    // boxes.
    const FrameBox want[9] = {{0, 0, 9, 11},  {10, 0, 10, 3},   {11, 0, 20, 11},
                              {0, 12, 3, 12}, {4, 4, 16, 20},   {17, 12, 20, 12},
                              {0, 13, 9, 24}, {10, 21, 10, 24}, {11, 13, 20, 24}};
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(b[k].x1, want[k].x1);
        EXPECT_EQ(b[k].y1, want[k].y1);
        EXPECT_EQ(b[k].x2, want[k].x2);
        EXPECT_EQ(b[k].y2, want[k].y2);
    }
    // The corners never overlap.
    EXPECT_LT(b[0].x2, b[2].x1);
    EXPECT_LT(b[0].y2, b[6].y1);
}

// The room between the end pieces is divided by the middle's height and rounded to a whole count.
// The panel's height then follows the pieces: 20 + 4 * 16 + 20 = 104 in place of 100.
TEST_F(FramePanel2DTest, StripRepeatsTheMiddleToTheNearestCount)
{
    TestPanel p;
    ASSERT_EQ(p.setup(50, 40, 10, 101, 0, 1, 1, 1, 0), 1); // y2 - y1 = 100
    p.strip_sprites = &sheet.res;
    ASSERT_TRUE(p.set_strip(1, "TOP", "MID", "BOT"));
    EXPECT_EQ(p.strip_repeat, 4); // 60 / 16 = 3.75
    EXPECT_EQ(p.y2 - p.y1, 104);
    // The width comes from the sprites too: 50 + 30, not the 10 given to setup.
    EXPECT_EQ(p.x2, 80);
    ASSERT_EQ(p.draw(0), 1);
    auto v = rec.vertices(8);
    // One quad of four vertices per piece: top, four middles, bottom. The bottom is therefore quad
    // 5, and the 0.5 is the half-pixel shift of the vertices.
    ASSERT_EQ(v.size(), 6u * 4u);
    EXPECT_FLOAT_EQ(v[4 * 5].y, 40 + 20 + 4 * 16 - 0.5f); // the bottom piece
    // Skipped middles keep their room.
    rec.view.clear_layers();
    p.skip_middle = 1;
    ASSERT_EQ(p.draw(0), 1);
    v = rec.vertices(8);
    ASSERT_EQ(v.size(), 2u * 4u);
    EXPECT_FLOAT_EQ(v[4].y, 40 + 20 + 4 * 16 - 0.5f);
    // A middle piece without height is never repeated.
    ASSERT_TRUE(p.set_strip(1, "TOP", "FLAT", "BOT"));
    EXPECT_EQ(p.strip_repeat, 0);
    EXPECT_EQ(p.y2 - p.y1, 40);
}

// A frame 30 wide cannot hold two end tabs of 20, so the 6-wide ones are used. At 5 the nine-piece
// minimum of 21 takes over, and the tabs are laid out over that wider span.
TEST_F(FramePanel2DTest, TitledPanelsSwitchToNarrowTabs)
{
    const struct
    {
        int16_t width;
        bool narrow;
        int32_t want_w;
    } cases[] = {{100, false, 100}, {30, true, 30}, {5, true, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        TestPanel p;
        ASSERT_EQ(p.setup(10, 10, c.width, 60, 0, 1, 1, 1, 0), 1);
        p.title = "T";
        // The size counts pixels while x2 - x1 is one less, so c.width + 1 makes the span c.width.
        // The title is set before this call because the tab boxes are checked as soon as it
        // returns.
        ASSERT_TRUE(p.set_frame_sprites(0, &sheet.res, c.width + 1, -1));
        const int32_t t0 = c.narrow ? 6 : 20, t2 = c.narrow ? 6 : 20, th = c.narrow ? 12 : 16;
        EXPECT_EQ(p.tab_boxes[0].x2, t0 - 1);
        EXPECT_EQ(p.tab_boxes[2].x1, p.x2 - p.x1 - t2);
        EXPECT_EQ(p.tab_boxes[1].y2, th - 1);
        EXPECT_EQ(p.x2 - p.x1, std::max(c.want_w, 21));
        // The frame starts on the tab's last row.
        EXPECT_EQ(p.y2 - p.y1, p.back_boxes[8].y2 + 1 + th - 1);
        rec.view.clear_layers();
        ASSERT_EQ(p.draw(0), 1);
        // Three tab pieces and nine frame pieces, one quad each. The left tab comes first, so the
        // u of vertex 0 tells which tab set was drawn.
        EXPECT_EQ(rec.vertex_count(8), (3 + 9) * 4);
        EXPECT_FLOAT_EQ(rec.vertices(8)[0].u, sheet.left_u(c.narrow ? "TI0S" : "TI0"));
    }
}

// A panel of 101 pixels at x 600 would end at 700, so it moves back to 639 - 100 = 539, and in y
// to 479 - 100 = 379. Passing -1 keeps the size given to setup.
TEST_F(FramePanel2DTest, FrameSpritesKeepThePanelOnTheScreen)
{
    const struct
    {
        int16_t x, y;
        int16_t want_x, want_y;
    } cases[] = {{-30, -5, 0, 0}, {600, 470, 539, 379}, {100, 100, 100, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        TestPanel p;
        ASSERT_EQ(p.setup(c.x, c.y, 101, 101, 0, 1, 1, 1, 0), 1);
        p.set_frame_sprites(0, &sheet.res, -1, -1);
        EXPECT_EQ(p.kind, FramePanel2D::kind_titled);
        EXPECT_EQ(p.x1, c.want_x);
        EXPECT_EQ(p.y1, c.want_y);
    }
}

TEST_F(FramePanel2DTest, FailingHooksFailTheirCalls)
{
    TestPanel p;
    p.create_answer = 0;
    EXPECT_EQ(p.setup(0, 0, 50, 50, 0, 1, 1, 1, 0), 0);
    EXPECT_EQ(p.ready, 0);
    EXPECT_EQ(p.draw(0), 0);
    p.create_answer = 1;
    ASSERT_EQ(p.setup(0, 0, 50, 50, 0, 1, 1, 1, 0), 1);
    p.content_answer = 0;
    EXPECT_EQ(p.draw(0), 0);
    EXPECT_EQ(p.drawn, 0);
    p.content_answer = 1;
    EXPECT_EQ(p.draw(0), 1);
    EXPECT_EQ(p.drawn, 1);
    // Hidden after a successful draw, so the 0 below shows that a refused draw clears the flag.
    p.shown = 0;
    EXPECT_EQ(p.draw(0), 0);
    EXPECT_EQ(p.drawn, 0);
}

TEST_F(FramePanel2DTest, ShownPanelsListMostRecentFirstAndAClickRaises)
{
    TestPanel a, b, c;
    for (TestPanel* p : {&a, &b, &c}) {
        ASSERT_EQ(p->setup(0, 0, 50, 50, 0, 1, 0, 0, 0), 1);
        p->show();
        p->draw(0);
    }
    // Spells the list from front to back, using x1 as each panel's label. The list keeps its own
    // position, so the walk has to rewind first.
    auto order = [] {
        std::string s;
        frame_panel_list.rewind();
        while (FramePanel2D* p = frame_panel_list.next())
            s += std::to_string(p->x1);
        return s;
    };
    a.x1 = 1;
    b.x1 = 2;
    c.x1 = 3;
    EXPECT_EQ(order(), "321");
    frame_panel_list.rewind_back();
    EXPECT_EQ(frame_panel_list.prev(), &a);
    // A press over a raises it; c stays drawn but below.
    a.x1 = 0;
    // The point also lies within b and c, which stand before a in the list, yet a takes the press
    // because it is the panel asked.
    mouse_event(input_left_press, 10, 10, 1000);
    EXPECT_EQ(a.handle_mouse(0), 1);
    EXPECT_EQ(a.mouse_over, 1);
    a.x1 = 1;
    EXPECT_EQ(order(), "132");
    // Hiding takes the panel off the list; showing it again puts it at the front, not back in its
    // old place.
    b.hide();
    EXPECT_EQ(b.list_node, nullptr);
    EXPECT_EQ(order(), "13");
    b.show();
    EXPECT_EQ(order(), "213");
    // A panel destroyed while listed leaves the list.
    {
        TestPanel d;
        d.setup(0, 0, 5, 5, 0, 1, 0, 0, 0);
        d.show();
        d.x1 = 4;
        EXPECT_EQ(order(), "4213");
    }
    EXPECT_EQ(order(), "213");
    // The mouse elsewhere: not over, the hook told.
    a.x1 = 0;
    const int left = a.left_calls;
    mouse_move(300, 300);
    EXPECT_EQ(a.handle_mouse(0), 0);
    EXPECT_EQ(a.left_calls, left + 1);
    EXPECT_EQ(a.handle_mouse(1), 0); // suspended
    EXPECT_EQ(a.left_calls, left + 2);
}

TEST_F(FramePanel2DTest, DragFollowsTheMouseInsideItsLimits)
{
    // Puts the global input limits back when the test ends, also when an ASSERT returns early.
    struct KeepLimits
    {
        int32_t v[4] = {input.x_min, input.y_min, input.x_max, input.y_max};
        ~KeepLimits()
        {
            input.x_min = v[0];
            input.y_min = v[1];
            input.x_max = v[2];
            input.y_max = v[3];
        }
    } keep;
    input.x_min = input.y_min = 0;
    input.x_max = 639;
    input.y_max = 479;
    TestPanel p;
    ASSERT_EQ(p.setup(20, 20, 100, 50, 0, 1, 1, 0, 0), 1);
    p.draggable = 1;
    p.drag_limits[0] = 0;
    p.draw(0);
    // A press that neither moves nor lasts starts nothing.
    mouse_event(input_left_press, 50, 40, plat::get_tick_count());
    input.dx = input.dy = 0;
    EXPECT_EQ(p.handle_mouse(0), 1);
    EXPECT_EQ(p.dragging, 0);
    // Moving more than 3 pixels does.
    input.dx = 4;
    mouse_move(54, 40);
    p.handle_mouse(0);
    EXPECT_EQ(p.dragging, 1);
    EXPECT_EQ(input.held_target(0), &p);
    // Left by 100: cut at x1 = 0.
    input.x_min = -100;
    input.x = -46;
    // draw carries out the move. From 54 to -46 is -100, which would put x1 at -80; it stops at 0
    // with x2 at 99, so the width is kept.
    p.draw(0);
    EXPECT_EQ(p.x1, 0);
    EXPECT_EQ(p.x2, 99);
    EXPECT_EQ(p.moved_calls, 1);
    // Right by 30, down by 10.
    input.x = -16;
    input.y = 50;
    p.draw(0);
    EXPECT_EQ(p.x1, 30);
    EXPECT_EQ(p.y1, 30);
    // Released: the drag ends.
    mouse_event(input_left_release, 60, 50, plat::get_tick_count());
    p.handle_mouse(0);
    EXPECT_EQ(p.dragging, 0);
    EXPECT_EQ(p.drag_x, -1);
}

TEST_F(FramePanel2DTest, FreeFramesNeedTheInterfaceSprites)
{
    Texture* art = rec.texture("DGDG01", 64, 64);
    TestPanel p;
    ASSERT_EQ(p.setup(0, 0, 10, 10, 0, 1, 1, 0, 0), 1);
    ASSERT_EQ(p.frame_texture, art);
    // Nothing loaded the interface sprites: nothing is drawn.
    p.draw_frame(10, 10, 1, 1, 0, 5);
    p.draw_highlight(0, 0, 50, 10);
    EXPECT_EQ(rec.total_vertices(), 0);

    // The sheet's sprites are lent to the global interface set by swapping; the same three swaps
    // at the end return them.
    std::swap(bmp_res_interface.sprites, sheet.res.sprites);
    std::swap(bmp_res_interface.count, sheet.res.count);
    std::swap(bmp_res_interface.loaded, sheet.res.loaded);
    p.tab_widths[0] = 0;              // look the sprites up again
    p.draw_frame(10, 10, 1, 1, 2, 5); // family 2: "FRC"
    EXPECT_EQ(p.family, 2);
    // The 1 x 1 asked for grows to 21 x 25. The centre is quad 0, and the third vertex of a quad
    // is its lower right corner: 10 + 21 - 0.5 = 30.5.
    auto v = rec.vertices(5);
    ASSERT_EQ(v.size(), 9u * 4u);
    EXPECT_FLOAT_EQ(v[4].x, 9.5f);          // piece 0 after the centre
    EXPECT_FLOAT_EQ(v[4 * 8 + 2].x, 30.5f); // piece 8 ends at x + 21
    // Drawn from the frame art with the sprite's texels.
    EXPECT_FLOAT_EQ(v[4].u, float(bmp_res_interface.find_sprite("FRC0")->left) / 64.0f);
    // A family with no sprites of its own draws nothing.
    rec.view.clear_layers();
    p.draw_frame(10, 10, 40, 40, 5, 5);
    EXPECT_EQ(rec.total_vertices(), 0);
    p.draw_frame(10, 10, 40, 40, 6, 5); // no such family
    EXPECT_EQ(rec.total_vertices(), 0);
    // The highlight bar: widths 5 and 7, at least 13 wide.
    p.draw_highlight(100, 50, 4, 10);
    v = rec.vertices(8);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[4].x, 104.5f);
    EXPECT_FLOAT_EQ(v[10].x, 112.5f);
    std::swap(bmp_res_interface.sprites, sheet.res.sprites);
    std::swap(bmp_res_interface.count, sheet.res.count);
    std::swap(bmp_res_interface.loaded, sheet.res.loaded);
    // The panel is destroyed before the texture it points to is released. destroy() runs again
    // from the destructor, so it has to bear a second call.
    p.destroy();
    texture_mgr.release(art);
}

} // namespace
