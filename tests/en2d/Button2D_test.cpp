// The push button on the recording 2D layer: set-up from sprites, press
// and switch modes through Input's events and held-target slots, keys,
// state images, tooltips, labels, layout and the pixel mask.
#include "en2d/Button2D.h"

#include "FontFixture.h"
#include "WidgetSprites.h"
#include "en2d/DetMask.h"
#include "en2d/Font2D.h"
#include "en2d/Help.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Holds a recording 2D layer and a sprite sheet in place of a real screen. Tests feed mouse events
// into the global input, run one frame of the button and look at its return value, its fields and
// the recorded vertices.
class Button2DTest : public ::testing::Test
{
protected:
    Recording2D rec{0};
    RecordingServices services;
    // Built from rec, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    WidgetSprites sheet{
        rec,
        {{"UP", 40, 20}, {"DOWN", 40, 20}, {"HOVER", 40, 20}, {"OFF", 40, 20}, {"SMALL", 10, 8}}};
    uint32_t clock = 1000;

    void SetUp() override { reset_input(); }
    // The input state and the mask table are global. Held-target slots pointing at a button of a
    // finished test would otherwise reach the next one.
    void TearDown() override
    {
        reset_input();
        det_mask_table.clear();
    }

    // A shown, enabled button at (100, 50) sized 40 x 20, drawn once.
    void make(Button2D& b, uint8_t latched, uint8_t sound = 1)
    {
        ASSERT_EQ(
            b.setup(100, 50, &sheet.res, "UP", "DOWN", "HOVER", "OFF", latched, 0, 0, 1, 1, sound),
            1);
        // A button ignores the mouse until it has been drawn. The vertices of this first draw are
        // then cleared so that tests count only their own.
        b.draw(3, 1);
        rec.view.clear_layers();
    }
    void press(int x, int y, int kind = input_left_press)
    {
        clock += 1000; // far apart: never a double press
        mouse_event(kind, x, y, clock);
    }
    // Steps the clock by only 50, which makes a second press near enough in time to count as a
    // double one.
    void quick_press(int x, int y)
    {
        clock += 50;
        mouse_event(input_left_press, x, y, clock);
    }
    void release(int x, int y, int kind = input_left_release)
    {
        clock += 10;
        mouse_event(kind, x, y, clock);
    }
    // Results seen in these tests: 0 for nothing, 1 for a left click, 2 for a right one, 3 for a
    // key, and 5 or 6 for a left or right double press.
    int frame(Button2D& b, int allow_right = 0, int select_only = 0)
    {
        return b.handle_mouse(0, 0, -1, allow_right, select_only, 0, 0);
    }
    long sounds() const { return services.log.count("sound.sound_play"); }
};

TEST_F(Button2DTest, SetupTakesTheFirstNamedSpriteSize)
{
    Button2D b;
    EXPECT_EQ(b.ready, 0);
    // The hover name is the first non-null: its sprite sizes the button.
    ASSERT_EQ(b.setup(5, 6, &sheet.res, nullptr, nullptr, "SMALL", "TOOLONGNAME", 1, 0, 0, 1, 1, 0),
              1);
    // Corners are inclusive: a 10 x 8 sprite at (5, 6) ends at 5 + 10 - 1 = 14 and 6 + 8 - 1 = 13.
    EXPECT_EQ(b.rect.x0, 5);
    EXPECT_EQ(b.rect.y0, 6);
    EXPECT_EQ(b.rect.x1, 14);
    EXPECT_EQ(b.rect.y1, 13);
    EXPECT_EQ(b.hit_rect.x1, 5);
    EXPECT_EQ(b.hit_rect.y2, 13);
    EXPECT_STREQ(b.states[2].name, "SMALL");
    EXPECT_STREQ(b.states[3].name, ""); // nine characters: no image
    EXPECT_STREQ(b.back_name, "MENU-BACK-1");
    EXPECT_EQ(b.ready, 1);
    EXPECT_EQ(b.drawn, 0);
}

