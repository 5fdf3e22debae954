/*
 * Checks the time curves that drive texture animation and how a TexTran puts them on a texture
 * stage. A curve maps a time to an offset; apply takes the game time since a start, evaluates the
 * U and V curves and sets the stage's texture matrix, transform flags and address modes. In
 * drawing, set_stage_animation leaves an animation pending on sys3d and apply_states puts it on or
 * takes it off. The stage tests set game_sys.total_game_time by hand, so the results do not depend
 * on a clock.
 */
#include "NullSys3DFixture.h"

#include "en3d/TexTran.h"

#include <cmath>

namespace {

constexpr float pi = 3.14159265f;

TEST(TexTranCurves, ConstantIgnoresTimeAndLinearClamps)
{
    TexTranConst c(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(c.evaluate(0), 3.0f);
    EXPECT_FLOAT_EQ(c.evaluate(123456), 3.0f);
    EXPECT_EQ(c.duration, 0u);
    TexTranConst c2(0.0f, 2.0f, 700);
    EXPECT_EQ(c2.duration, 700u);

    // Base 0.5 plus a ramp from 0 to 1 over 1000: the slope is 1 / 1000, so time 500 gives 0.5 +
    // 0.5 = 1. Past the duration the time is held at 1000.
    TexTranLinear l(0.5f, 0.0f, 1.0f, 1000);
    EXPECT_FLOAT_EQ(l.slope, 0.001f);
    struct Case
    {
        uint32_t t;
        float want;
    } cases[] = {{0, 0.5f}, {500, 1.0f}, {1000, 1.5f}, {1001, 1.5f}, {90000, 1.5f}};
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(l.evaluate(k.t), k.want) << k.t;
}

TEST(TexTranCurves, SineCosineAndPhase)
{
    TexTranSine s(0.5f, 1.0f, 2.0f, 1000, 0);
    // The third argument is the amplitude: a quarter of the way in gives 0.5 + 2, three quarters
    // 0.5 - 2.
    EXPECT_NEAR(s.evaluate(0), 0.5f, 1e-5);
    EXPECT_NEAR(s.evaluate(250), 2.5f, 1e-5);
    EXPECT_NEAR(s.evaluate(750), -1.5f, 1e-5);
    EXPECT_NEAR(s.evaluate(5000), s.evaluate(1000), 1e-6); // clamped at its duration

    // Half a duration of offset starts at the base value going down.
    TexTranSine half(0.0f, 1.0f, 1.0f, 1000, 500);
    // The phase is 2 pi * offset / duration, so 500 of 1000 gives pi. At time 10 the sine of pi +
    // 0.063 is about -0.063, below the base.
    EXPECT_NEAR(half.phase, pi, 1e-5);
    EXPECT_NEAR(half.evaluate(0), 0.0f, 1e-5);
    EXPECT_LT(half.evaluate(10), 0.0f);

    // A cosine is the sine a quarter of its duration ahead.
    TexTranCosine c(0.0f, 2.0f, 1.0f, 1000, 0);
    TexTranSine ahead(0.0f, 2.0f, 1.0f, 1000, 250);
    EXPECT_FLOAT_EQ(c.phase, ahead.phase);
    EXPECT_NEAR(c.evaluate(0), 1.0f, 1e-5);
    for (uint32_t t : {0u, 100u, 333u, 999u})
        EXPECT_FLOAT_EQ(c.evaluate(t), ahead.evaluate(t));
}

TEST(TexTranCurves, ComposeWalksItsMembers)
{
    TexTranLinear first(0.0f, 0.0f, 1.0f, 1000);
    TexTranSine second(10.0f, 1.0f, 1.0f, 2000, 0);
    TexTranCompose compose;
    EXPECT_FLOAT_EQ(compose.evaluate(5), 0.0f); // empty
    compose.add_curve(&first);
    compose.add_curve(&second);
    EXPECT_EQ(compose.count, 2);
    EXPECT_EQ(compose.duration, 3000u);
    // A curve owns its last moment: time 1000 still belongs to first, and 1001 is time 1 of
    // second. Past the sum of 3000, second is held at its end.
    EXPECT_FLOAT_EQ(compose.evaluate(1000), first.evaluate(1000));
    EXPECT_FLOAT_EQ(compose.evaluate(1001), second.evaluate(1));
    EXPECT_FLOAT_EQ(compose.evaluate(2500), second.evaluate(1500));
    EXPECT_FLOAT_EQ(compose.evaluate(9000), second.evaluate(2000));
}

TEST(TexTranCurves, NoDurationGivesFiniteValues)
{
    // A duration of 0 would be a divisor in the slope and the phase. The results must be the plain
    // start value 1 + 2 = 3 and, for the sine, its base 1.
    TexTranLinear l(1.0f, 2.0f, 5.0f, 0);
    EXPECT_FLOAT_EQ(l.evaluate(0), 3.0f);
    EXPECT_FLOAT_EQ(l.evaluate(100), 3.0f);
    TexTranSine s(1.0f, 1.0f, 3.0f, 0, 40);
    EXPECT_FLOAT_EQ(s.evaluate(77), 1.0f);
}

// ---- On a stage, over game time

class TexTranStage : public NullSys3DTest
{
protected:
    // Both curves rise by 0.001 per unit of time, so a difference between the two results shows
    // that they were given different times.
    TexTranLinear u{0.0f, 0.0f, 1.0f, 1000};
    TexTranLinear v{0.0f, 0.0f, 3.0f, 3000};
    TexTran anim;

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        anim.u_curve = &u;
        anim.v_curve = &v;
    }
    D3DMATRIX stage_matrix(uint32_t s)
    {
        return transform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + s));
    }
};

