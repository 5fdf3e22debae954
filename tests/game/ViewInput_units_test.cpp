#include "ViewInputFixture.h"

#include "en/KeyFocusChain.h"

#include <cmath>

namespace {

using vi_test::deg;
using vi_test::PickTest;

constexpr float count_angle = 0.0052359877f;

class UnitModeTest : public PickTest
{
protected:
    Unit* me = nullptr;

    void SetUp() override
    {
        PickTest::SetUp();
        unit_rows({{1, {0, 0, 0, 30, 0, 0}}});
        me = &unit_at({0, 0, 5000});
        vi.set_unit(me->unit_number);
    }
    // The view's camera at a distance with its preferred distance alike.
    void follow_from(int32_t view, float distance, float preferred, float pitch = 30 * deg)
    {
        world_view.view = view;
        CameraView v = CameraView::defaults();
        v.distance = distance;
        v.pitch = pitch;
        set_target(v);
        cam().preferred_distance = preferred;
    }
};

// Mode 0 turns with the drag, zooms 2 units a millisecond, then drifts
// towards the preferred distance by 0.2 units a millisecond and stays
// within 500 (growing back slowly) and 800.
TEST_F(UnitModeTest, FollowModeDistanceAndTurn)
{
    vi.mode = ViewInput::mode_follow;
    struct Case
    {
        const char* what;
        float distance, preferred;
        int32_t dz;
        float want;
    };
    const Case cases[] = {
        {"settled", 600, 600, 0, 600},
        {"drifts out", 600, 700, 0, 600 + 0.2f * 16},
        {"drifts in, not past", 601, 600, 0, 600},
        {"zoom in, then the drift", 700, 700, 120, 700 - 32 + 0.2f * 16},
        {"held at 800", 790, 790, -120, 800},
        {"below 500 grows", 490, 490, 0, 490 + 0.03f * 16},
        {"zoom refused below 500", 510, 510, 120, 510},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        vi_test::clear_input();
        follow_from(WorldView::view_follow, k.distance, k.preferred);
        input.dz = k.dz;
        EXPECT_EQ(vi.update(), 0);
        EXPECT_NEAR(target().distance, k.want, 1e-3f);
        // A zoom makes the new distance the preferred one.
        if (k.dz != 0 && k.want != k.distance) {
            EXPECT_NEAR(cam().preferred_distance, k.want, 1e-3f);
        }
    }
    // Page Up zooms like a notch unless a text field has the keyboard.
    follow_from(WorldView::view_follow, 700, 700);
    vi_test::clear_input();
    input.last_key = 0xC9;
    vi.update();
    EXPECT_NEAR(target().distance, 700 - 32 + 0.2f * 16, 1e-3f);
    KeyFocusReceiver field;
    field.init(nullptr, nullptr);
    key_focus_chain.add(&field);
    key_focus_chain.set_focus(&field);
    follow_from(WorldView::view_follow, 700, 700);
    vi.update();
    EXPECT_NEAR(target().distance, 700, 1e-3f);
    key_focus_chain.set_focus(nullptr);
    key_focus_chain.remove(&field);

    // The drag turns; the pitch stops at 85 degrees going up.
    follow_from(WorldView::view_follow, 600, 600, 80 * deg);
    vi_test::clear_input();
    input.right = 2;
    input.dx = 10;
    input.dy = 100;
    vi.update();
    EXPECT_NEAR(target().heading, -10 * count_angle * 3, 1e-5f);
    EXPECT_NEAR(target().pitch, 85 * deg, 1e-5f);

    // Without the controlled unit nothing moves.
    vi.set_unit(0);
    follow_from(WorldView::view_follow, 700, 700);
    input.dz = 120;
    vi.update();
    EXPECT_EQ(target().distance, 700);
}

// Mode 1 looks from 45 degrees of yaw and tilts from 20 degrees at 500 to
// 45 at 2000: 32.5 degrees at 1250. It takes no drag.
TEST_F(UnitModeTest, FixedFollowPitchFollowsTheDistance)
{
    vi.mode = ViewInput::mode_follow_fixed;
    struct Case
    {
        float distance;
        float pitch;
    };
    const Case cases[] = {{500, 20 * deg}, {1250, 32.5f * deg}, {2000, 45 * deg}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.distance);
        follow_from(WorldView::view_follow_fixed, k.distance, k.distance, 0.0f);
        input.right = 2;
        input.dx = 50;
        vi.update();
        EXPECT_NEAR(target().heading, 45 * deg, 1e-5f);
        EXPECT_NEAR(target().pitch, k.pitch, 1e-4f);
        EXPECT_NEAR(target().distance, k.distance, 1e-3f);
    }
    follow_from(WorldView::view_follow_fixed, 1990, 1990);
    input.dz = -120; // 32 further out, held at 2000
    vi.update();
    EXPECT_NEAR(target().distance, 2000, 1e-3f);
}