TEST_F(Button2DTest, FailedSetupsLeaveTheButtonAsItWas)
{
    // Three ways to fail: no sprite resource, no name at all, and a name that the resource does
    // not hold.
    const struct
    {
        const BmpRes* res;
        const char* first;
    } cases[] = {{nullptr, "UP"}, {&sheet.res, nullptr}, {&sheet.res, "NOSUCH"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first ? c.first : "(none)");
        Button2D b;
        EXPECT_EQ(b.setup(1, 2, c.res, c.first, nullptr, nullptr, nullptr, 1, 0, 0, 1, 1, 0), 0);
        EXPECT_EQ(b.ready, 0);
        // -1 is the value of a button never set up, so the position (1, 2) was not stored by the
        // failed call.
        EXPECT_EQ(b.rect.x0, -1);
        EXPECT_STREQ(b.states[0].name, "");
        // Nothing works until a setup succeeds.
        EXPECT_EQ(b.draw(3, 7), 0);
        b.set_tooltip("t", "x");
        EXPECT_STREQ(b.tooltip_title, "");
    }
}

TEST_F(Button2DTest, AButtonNotYetDrawnIgnoresTheMouse)
{
    Button2D b;
    ASSERT_EQ(b.setup(100, 50, &sheet.res, "UP", nullptr, nullptr, nullptr, 0, 0, 0, 1, 1, 0), 1);
    press(110, 55);
    // The press is inside the rectangle; only the missing draw makes it count for nothing. The
    // same press after a draw is taken.
    EXPECT_EQ(frame(b), 0);
    EXPECT_EQ(b.pressed, 0);
    EXPECT_EQ(b.draw(3, 1), 1);
    press(110, 55);
    EXPECT_EQ(frame(b), 1);
    EXPECT_EQ(b.pressed, 1);
    // Hidden, the next draw forgets it was drawn.
    b.shown = 0;
    EXPECT_EQ(b.draw(3, 1), 0);
    EXPECT_EQ(b.drawn, 0);
}

TEST_F(Button2DTest, PressModeClicksOnTheReleaseInside)
{
    Button2D b;
    make(b, 1);
    press(110, 55);
    EXPECT_EQ(frame(b), 0); // a press never reports
    EXPECT_EQ(b.pressed, 1);
    // Slot 0 belongs to the left mouse button. Holding it ties the coming release to this button,
    // even when the mouse wanders off meanwhile.
    EXPECT_EQ(input.held_target(0), &b);
    EXPECT_EQ(sounds(), 1);
    EXPECT_EQ(services.log.texts_of("sound.sound_play").at(0), "IF_BUTTON_MOUSE_DOWN");
    // Held and moved out: still down.
    mouse_move(300, 300);
    EXPECT_EQ(frame(b), 0);
    EXPECT_EQ(b.pressed, 1);
    mouse_move(120, 60);
    release(120, 60);
    // The click counts because the mouse came back before the release. Pressed state and slot are
    // both given up in that frame.
    EXPECT_EQ(frame(b), 1);
    EXPECT_EQ(b.pressed, 0);
    EXPECT_EQ(b.press_button, 0);
    EXPECT_EQ(input.held_targets[0], nullptr);
}

TEST_F(Button2DTest, PressModeReleaseOutsideCancels)
{
    Button2D b;
    make(b, 1);
    press(110, 55);
    frame(b);
    // The release is outside the rectangle, so it ends the press and frees the slot without
    // reporting a click.
    release(400, 300);
    EXPECT_EQ(frame(b), 0);
    EXPECT_EQ(b.pressed, 0);
    EXPECT_EQ(input.held_targets[0], nullptr);
    // The next frame without events reports nothing either.
    mouse_move(110, 55);
    EXPECT_EQ(frame(b), 0);
}

TEST_F(Button2DTest, PressModeRightButtonOnlyWhenAllowed)
{
    Button2D b;
    make(b, 1);
    press(110, 55, input_right_press);
    // allow_right is 0 here, so the right press is ignored although it lies inside.
    EXPECT_EQ(frame(b), 0);
    EXPECT_EQ(b.pressed, 0);
    release(110, 55, input_right_release);
    press(110, 55, input_right_press);
    EXPECT_EQ(frame(b, 1), 0);
    EXPECT_EQ(b.pressed, 1);
    // press_button remembers which mouse button started the press: 0 for left, 1 for right. It
    // matches the number of the held-target slot.
    EXPECT_EQ(b.press_button, 1);
    EXPECT_EQ(input.held_target(1), &b);
    release(111, 56, input_right_release);
    EXPECT_EQ(frame(b, 1), 2);
    EXPECT_EQ(b.pressed, 0);
}

