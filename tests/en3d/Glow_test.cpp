// The object glow on the null device: its blur tables, switching it on,
// what a frame draws with period 1 and 2, the mask pass's states put back
// exactly, the depth surface, and a glow without its textures.
#include "EffectViewRecorder.h"
#include "NullSys3DFixture.h"

#include "en3d/Camera.h"
#include "en3d/GlowFx.h"
#include "en3d/Plane.h"
#include "en3d/Texture.h"
#include "support/NullPixels.h"

#include <cmath>

namespace {

// Runs a GlowFx against the null device and records two things: the engine state seen inside the
// camera's draws (draws) and the quads the glow sends to its view (layer.quads). The tests compare
// the order and contents of both lists, so a test that renders more than once clears them in
// between.
class GlowTest : public NullSys3DTest
{
protected:
    Camera view;
    // Built from view's address, so view stays declared before it: members are destroyed in
    // reverse order, and the recorder then goes before the camera it was given.
    EffectViewRecorder layer{&view};
    Camera camera;
    // Owned by the fixture. It is a pointer so that TearDown can destroy it while the device still
    // exists; a plain member would live until after the base TearDown.
    GlowFx* glow = nullptr;
    // What the camera saw during its draws.
    struct Seen
    {
        int32_t phase;
        uint32_t colour_write, lighting, separate_alpha, alpha_blend;
        int32_t fog_enabled, right, bottom;
        uint8_t clear_depth;
        int32_t blend_override;
        uint32_t extra_flags;
    };
    // The camera callback captures nothing, so it reaches the running test through statics. SetUp
    // points this at draws, and TearDown clears it before draws is destroyed.
    static inline std::vector<Seen>* seen = nullptr;
    // How many glowing materials a camera draw pretends to have met. SetUp puts it back to 1,
    // because a static keeps the 0 that one test stores.
    static inline int glowing_per_draw = 0;
    std::vector<Seen> draws;

    // 0xFFFF0200 is Direct3D's encoding of pixel shader version 2.0.
    void adjust_caps(D3DCAPS9& caps) override
    {
        caps.PixelShaderVersion = 0xFFFF0200u;
        caps.MaxSimultaneousTextures = 8;
    }

    // The base set-up comes first because it provides dev. GetBackBuffer hands out a counted
    // reference, which TearDown gives back.
    void SetUp() override
    {
        NullSys3DTest::SetUp();
        dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &sys3d.back_buffer);
        sys3d.glow_support = 1;
        seen = &draws;
        glowing_per_draw = 1;
        // The fog-colour step runs once in every camera draw: it stands in
        // for the glowing materials the scene would draw.
        camera.set_fog_color_callback([](Camera* c, Color*) {
            // Added, not assigned, as a real scene would count its materials. With 0 added the
            // glow has nothing to do, and the frame ends after the scene draw.
            c->glow_count += glowing_per_draw;
            Sys3D& s = sys3d;
            // The values come from the engine's state cache at the moment of the draw, so a state
            // that is changed and put back around the draw is still caught here.
            seen->push_back({scene_glow_pass, s.rs_cache[rs_colorwriteenable],
                             s.rs_cache[rs_lighting], s.rs_cache[rs_separatealphablendenable],
                             s.rs_cache[rs_alphablendenable], c->fog_enabled, c->right, c->bottom,
                             c->clear_depth, s.blend_override_value, c->extra_flags});
        });
        // Right and bottom are inclusive: 639 and 479 describe the 640 x 480 back buffer.
        camera.set_viewport(sys3d.back_buffer, nullptr, 0, 0, 639, 479);
        glow = new GlowFx;
        // Lets the recorder find the plane behind a quad's actor. It looks through glow when
        // called, not now, so quads that are set up later by set_enabled are found too; an actor
        // that belongs to neither quad gives null.
        layer.plane_of = [this](Actor* a) -> const Plane* {
            if (a == glow->blur_quad.actor)
                return glow->blur_quad.plane;
            if (a == glow->composite_quad.actor)
                return glow->composite_quad.plane;
            return nullptr;
        };
        // The period is shared by all GlowFx objects and outlives a test. Some tests leave it at
        // 1, so it is set again here.
        GlowFx::set_period(2);
    }

    // The order matters: the glow and the back buffer reference hold device resources, so both go
    // before the base class takes the device down.
    void TearDown() override
    {
        delete glow;
        glow = nullptr;
        seen = nullptr;
        if (sys3d.back_buffer) {
            sys3d.back_buffer->Release();
            sys3d.back_buffer = nullptr;
        }
        NullSys3DTest::TearDown();
    }
};