// Mode 5 moves the unit with the keypad by a tenth of the game step in
// milliseconds, 5 times with Ctrl and 20 times that with the left Alt, and
// turns it 5 degrees a frame with the arrows, Left first.
TEST_F(UnitModeTest, DriveModeMovesAndTurnsTheUnit)
{
    vi.mode = ViewInput::mode_drive;
    game_sys.frame_game_time = 100;
    struct Case
    {
        const char* what;
        uint8_t key;
        uint16_t modifiers;
        D3DVECTOR move;
    };
    const Case cases[] = {
        {"4", 0x4B, 0, {-10, 0, 0}},
        {"6", 0x4D, 0, {10, 0, 0}},
        {"8", 0x48, 0, {0, 10, 0}},
        {"2", 0x50, 0, {0, -10, 0}},
        {"9", 0x49, 0, {0, 0, 10}},
        {"3", 0x51, 0, {0, 0, -10}},
        {"ctrl", 0x4D, 0x8, {50, 0, 0}},
        {"ctrl alt", 0x4D, 0x4 | 0x10, {1000, 0, 0}},
        {"alt alone", 0x4D, 0x10, {200, 0, 0}},
        {"right alt", 0x4D, 0x400, {10, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        vi_test::clear_input();
        me->set_position(0, 0, 0);
        input.key_table[k.key] = 0x80;
        input.modifiers = k.modifiers;
        EXPECT_EQ(vi.update(), 0);
        const D3DVECTOR p = me->get_position();
        EXPECT_NEAR(p.x, k.move.x, 1e-3f);
        EXPECT_NEAR(p.y, k.move.y, 1e-3f);
        EXPECT_NEAR(p.z, k.move.z, 1e-3f);
    }
    vi_test::clear_input();
    me->set_direction(0.0f);
    input.arrows = 0x1 | 0x2;
    vi.update();
    EXPECT_NEAR(me->get_direction(), 0.0872665f, 1e-6f);
    input.arrows = 0x2;
    vi.update();
    vi.update();
    EXPECT_NEAR(me->get_direction(), -0.0872665f, 1e-6f);
}

// Mode 7 drives view 2's camera with the arrows (turning, or with Shift
// moving in the ground plane), 'a' and 'z' raise and lower it and 'r'
// resets it; in any other view it does nothing and still answers 1.
TEST_F(UnitModeTest, FreeCameraOnlyInViewTwo)
{
    vi.mode = ViewInput::mode_free;
    world_view.view = WorldView::view_overview;
    const CameraView before = target();
    input.arrows = 0x1;
    EXPECT_EQ(vi.update(), 1);
    EXPECT_EQ(target().heading, before.heading);

    world_view.view = WorldView::view_free;
    CameraView v = CameraView::defaults();
    v.heading = 3.1415f;
    set_target(v);
    vi_test::clear_input();
    input.arrows = 0x1; // Left: 1 degree more, wrapped past pi
    EXPECT_EQ(vi.update(), 1);
    EXPECT_NEAR(target().heading, 3.1415f + deg - 6.2831855f, 1e-5f);

    set_target(CameraView::defaults());
    input.arrows = 0x8 | 0x2; // Down tilts up by 1 degree, Right turns back
    input.modifiers = 0x4;    // Ctrl: 5 times
    vi.update();
    EXPECT_NEAR(target().pitch, 5 * deg, 1e-5f);
    EXPECT_NEAR(target().heading, -5 * deg, 1e-5f);

    set_target(CameraView::defaults());
    input.modifiers = 0x1; // Shift: the arrows move the focus
    input.arrows = 0x8;    // Down: back along the view, -x at heading 0
    vi.update();
    EXPECT_NEAR(target().focus.x, -1.0f, 1e-5f);
    EXPECT_EQ(target().heading, 0.0f);

    vi_test::clear_input();
    input.last_key = 0x1E; // 'a'
    vi.update();
    EXPECT_NEAR(target().focus.z, 1.0f, 1e-5f);
    CameraView odd = target();
    odd.distance = 55;
    set_target(odd);
    input.last_key = 0x13; // 'r'
    vi.update();
    EXPECT_EQ(target().distance, 100.0f);
    EXPECT_EQ(target().focus.z, 0.0f);
}

} // namespace