TEST_F(Button2DTest, PressModeButtonHeldByAnotherWidgetStartsNothing)
{
    Button2D b;
    make(b, 1);
    int other = 0;
    press(110, 55);
    // The slot is taken after the press event but before the button's frame, as if another widget
    // had handled the same press first. The button must then neither go down, take over the slot
    // nor play its sound.
    input.set_held_target(0, &other);
    EXPECT_EQ(frame(b), 0);
    EXPECT_EQ(b.pressed, 0);
    EXPECT_EQ(input.held_target(0), &other);
    EXPECT_EQ(sounds(), 0);
}

TEST_F(Button2DTest, SwitchModeFlipsOrSets)
{
    Button2D b;
    make(b, 0, 0);
    press(110, 55);
    // With latched 0 the press itself reports and the state stays until the next press; the
    // release does nothing.
    EXPECT_EQ(frame(b), 1);
    EXPECT_EQ(b.pressed, 1);
    release(110, 55);
    EXPECT_EQ(frame(b), 0);
    press(110, 55);
    EXPECT_EQ(frame(b), 1);
    EXPECT_EQ(b.pressed, 0);
    // With select_only the press sets the state instead of flipping it, so the second round still
    // finds 1 where a flip would have given 0.
    for (int i = 0; i < 2; ++i) {
        press(110, 55);
        EXPECT_EQ(frame(b, 0, 1), 1);
        EXPECT_EQ(b.pressed, 1);
    }
    // Outside: nothing.
    press(10, 10);
    EXPECT_EQ(frame(b), 0);
    EXPECT_EQ(sounds(), 0); // no press sound asked for
}

TEST_F(Button2DTest, QuickSecondPressReportsADoublePressOnRectanglesOnly)
{
    Button2D rect_button, tri_button;
    make(rect_button, 0);
    make(tri_button, 0);
    tri_button.set_hit_triangle(0, 0, 39, 0, 0, 19, 1);
    quick_press(102, 52);
    // Both buttons lie at the same place and see the same press. In this mode the first one does
    // not keep it from the second.
    EXPECT_EQ(frame(rect_button), 1);
    EXPECT_EQ(frame(tri_button), 1);
    release(102, 52);
    quick_press(102, 52);
    // The presses come at 1050 and 1110. The rectangle turns the second into 5, while the triangle
    // reports a plain 1 again.
    EXPECT_EQ(frame(rect_button), 5);
    EXPECT_EQ(frame(tri_button), 1);
    EXPECT_EQ(rect_button.handle_double_click(0), 1);
    // Right double press with the right button allowed.
    release(102, 52);
    // A long gap keeps the first right press from pairing with the presses before it.
    clock += 1000;
    mouse_event(input_right_press, 102, 52, clock);
    clock += 50;
    mouse_event(input_right_press, 102, 52, clock);
    EXPECT_EQ(frame(rect_button, 1), 6);
}

TEST_F(Button2DTest, TriangleHitAreaFollowsItsPoints)
{
    Button2D b;
    make(b, 0);
    b.set_hit_triangle(0, 0, 39, 0, 0, 19, 1); // the upper-left half
    EXPECT_EQ(b.hit_shape, 1);
    // The points were given relative to the button and are stored as screen positions: 100 + 39 =
    // 139.
    EXPECT_EQ(b.hit_triangle[2], 139);
    // Seen from the corner the point is (38, 18), and 38/39 + 18/19 is well above 1, beyond the
    // slanted edge. The next press at (2, 2) gives about 0.16 and lies inside.
    press(138, 68); // lower-right corner: outside the triangle
    EXPECT_EQ(frame(b), 0);
    press(102, 52);
    EXPECT_EQ(frame(b), 1);
}