// The weights follow scale x gauss((i - 4) / 4) with deviation 0.8 and scale 0.45. At the centre
// that is 0.498678 x 0.45 = 0.224405; one step out it is multiplied by exp(-0.0625 / 1.28) =
// 0.952345, which gives 0.213711.
TEST_F(GlowTest, BlurTablesAreTheScaledGaussianOverTheTextureTexels)
{
    ASSERT_TRUE(glow->set_enabled(true));
    const float weights[9] = {0.10274f,  0.144604f, 0.184591f, 0.213711f, 0.224405f,
                              0.213711f, 0.184591f, 0.144604f, 0.10274f};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(glow_shared.h_weights[i], weights[i], 2e-6f) << i;
        EXPECT_EQ(glow_shared.v_weights[i], glow_shared.h_weights[i]) << i;
        // One texel per step from the centre: entry 0 is -4 / 256 = -0.015625 and entry 4 is 0.
        // The vertical table divides by 256 as well, although the blur quads cover just 192 rows.
        EXPECT_FLOAT_EQ(glow_shared.h_offsets[i], static_cast<float>(i - 4) / 256.0f) << i;
        EXPECT_FLOAT_EQ(glow_shared.v_offsets[i], static_cast<float>(i - 4) / 256.0f) << i;
    }
    // New parameters take effect only when asked to recompute.
    glow->set_blur_scale(0.9f, false);
    EXPECT_NEAR(glow_shared.h_weights[4], 0.224405f, 2e-6f);
    glow->set_blur_scale(0.9f, true);
    // 0.9 is twice the starting scale of 0.45, so the centre weight doubles to 0.44881. The check
    // before it still finds the old weight, because that call passed false.
    EXPECT_NEAR(glow_shared.h_weights[4], 2.0f * 0.224405f, 4e-6f);
    glow->set_blur_params(0.25f, 0.8f, 0.45f, true);
    // Entry 5 lies at (5 - 4) / 4 = 0.25, the first argument here; the next two are the parameters
    // just set, and 0.45 scales the result.
    EXPECT_NEAR(glow_shared.h_weights[5], glow_gauss(0.25f, 0.25f, 0.8f) * 0.45f, 1e-6f);
}

TEST_F(GlowTest, SwitchingOnNeedsGlowSupportAndReArmsTheCountdown)
{
    // A refused switch-on must leave the object fully off, with neither enabled nor ready set.
    sys3d.glow_support = 0;
    EXPECT_FALSE(glow->set_enabled(true));
    EXPECT_EQ(glow->enabled, 0);
    EXPECT_EQ(glow->ready, 0);
    EXPECT_TRUE(glow->set_enabled(false)); // unchanged: nothing to do

    sys3d.glow_support = 1;
    // Set away from the period of 2, so that the check after switching on proves the countdown was
    // put back and did not merely happen to match.
    glow_shared.countdown = 1;
    ASSERT_TRUE(glow->set_enabled(true));
    EXPECT_EQ(glow->ready, 1);
    EXPECT_EQ(glow_shared.countdown, glow_shared.period);
    Texture* mask = glow->mask;
    ASSERT_NE(mask, nullptr);
    // The mask takes the back buffer's size, while the blur textures are 256 wide whatever the
    // screen is.
    EXPECT_EQ(mask->width, 640);
    EXPECT_EQ(mask->height, 480);
    EXPECT_EQ(glow->tex_e->width, 256);
    EXPECT_TRUE(glow->set_enabled(true)); // twice is harmless
    // The same pointer shows that the second call kept the textures and did not make them again.
    EXPECT_EQ(glow->mask, mask);
    EXPECT_EQ(glow->view, &view);
    // The glow's view covers the used part of a blur texture: 256 wide and 256 x 480 / 640 = 192
    // high, so the inclusive edges are 255 and 191.
    EXPECT_EQ(view.right, 255);
    EXPECT_EQ(view.bottom, 191);

    // The camera owns one and switches it.
    Camera owner;
    EXPECT_TRUE(owner.set_glow(1));
    ASSERT_NE(owner.glow, nullptr);
    EXPECT_EQ(owner.glow->enabled, 1);
    EXPECT_TRUE(owner.set_glow(0));
    EXPECT_EQ(owner.glow->enabled, 0);
    // Switching off keeps the GlowFx alive; it is release that drops it and clears the pointer. It
    // is called here while the device is still there.
    owner.release();
    EXPECT_EQ(owner.glow, nullptr);
}