TEST_F(TexTranStage, ApplyTakesTheGameTimeSinceTheStart)
{
    struct Case
    {
        uint32_t game_time, start;
        float u, v;
    } cases[] = {
        {1000, 0, 1.0f, 1.0f},       // t equal to the duration is not wrapped
        {1001, 0, 0.001f, 0.001f},   // past it: the value at 1, and V sees the wrapped time
        {3500, 1000, 0.5f, 0.5f},    // t = 2500: U wraps to 500, V takes 500 too
        {500, 1000, 0.796f, 0.796f}, // before the start: 2^32 - 500, modulo 1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game_time);
        game_sys.total_game_time = c.game_time;
        anim.apply(2, c.start);
        D3DMATRIX m = stage_matrix(2);
        // For two-part texture coordinates Direct3D uses the third row of the matrix as the
        // translation, so the offsets are in _31 and _32 and not in _41 and _42.
        EXPECT_NEAR(m._31, c.u, 1e-4);
        EXPECT_NEAR(m._32, c.v, 1e-4);
        EXPECT_FLOAT_EQ(m._11, 1.0f);
        EXPECT_FLOAT_EQ(m._33, 1.0f);
        EXPECT_EQ(tss(2, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_COUNT2));
        EXPECT_EQ(samp(2, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
    }
}

TEST_F(TexTranStage, WithoutLoopTheEndValueHolds)
{
    anim.u_loop = 0;
    anim.v_loop = 0;
    game_sys.total_game_time = 7000;
    anim.apply(0, 0);
    D3DMATRIX m = stage_matrix(0);
    EXPECT_FLOAT_EQ(m._31, 1.0f);
    EXPECT_FLOAT_EQ(m._32, 3.0f);
}

TEST_F(TexTranStage, AddressModesAndRemove)
{
    anim.v_curve = nullptr;
    anim.u_address = D3DTADDRESS_CLAMP;
    anim.v_address = D3DTADDRESS_MIRROR;
    game_sys.total_game_time = 250;
    anim.apply(1, 0);
    EXPECT_EQ(samp(1, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_CLAMP));
    EXPECT_EQ(samp(1, D3DSAMP_ADDRESSV), uint32_t(D3DTADDRESS_MIRROR)); // set even without a curve
    EXPECT_FLOAT_EQ(stage_matrix(1)._32, 0.0f);
    // remove resets the address mode of an axis that has a curve and leaves the other, so V keeps
    // MIRROR until other code sets it.
    anim.remove(1);
    EXPECT_EQ(samp(1, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
    EXPECT_EQ(samp(1, D3DSAMP_ADDRESSV), uint32_t(D3DTADDRESS_MIRROR)); // no V curve: left
    EXPECT_EQ(tss(1, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_DISABLE));
    EXPECT_FLOAT_EQ(stage_matrix(1)._31, 0.0f);
}

TEST_F(TexTranStage, StagesOutsideTheDeviceDoNothing)
{
    reset_stats();
    // Stages are numbered 0 to 7, so 8 and -1 are the nearest values outside; a sum of zero shows
    // that nothing reached the device.
    anim.apply(8, 0);
    anim.apply(-1, 0);
    anim.remove(8);
    anim.remove(-1);
    EXPECT_EQ(state_sends() + stats().transform_sets, 0u);
}

TEST_F(TexTranStage, DrawStateAppliesAnimationsAfterTheShadingSwitch)
{
    game_sys.total_game_time = 600;
    sys3d.set_shading_mode(1);
    sys3d.set_blend_mode(0);
    sys3d.set_stage_animation(0, &anim);
    // The start time serves one apply: 600 - 100 = 500 gives the offset 0.5, and apply_states then
    // puts anim_start_time back to 0.
    sys3d.anim_start_time = 100;
    sys3d.request_vertex_format(1);
    sys3d.apply_states();
    EXPECT_EQ(sys3d.get_stage_animation(0), &anim);
    EXPECT_EQ(sys3d.anim_start_time, 0u);
    EXPECT_NEAR(stage_matrix(0)._31, 0.5f, 1e-5); // the switch's transform reset came first
    EXPECT_EQ(tss(0, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_COUNT2));

    // Without a pending animation the next change takes it off.
    sys3d.set_stage_animation(0, nullptr);
    EXPECT_EQ(sys3d.state_changed, 1);
    sys3d.set_shading_mode(2);
    sys3d.apply_states();
    EXPECT_EQ(sys3d.get_stage_animation(0), nullptr);
    EXPECT_EQ(tss(0, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_DISABLE));
    EXPECT_FLOAT_EQ(stage_matrix(0)._31, 0.0f);
}

// Animations on scattered stages, the last one included, go on together and
// come off together when a later draw clears them all.
TEST_F(TexTranStage, ClearedAnimationsComeOffEveryStageTheyWereOn)
{
    game_sys.total_game_time = 600;
    sys3d.set_shading_mode(1);
    sys3d.set_blend_mode(0);
    sys3d.request_vertex_format(1);
    sys3d.apply_states();
    // Nothing on: clearing asks for no new apply.
    sys3d.state_changed = 0;
    sys3d.clear_stage_animations();
    EXPECT_EQ(sys3d.state_changed, 0);

    // Stage 2 has empty stages on both sides, and the last stage shows up a loop that stops one
    // short.
    const int stages[] = {2, draw_stage_count - 1};
    for (int s : stages)
        sys3d.set_stage_animation(s, &anim);
    sys3d.set_stage_animation(4, &anim);
    sys3d.set_stage_animation(4, nullptr); // given and taken back before the apply
    sys3d.apply_states();
    for (int s : stages) {
        EXPECT_EQ(sys3d.get_stage_animation(s), &anim) << s;
        EXPECT_EQ(tss(static_cast<uint32_t>(s), D3DTSS_TEXTURETRANSFORMFLAGS),
                  uint32_t(D3DTTFF_COUNT2))
            << s;
    }
    EXPECT_EQ(sys3d.get_stage_animation(4), nullptr);

    sys3d.state_changed = 0;
    sys3d.clear_stage_animations();
    EXPECT_EQ(sys3d.state_changed, 1);
    sys3d.apply_states();
    for (int s : stages) {
        EXPECT_EQ(sys3d.get_stage_animation(s), nullptr) << s;
        EXPECT_EQ(tss(static_cast<uint32_t>(s), D3DTSS_TEXTURETRANSFORMFLAGS),
                  uint32_t(D3DTTFF_DISABLE))
            << s;
    }
    // Pending entries must be gone after the apply, or a later draw could put an old animation
    // back.
    for (const TexTran* t : sys3d.anim_pending)
        EXPECT_EQ(t, nullptr);
}

TEST_F(TexTranStage, TransformFlagOverrides)
{
    // The override takes the place of the disable flag for a stage without animation;
    // disable_texture_transforms ignores it, so stage 3 ends disabled.
    sys3d.ttf_override[3] = D3DTTFF_COUNT4 | D3DTTFF_PROJECTED;
    sys3d.set_shading_mode(1);
    sys3d.set_blend_mode(0);
    sys3d.request_vertex_format(1);
    sys3d.apply_states();
    EXPECT_EQ(tss(3, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_COUNT4 | D3DTTFF_PROJECTED));
    sys3d.disable_texture_transforms();
    EXPECT_EQ(tss(3, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_DISABLE));
}

} // namespace