TEST_F(Button2DTest, KeysPressTheButton)
{
    Button2D sw, latched;
    make(sw, 0);
    make(latched, 1);
    // The typed character is lower case and the key passed in is 'A', so the match ignores case.
    input.ev_char = 'a';
    EXPECT_EQ(sw.handle_mouse('A', 0, -1, 0, 0, 0, 0), 3);
    EXPECT_EQ(sw.handle_mouse('B', 'C', -1, 0, 0, 0, 0), 0);
    // Press mode: down while the key is held, a click when it is let go.
    input.last_char = 'a';
    EXPECT_EQ(latched.handle_mouse('A', 0, -1, 0, 0, 0, 0), 0);
    EXPECT_EQ(latched.pressed, 1);
    // For a key press the typed character is stored in place of a mouse button number.
    EXPECT_EQ(latched.press_button, 'a');
    // ev_char is the character of this frame and last_char the one still held. With only the first
    // cleared the button stays down; clearing the second counts as the release and reports 3.
    input.ev_char = 0;
    EXPECT_EQ(latched.handle_mouse('A', 0, -1, 0, 0, 0, 0), 0);
    input.last_char = 0;
    EXPECT_EQ(latched.handle_mouse('A', 0, -1, 0, 0, 0, 0), 3);
    EXPECT_EQ(latched.pressed, 0);
}

TEST_F(Button2DTest, SuspendSwitchesTheCallAndTheHoverOff)
{
    Button2D b;
    make(b, 0);
    mouse_move(110, 55);
    press(110, 55);
    // The last argument suspends the button: a press that would have switched it is dropped, and
    // mouse_live goes to 0.
    EXPECT_EQ(b.handle_mouse(0, 0, -1, 0, 0, 0, 1), 0);
    EXPECT_EQ(b.mouse_live, 0);
    EXPECT_EQ(b.pressed, 0);
    release(110, 55);
    ASSERT_EQ(b.draw(3, 1), 1);
    auto v = rec.vertices(3);
    ASSERT_FALSE(v.empty());
    // The mouse is still over the button here, so only mouse_live being 0 keeps the hover image
    // away. An ordinary frame afterwards brings it back.
    EXPECT_FLOAT_EQ(v[0].u, sheet.left_u("UP")); // idle, not hover
    rec.view.clear_layers();
    mouse_move(110, 55);
    frame(b);
    ASSERT_EQ(b.draw(3, 1), 1);
    EXPECT_FLOAT_EQ(rec.vertices(3)[0].u, sheet.left_u("HOVER"));
}