TEST_F(GlowTest, AFrameWithoutGlowingMaterialsDoesNoGlowWork)
{
    ASSERT_TRUE(glow->set_enabled(true));
    glowing_per_draw = 0;
    glow->render(&camera, 1);
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].phase, glow_scene);
    EXPECT_TRUE(layer.quads.empty());
    EXPECT_EQ(scene_glow_pass, glow_idle);
    // The countdown is not used up by a frame without glow, so the next frame that has glowing
    // materials still gets a full update.
    EXPECT_EQ(glow_shared.countdown, 2);
    EXPECT_EQ(glow->composite_on, 0);
}

TEST_F(GlowTest, AFullUpdateCombinesBlursAndCompositesAndPeriodTwoAlternates)
{
    ASSERT_TRUE(glow->set_enabled(true));
    IDirect3DSurface9* back = sys3d.back_buffer;
    glow->render(&camera, 1);
    // The scene, then the mask.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].phase, glow_scene);
    EXPECT_EQ(draws[1].phase, glow_mask);

    struct Want
    {
        int32_t phase;
        uint32_t shading, blend;
        Texture* slot0;
        Texture* slot1;
        Texture* target;
    };
    // A chain in which a pass reads what the one before it wrote: two textures are combined into
    // tex_c, blurred sideways into tex_d, then downwards into tex_e, and that is laid over the
    // frame. A null target stands for the back buffer.
    const Want want[] = {
        {glow_combine, 57, 44, glow->tex_a, glow->tex_b, glow->tex_c},
        {glow_hblur, 58, 45, glow->tex_c, nullptr, glow->tex_d},
        {glow_vblur, 59, 46, glow->tex_d, nullptr, glow->tex_e},
        {glow_composite, 60, 47, glow->tex_e, nullptr, nullptr},
    };
    ASSERT_EQ(layer.quads.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const EffectViewRecorder::Quad& q = layer.quads[i];
        EXPECT_EQ(q.glow_phase, want[i].phase);
        EXPECT_EQ(q.shading, want[i].shading);
        EXPECT_EQ(q.blend, want[i].blend);
        EXPECT_EQ(q.filter_group, 1u);
        EXPECT_EQ(q.pass, 1);
        EXPECT_EQ(q.slots[0], want[i].slot0);
        EXPECT_EQ(q.slots[1], want[i].slot1);
        EXPECT_EQ(q.slots[2], nullptr);
        // target_surface returns a counted reference that is released below. The back buffer
        // pointer is merely borrowed from sys3d, so the release is skipped for it.
        IDirect3DSurface9* t = want[i].target ? target_surface(want[i].target) : back;
        EXPECT_EQ(q.target, t);
        if (want[i].target && t)
            t->Release();
    }
    EXPECT_EQ(layer.quads[0].plane_colour, 0u);
    // The composite: alpha trunc(0.8 x 255) on the stored colour.
    EXPECT_EQ(layer.quads[3].plane_colour, 0xCCFAFAFAu);
    EXPECT_TRUE(layer.quads[3].colour_on);
    EXPECT_EQ(layer.quads[3].width, 640);
    EXPECT_EQ(layer.quads[0].width, 256);
    EXPECT_EQ(layer.quads[0].height, 192);
    // With period 2 the countdown goes 2, 1, 2: a frame that starts at 2 is a full update and
    // leaves 1, and one that starts at 1 composites and puts it back to 2.
    EXPECT_EQ(glow_shared.countdown, 1);
    EXPECT_EQ(glow->composite_on, 1);
    EXPECT_EQ(scene_glow_pass, glow_idle);

    // Period 2: the next frame composites the last blur only, then a full one again.
    layer.quads.clear();
    draws.clear();
    glow->render(&camera, 1);
    // A single camera draw: the mask is not drawn again in the frames between full updates, and
    // tex_e keeps the blur from the last one.
    EXPECT_EQ(draws.size(), 1u);
    ASSERT_EQ(layer.quads.size(), 1u);
    EXPECT_EQ(layer.quads[0].glow_phase, glow_composite);
    EXPECT_EQ(glow_shared.countdown, 2);
    layer.quads.clear();
    glow->render(&camera, 1);
    EXPECT_EQ(layer.quads.size(), 4u);

    // Period 1: every frame is a full update.
    GlowFx::set_period(1);
    for (int f = 0; f < 3; ++f) {
        layer.quads.clear();
        glow->render(&camera, 1);
        EXPECT_EQ(layer.quads.size(), 4u) << f;
    }
    // The device's targets are as they were.
    IDirect3DSurface9* now = nullptr;
    // GetRenderTarget adds a reference to the surface it returns, so it has to be released even
    // though it is the same back buffer.
    dev->GetRenderTarget(0, &now);
    EXPECT_EQ(now, back);
    if (now)
        now->Release();
}

// Runs the mask pass twice, with the separate-alpha state known and then unknown to the cache. A
// known state has to be switched off and restored; an unknown one has no value to restore, so it
// must be left alone.
TEST_F(GlowTest, TheMaskPassPutsItsStatesBackExactly)
{
    ASSERT_TRUE(glow->set_enabled(true));
    struct Case
    {
        const char* what;
        bool separate_known;
    };
    for (const Case c :
         {Case{"separate alpha known", true}, Case{"separate alpha unknown", false}}) {
        SCOPED_TRACE(c.what);
        draws.clear();
        // Makes the frame of both cases a full update. With period 2 the second case would land on
        // a composite-only frame and have no mask draw to look at.
        GlowFx::set_period(1);
        // Forgets what the cache holds, including what the previous case left there. The set calls
        // that follow make chosen states known again, and in the second case separate alpha stays
        // unknown.
        sys3d.mark_states_unknown();
        sys3d.set_rs_lighting(1);
        sys3d.set_rs_alphablendenable(1);
        if (c.separate_known)
            sys3d.set_rs_separatealphablendenable(1);
        camera.fog_enabled = 1;
        camera.clear_depth = 1;
        // Comes after the preparation, so that the set counts checked below belong to the render
        // call alone.
        reset_stats();
        glow->render(&camera, 0);
        ASSERT_EQ(draws.size(), 2u);
        const Seen& mask = draws[1];
        EXPECT_EQ(mask.phase, glow_mask);
        // 8 is D3DCOLORWRITEENABLE_ALPHA: the mask pass writes alpha and leaves the colour
        // channels untouched. The 15 expected afterwards enables all four channels.
        EXPECT_EQ(mask.colour_write, 8u);
        EXPECT_EQ(mask.lighting, 0u);
        EXPECT_EQ(mask.alpha_blend, 0u);
        EXPECT_EQ(mask.separate_alpha, c.separate_known ? 0u : state_unknown);
        EXPECT_EQ(mask.fog_enabled, 0);
        EXPECT_EQ(mask.clear_depth, 0);
        EXPECT_EQ(mask.blend_override, glow_mask);
        // This flag bit and the blend override mark the mask draw. The scene draw before it and
        // the state after the frame must both be without them.
        EXPECT_EQ(mask.extra_flags & 0x10000u, 0x10000u);
        EXPECT_EQ(draws[0].blend_override, 0);
        EXPECT_EQ(draws[0].extra_flags & 0x10000u, 0u);
        EXPECT_EQ(sys3d.blend_override_value, 0);
        EXPECT_EQ(camera.extra_flags, 0u);
        EXPECT_EQ(mask.right, 639); // the mask is the back buffer's size
        EXPECT_EQ(mask.bottom, 479);

        EXPECT_EQ(rs(D3DRS_LIGHTING), 1u);
        EXPECT_EQ(rs(D3DRS_ALPHABLENDENABLE), 1u);
        EXPECT_EQ(rs(D3DRS_COLORWRITEENABLE), 15u);
        if (c.separate_known) {
            EXPECT_EQ(rs(D3DRS_SEPARATEALPHABLENDENABLE), 1u);
        } else {
            // Not one set call may reach the device for the unknown state; a guess at its old
            // value would change what later draws see.
            EXPECT_EQ(stats().render_state_sets[D3DRS_SEPARATEALPHABLENDENABLE], 0u);
            EXPECT_EQ(sys3d.rs_known[rs_separatealphablendenable], 0);
        }
        EXPECT_EQ(camera.fog_enabled, 1);
        EXPECT_EQ(camera.clear_depth, 1);
        EXPECT_EQ(camera.right, 639);
    }
}