TEST_F(Button2DTest, DrawPicksTheStateImageAndFadesItsAlpha)
{
    Button2D b;
    make(b, 0);
    b.set_state(0, "UP", 0x80FFFFFF, 0, 2, 0); // bytes R G B A: alpha 0x80
    b.scale = 0.5f;
    mouse_move(400, 400);
    frame(b);
    // Rows are ordered to show which state wins. Pressed beats hover, and disabled beats both: the
    // last row is pressed and hovered but still draws OFF.
    const struct
    {
        uint8_t enabled, pressed;
        int mx, my;
        const char* sprite;
    } cases[] = {{1, 0, 400, 400, "UP"},
                 {1, 0, 110, 55, "HOVER"},
                 {1, 1, 110, 55, "DOWN"},
                 {0, 1, 110, 55, "OFF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        b.enabled = c.enabled;
        b.pressed = c.pressed;
        mouse_move(c.mx, c.my);
        rec.view.clear_layers();
        ASSERT_EQ(b.draw(4, 1), 1);
        auto v = rec.vertices(4);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_FLOAT_EQ(v[0].u, sheet.left_u(c.sprite));
        // Quads lie on pixel edges: half a pixel up and left.
        EXPECT_FLOAT_EQ(v[0].x, 99.5f);
        EXPECT_FLOAT_EQ(v[0].y, 49.5f);
        // Vertex 2 is the opposite corner: 100 + 40 - 0.5 = 139.5 and 50 + 20 - 0.5 = 69.5.
        EXPECT_FLOAT_EQ(v[2].x, 139.5f);
        EXPECT_FLOAT_EQ(v[2].y, 69.5f);
    }
    // The idle colour's alpha 0x80 times 0.5.
    b.enabled = 1;
    b.pressed = 0;
    mouse_move(400, 400);
    rec.view.clear_layers();
    b.draw(4, 1);
    // The top byte of a vertex colour is its alpha: 128 * 0.5 = 64, which is 0x40.
    EXPECT_EQ(rec.vertices(4)[0].colour >> 24, 0x40u);
}

TEST_F(Button2DTest, DrawFlagsAndMissingImages)
{
    Button2D b;
    make(b, 0);
    // The second argument is a set of bits: 1 draws the image and 4 the label. With 2 alone
    // neither is asked for, and the result is 0.
    EXPECT_EQ(b.draw(3, 2), 0);
    EXPECT_EQ(rec.total_vertices(), 0);
    EXPECT_EQ(b.draw(3, 4), 1); // the label pass only: no image
    EXPECT_EQ(rec.total_vertices(), 0);
    EXPECT_EQ(b.draw(3, 7), 1);
    EXPECT_EQ(rec.vertex_count(3), 4);
    // A state without image draws nothing and reports 0.
    Button2D bare;
    // Only the pressed state has an image. The button is idle with the mouse far away, so there is
    // nothing to show.
    ASSERT_EQ(bare.setup(0, 0, &sheet.res, nullptr, "DOWN", nullptr, nullptr, 1, 0, 0, 1, 1, 0), 1);
    rec.view.clear_layers();
    mouse_move(400, 400);
    EXPECT_EQ(bare.draw(3, 7), 0);
    EXPECT_EQ(rec.total_vertices(), 0);
}

// Needs a screen of another size than the fixture's, so it builds its own and resets the input
// itself at both ends.
TEST(Button2DScaledTest, ScaledButtonsMapDesignSpaceToTheScreen)
{
    reset_input();
    Recording2D big{2}; // 1024 x 768
    WidgetSprites sheet{big, {{"UP", 40, 20}}};
    Button2D b;
    ASSERT_EQ(b.setup(320, 240, &sheet.res, "UP", nullptr, nullptr, nullptr, 0, 0, 1, 1, 1, 0), 1);
    mouse_move(900, 700);
    ASSERT_EQ(b.draw(3, 1), 1);
    auto v = big.vertices(3);
    ASSERT_EQ(v.size(), 4u);
    // The design space is 640 x 480, so the factor is 1024 / 640 = 1.6. The corner 320 becomes 512
    // and the width 40 becomes 64; taking off half a pixel gives 511.5 and 575.5.
    EXPECT_FLOAT_EQ(v[0].x, 511.5f);
    EXPECT_FLOAT_EQ(v[0].y, 383.5f);
    EXPECT_FLOAT_EQ(v[2].x, 575.5f);
    EXPECT_FLOAT_EQ(v[2].y, 415.5f);
    // The hit area is scaled too: (520, 390) is inside on the screen,
    // outside the design rectangle.
    mouse_event(input_left_press, 520, 390, 5000);
    // On the screen the button covers 512 to 575 across, while its design rectangle ends at x 359.
    // The press at 520 hits only if the scaled area is used.
    EXPECT_EQ(b.handle_mouse(0, 0, -1, 0, 0, 0, 0), 1);
    big.view.clear_layers();
    reset_input();
}

TEST_F(Button2DTest, TooltipWhileHoveredAndEnabledOnly)
{
    Button2D b;
    make(b, 0);
    b.set_tooltip("Title", "Text");
    // help is global, so its title is emptied first; a title left by something else could hide a
    // failure.
    help.tip_title[0] = '\0';
    mouse_move(110, 55);
    frame(b);
    b.enabled = 0;
    b.draw(3, 1);
    EXPECT_EQ(b.tooltip_on, 0);
    // The mouse is already over the button, so only enabled being 0 holds the tooltip back.
    EXPECT_STREQ(help.tip_title, "");
    b.enabled = 1;
    b.draw(3, 1);
    EXPECT_EQ(b.tooltip_on, 1);
    EXPECT_STREQ(help.tip_title, "Title");
    EXPECT_EQ(help.title_ink, 0xC80A0A0Au);
    EXPECT_EQ(help.title_fill, 0xC8FFFFFFu);
    mouse_move(400, 400);
    b.draw(3, 1);
    EXPECT_EQ(b.tooltip_on, 0);
    help.tip_title[0] = '\0';
}

TEST_F(Button2DTest, LabelIsCentredAndShiftedWhilePressed)
{
    Font2D font;
    font_fixture::make_memory_font(font);
    font.texture = rec.texture("FONT.TGA", 1024, 16);
    Button2D b;
    make(b, 0);
    b.set_label_shadowed("AB", &font, 0xFF0000FF, 0xFF000000, 0, 2, 0, 3, 2);
    mouse_move(400, 400);
    ASSERT_EQ(b.draw(5, 4), 1);
    auto up = rec.vertices(5);
    ASSERT_FALSE(up.empty());
    // Shadow first, its box one pixel lower than the label's.
    const size_t half = up.size() / 2;
    EXPECT_FLOAT_EQ(up[half].y + 1.0f, up[0].y);
    rec.view.clear_layers();
    b.pressed = 1;
    ASSERT_EQ(b.draw(5, 4), 1);
    auto down = rec.vertices(5);
    ASSERT_EQ(down.size(), up.size());
    // Only the box's top-left corner moves, so the centred label moves
    // right and down, by less than the shift.
    EXPECT_GT(down[half].x, up[half].x);
    EXPECT_LT(down[half].x, up[half].x + 3.0f);
    EXPECT_GT(down[half].y, up[half].y);
    // A label longer than 256 characters leaves the old one.
    b.set_label(std::string(257, 'x').c_str(), &font, 0, 0, 2, 0, 0, 0);
    EXPECT_STREQ(b.label, "AB");
    font.release();
}

TEST_F(Button2DTest, DrawCallbackReplacesTheBuiltInDrawing)
{
    // Static, because the callback is a lambda without captures. It is set to 0 on entry so that a
    // repeated run of the test starts afresh.
    static int calls;
    calls = 0;
    Button2D b;
    ASSERT_EQ(b.setup_menu_back(
                  0, 0, 120, 30,
                  [](Button2D*, int layer, uint8_t) {
                      ++calls;
                      return layer == 2 ? 1 : 0;
                  },
                  1, 0, 0, 1, 1, 1),
              1);
    // The callback's own result becomes the result of draw and decides drawn: layer 3 gives 0,
    // layer 2 gives 1.
    EXPECT_EQ(b.draw(3, 7), 0);
    EXPECT_EQ(b.drawn, 0);
    EXPECT_EQ(b.draw(2, 7), 1);
    EXPECT_EQ(b.drawn, 1);
    EXPECT_EQ(calls, 2);
    // The callback draws nothing itself, so any vertex here would come from the built-in drawing.
    EXPECT_EQ(rec.total_vertices(), 0);
    EXPECT_EQ(b.press_sound, 1);
    b.reset();
    EXPECT_EQ(b.draw_callback, nullptr);
    EXPECT_EQ(b.draw(2, 7), 0);
}

TEST_F(Button2DTest, LayoutMovesBothRectangles)
{
    // An x2 or y2 of -1 keeps the size: from 100..139, moving to 10 gives 10..49. In relative mode
    // each corner moves by its own amount, so the last case ends at 139 + 10 = 149 and 69 + 10 =
    // 79 and the button grows.
    const struct
    {
        int16_t x1, y1, x2, y2;
        uint8_t relative;
        WidgetRect want;
    } cases[] = {
        {10, 20, -1, -1, 0, {10, 20, 49, 39}},
        {10, 20, 80, 90, 0, {10, 20, 80, 90}},
        {5, -5, -1, -1, 1, {105, 45, 144, 64}},
        {5, -5, 10, 10, 1, {105, 45, 149, 79}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2
                                        << " rel " << int(c.relative));
        // A fresh button for each case, since relative moves start from the current place and
        // would add up.
        Button2D b;
        make(b, 0);
        b.layout(c.x1, c.y1, c.x2, c.y2, c.relative);
        EXPECT_EQ(b.rect.x0, c.want.x0);
        EXPECT_EQ(b.rect.y0, c.want.y0);
        EXPECT_EQ(b.rect.x1, c.want.x1);
        EXPECT_EQ(b.rect.y1, c.want.y1);
        EXPECT_EQ(b.hit_rect.x1, c.want.x0);
        EXPECT_EQ(b.hit_rect.y1, c.want.y0);
        EXPECT_EQ(b.hit_rect.x2, c.want.x1);
        EXPECT_EQ(b.hit_rect.y2, c.want.y1);
    }
    // A triangle keeps its place inside the moved button.
    Button2D t;
    make(t, 0);
    t.set_hit_triangle(0, 0, 39, 0, 0, 19, 1);
    t.layout(0, 0, 39, 19, 0);
    EXPECT_EQ(t.hit_triangle[0], 0);
    EXPECT_EQ(t.hit_triangle[2], 39);
    EXPECT_EQ(t.hit_triangle[5], 19);
    // Only the first corner moves here, by 10, and the far one stays at 39. The triangle follows
    // the first corner.
    t.layout(10, 10, 0, 0, 1);
    EXPECT_EQ(t.hit_triangle[0], 10);
    EXPECT_EQ(t.rect.x1, 39);
}

TEST_F(Button2DTest, MotionCarriesTheHitRectangle)
{
    Button2D b;
    make(b, 0);
    b.move_to(200, 100, 0.0f, 0.0f, 1, 0);
    // One step of 16 is enough to bring this move to its target, and the hit rectangle must arrive
    // together with the drawn one.
    b.update_by(16);
    EXPECT_EQ(b.rect.x0, 200);
    EXPECT_EQ(b.hit_rect.x1, 200);
    EXPECT_EQ(b.hit_rect.y2, b.rect.y1);
}

TEST_F(Button2DTest, MaskLimitsTheHitArea)
{
    TempDir dir;
    const std::string path = dir.path() + "/round.msk";
    {
        // 40 x 20: only the left half answers.
        std::ofstream f(path);
        // The mask text starts with width and height, followed by one digit per pixel, row after
        // row. The enclosing block closes the stream, so the text is on disk before set_mask reads
        // it.
        f << "40 20\n";
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                f << (x < 20 ? "1 " : "0 ");
    }
    Button2D b;
    make(b, 0);
    // A missing mask file is reported as false, and the button can still be given a mask
    // afterwards.
    EXPECT_FALSE(b.set_mask((dir.path() + "/none.msk").c_str()));
    ASSERT_TRUE(b.set_mask(path.c_str()));
    // x 130 is column 30 of the button, in the half filled with 0. The press at 105 is column 5,
    // where the mask holds 1.
    press(130, 55);
    EXPECT_EQ(frame(b), 0);
    press(105, 55);
    EXPECT_EQ(frame(b), 1);
    // Replacing the mask releases the old one.
    DetMask* m = b.mask;
    // One button uses the mask, so the count is 1. Setting the same file again must release one
    // use and take one, leaving 1 and not 2.
    EXPECT_EQ(m->use_count, 1);
    ASSERT_TRUE(b.set_mask(path.c_str()));
    EXPECT_EQ(m->use_count, 1);
    b.reset();
    // m is read after its last user let go, which relies on the table keeping the entry at count
    // 0. TearDown empties the table.
    EXPECT_EQ(m->use_count, 0);
    EXPECT_EQ(b.mask, nullptr);
}

TEST_F(Button2DTest, ReleaseCaptureKeepsAHeldPress)
{
    Button2D b;
    make(b, 1);
    press(110, 55);
    frame(b);
    b.release_capture();
    EXPECT_EQ(input.held_target(0), &b); // the left button still holds it
    // Slot 1 is filled by hand although the right button was never pressed, so the next
    // release_capture finds a slot with no button down behind it.
    input.set_held_target(1, &b);
    release(400, 400);
    input.set_held_target(1, &b);
    b.release_capture();
    // No right button is down, so this slot is given up, unlike slot 0 above whose button was
    // still held.
    EXPECT_EQ(input.held_targets[1], nullptr);
    EXPECT_EQ(b.mouse_live, 0);
}

} // namespace