// Counts live default-pool resources against a baseline. Two creations in a row may add just one,
// which proves that the second releases the first; such resources must also be gone before a
// Direct3D 9 device can be reset.
TEST_F(GlowTest, ADepthSurfaceMadeAgainLetsTheOldOneGo)
{
    const uint32_t before = null_device_live_default_resources(dev);
    glow->create_depth_surface(256, 192);
    ASSERT_NE(glow->depth, nullptr);
    EXPECT_EQ(glow->depth_width, 256);
    EXPECT_EQ(null_device_live_default_resources(dev), before + 1);
    glow->create_depth_surface(512, 384);
    EXPECT_EQ(glow->depth_height, 384);
    EXPECT_EQ(null_device_live_default_resources(dev), before + 1);
    glow->release();
    EXPECT_EQ(glow->depth, nullptr);
    EXPECT_EQ(glow->depth_width, 0);
    EXPECT_EQ(null_device_live_default_resources(dev), before);
}

// The request is a shared flag that render picks up. The countdown stands at 2 after switching on,
// so this frame is a full update and serves it: the flag drops to 0 and the glow is ready again
// within the same call.
TEST_F(GlowTest, ARecreateRequestIsServedAtTheNextFullUpdate)
{
    ASSERT_TRUE(glow->set_enabled(true));
    GlowFx::request_recreate(1);
    glow->render(&camera, 1);
    EXPECT_EQ(glow_shared.recreate, 0);
    EXPECT_EQ(glow->ready, 1);
    ASSERT_EQ(layer.quads.size(), 4u);
    // The passes drew into the new textures.
    EXPECT_EQ(layer.quads[0].slots[0], glow->tex_a);
}

TEST_F(GlowTest, WithoutItsTexturesTheGlowOnlyDrawsTheCamera)
{
    // This one was not switched on, so it has no textures, yet render must still draw the camera
    // or the frame would lose its scene.
    GlowFx off;
    off.render(&camera, 1);
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_TRUE(layer.quads.empty());

    ASSERT_TRUE(glow->set_enabled(true));
    // Set after switching on, so the textures exist and it is the flag alone that turns the glow
    // off. One draw means that the mask pass is skipped too.
    glow->broken = 1;
    draws.clear();
    glow->render(&camera, 1);
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_TRUE(layer.quads.empty());
    EXPECT_EQ(scene_glow_pass, glow_idle);
}

} // namespace

#include "en3d/QuadChainFx.h"
#include "en3d/VShader.h"

namespace {

TEST(QuadChainOverlay, TheColourFollowsTheScatteringValuesWithinAByte)
{
    struct Case
    {
        float s[3];
        uint32_t colour; // 0xAABBGGRR
    };
    // A value is cut to a whole number, multiplied by 100 and taken from 150, then held within 0
    // to 255. So 1.9 counts as 1 and gives 50 (0x32), and -3 gives 450, held at 255. The first
    // value lands in the low, red byte; alpha stays 0x80.
    const Case cases[] = {
        {{0.8764f, 0.8328f, 0.7375f}, 0x80969696u}, // usual values: 150 each
        {{1.0f, 1.9f, 0.0f}, 0x80963232u},          // 150 - 100 for 1 and 1.9
        {{2.0f, 5.0f, -1.0f}, 0x80FA0000u},         // 2 and above clamp at 0; -1 gives 250
        {{-3.0f, 0.0f, 0.0f}, 0x809696FFu},         // and 255 at the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuadChainFx::overlay_colour(c.s), c.colour);
    EXPECT_EQ(QuadChainFx::overlay_colour(nullptr), 0x80969696u); // no vertex shaders
}

// Runs a QuadChainFx against the null device, with the recorder catching both the quads it draws
// through its view and the final quad it hands to the layer.
class QuadChainTest : public NullSys3DTest
{
protected:
    Camera view;
    EffectViewRecorder layer{&view};
    QuadChainFx chain;

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &sys3d.back_buffer);
        layer.plane_of = [this](Actor* a) -> const Plane* {
            return a == chain.quad.actor ? chain.quad.plane : nullptr;
        };
    }
    void TearDown() override
    {
        // Also runs after a test that has already destroyed the chain, so destroy has to accept
        // being called twice. It comes before the device goes.
        chain.destroy();
        if (sys3d.back_buffer) {
            sys3d.back_buffer->Release();
            sys3d.back_buffer = nullptr;
        }
        NullSys3DTest::TearDown();
    }
};

TEST_F(QuadChainTest, ADrawSetsUpThenBrightPassBlursAndOverlays)
{
    QuadChainFx never;
    never.destroy(); // never set up: nothing to do
    EXPECT_EQ(never.ready, 0);

    reset_stats();
    // No setup call is needed first: draw does it when the chain is not ready.
    chain.draw();
    ASSERT_EQ(chain.ready, 1);
    EXPECT_EQ(chain.t4->width, 512);
    EXPECT_EQ(chain.t0->width, 256);
    EXPECT_EQ(stats().stretch_rects, 2u);
    ASSERT_EQ(layer.quads.size(), 3u);
    struct Want
    {
        uint32_t shading;
        Texture* slot;
        Texture* target;
    };
    // A pass reads the target written by the one before it, and its source is bound to slot 0 and
    // slot 3 alike.
    const Want want[] = {
        {32, chain.t0, chain.t1},
        {0x3010001, chain.t1, chain.t2},
        {0x3010003, chain.t2, chain.t3},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layer.quads[i].shading, want[i].shading);
        EXPECT_EQ(layer.quads[i].slots[0], want[i].slot);
        EXPECT_EQ(layer.quads[i].slots[3], want[i].slot);
        IDirect3DSurface9* t = target_surface(want[i].target);
        EXPECT_EQ(layer.quads[i].target, t);
        if (t)
            t->Release();
    }
    // The second material is off in the bright pass and on in the blurs.
    EXPECT_EQ(chain.quad.material(1)->shading_kind, 0x3010004u);
    EXPECT_EQ(chain.quad.material(1)->pass, 1);

    ASSERT_EQ(layer.layer_quads.size(), 1u);
    const EffectViewRecorder::LayerQuad& o = layer.layer_quads[0];
    // The overlay stretches the used 256 x 192 part of the last blur over the whole 640 x 480
    // screen; both rectangles have inclusive corners.
    EXPECT_EQ(o.x1, 639);
    EXPECT_EQ(o.y1, 479);
    EXPECT_EQ(o.layer, 10);
    EXPECT_EQ(o.texture, chain.t3);
    EXPECT_EQ(o.sx1, 255);
    EXPECT_EQ(o.sy1, 191);
    EXPECT_EQ(o.colour, 0x80969696u);

    IDirect3DSurface9* now = nullptr;
    dev->GetRenderTarget(0, &now);
    EXPECT_EQ(now, sys3d.back_buffer);
    if (now)
        now->Release();
    chain.destroy();
    EXPECT_EQ(chain.ready, 0);
    EXPECT_EQ(chain.t3, nullptr);
}

// Each pass starts on a black target, the rows below its used part too:
// the vertical blur reads across that edge.
TEST_F(QuadChainTest, EachPassTargetIsBlackBelowItsUsedPart)
{
    NullPixels pixels;
    // Called on its own here so that the targets exist before the draw and can be painted white
    // first. Any row the draw fails to clear then shows up as lit.
    chain.setup();
    ASSERT_EQ(chain.ready, 1);
    IDirect3DSurface9* s[3] = {target_surface(chain.t1), target_surface(chain.t2),
                               target_surface(chain.t3)};
    // A RECT excludes its right and bottom edges, so this covers rows 192 to 255, the part below
    // the 192 rows a pass draws.
    const RECT below{0, 192, 256, 256};
    for (IDirect3DSurface9* t : s) {
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(dev->ColorFill(t, &below, 0xFFFFFFFFu), D3D_OK);
    }
    chain.draw();
    D3DSURFACE_DESC desc{};
    s[0]->GetDesc(&desc);
    // The loop below reads a texel as one 32-bit value, which holds only for four-byte formats.
    ASSERT_EQ(d3d9_texel_bytes(desc.Format), 4u);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData copies into a system-memory surface of the same size and format, which
    // is why the format is taken from the target itself.
    ASSERT_EQ(
        dev->CreateOffscreenPlainSurface(256, 256, desc.Format, D3DPOOL_SYSTEMMEM, &copy, nullptr),
        D3D_OK);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_EQ(dev->GetRenderTargetData(s[i], copy), D3D_OK);
        D3DLOCKED_RECT r{};
        ASSERT_EQ(copy->LockRect(&r, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Counts texels with any colour. Pitch is in bytes, so it is divided by 4 to step whole
        // rows of 32-bit texels, and the alpha byte is masked off because black may carry any
        // alpha.
        int lit = 0;
        for (int y = 192; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                lit +=
                    (static_cast<const uint32_t*>(r.pBits)[y * r.Pitch / 4 + x] & 0x00FFFFFFu) != 0;
        copy->UnlockRect();
        EXPECT_EQ(lit, 0);
        s[i]->Release();
    }
    copy->Release();
}

} // namespace
