// The HDR chain on the null device: whether a device can run it, the
// texture sizes it makes for the back buffer, its offset and bloom tables,
// what each pass draws from and into, the passes a switch leaves out, the
// pixel shaders it gets through the pixel-shader manager, and a chain whose
// texture could not be made.
#include "EffectViewRecorder.h"

#include "d3d9/NullDevice.h"
#include "en3d/Camera.h"
#include "en3d/HdrFx.h"
#include "en3d/Texture.h"
#include "support/NullSys3D.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

// Exercises the global hdr_fx. Being global, it outlives a test and its device, so it is released
// before a device goes and initialised again after a new one is made.
class HdrTest : public ::testing::Test
{
protected:
    std::unique_ptr<NullSys3D> env;
    IDirect3DDevice9* dev = nullptr;
    Camera view;
    EffectViewRecorder layer{&view};
    Camera camera;
    // Static because the camera callback captures nothing. It counts how often the world view was
    // drawn and is zeroed in SetUp.
    static inline int camera_draws = 0;

    // Replaces the current device with one of the given back buffer size. Anything tied to the old
    // device is let go first, so a test may call it again midway; it must then call hdr_fx.init()
    // itself.
    void make_device(uint32_t w, uint32_t h)
    {
        release_device();
        NullSys3D::Options o;
        o.width = w;
        o.height = h;
        o.adjust_caps = [](D3DCAPS9& caps) { caps.PixelShaderVersion = 0xFFFF0200u; };
        env = std::make_unique<NullSys3D>(o);
        ASSERT_TRUE(env->ok());
        dev = env->dev;
        sys3d.d3d = env->d3d;
        dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &sys3d.back_buffer);
        D3DDISPLAYMODE mode{};
        dev->GetDisplayMode(0, &mode);
        // Support is worked out from the device's own caps and display mode, not simply switched
        // on, so the rest of the tests run with the result of the real check.
        sys3d.hdr_supported = HdrFx::check_support(env->d3d, sys3d.caps, mode.Format) ? 1 : 0;
    }
    // The chain's textures and the back buffer reference belong to the device, so they are
    // released before env destroys it. sys3d.d3d was copied from env without adding a reference,
    // so it is just cleared.
    void release_device()
    {
        hdr_fx.release();
        if (sys3d.back_buffer) {
            sys3d.back_buffer->Release();
            sys3d.back_buffer = nullptr;
        }
        sys3d.d3d = nullptr;
        env.reset();
        dev = nullptr;
    }

    void SetUp() override
    {
        make_device(1024, 768);
        camera_draws = 0;
        camera.set_fog_color_callback([](Camera*, Color*) { ++camera_draws; });
        // Searches the quads when asked, since the chain adds them while it renders. Entries from
        // quad_count on are not in use and are not looked at.
        layer.plane_of = [](Actor* a) -> const Plane* {
            for (int i = 0; i < hdr_fx.quad_count; ++i)
                if (hdr_fx.quads[i].quad.actor == a)
                    return hdr_fx.quads[i].quad.plane;
            return nullptr;
        };
        hdr_fx.init();
    }
    void TearDown() override
    {
        release_device();
        // Clears the global flag so that a later test in the same process does not take this
        // device's support for its own.
        sys3d.hdr_supported = 0;
    }

    // Gives a bare pointer for comparison, without a reference of its own. It stays valid as long
    // as the texture lives.
    static IDirect3DSurface9* surface(Texture* t)
    {
        IDirect3DSurface9* s = target_surface(t);
        if (s)
            s->Release(); // the texture keeps it
        return s;
    }
};

TEST_F(HdrTest, SupportNeedsPixelShadersTwoAndFindsTheWidestFormats)
{
    EXPECT_EQ(sys3d.hdr_supported, 1);
    EXPECT_NE(hdr_fx.target_format, D3DFMT_UNKNOWN);
    EXPECT_EQ(hdr_fx.target_format, hdr_fx.filter_format);
    EXPECT_NE(hdr_fx.luminance_format, D3DFMT_UNKNOWN);
    D3DCAPS9 caps = sys3d.caps;
    // 0xFFFF0104 is pixel shader 1.4, just below what is needed. The caps are a local copy, so
    // sys3d.caps keeps its real version.
    caps.PixelShaderVersion = 0xFFFF0104u;
    EXPECT_FALSE(HdrFx::check_support(env->d3d, caps, D3DFMT_X8R8G8B8));
}

TEST_F(HdrTest, TexturesFollowTheBackBufferRoundedToEight)
{
    struct Size
    {
        uint32_t w, h;
        int32_t bright_w, bright_h, bloom_w, bloom_h;
    };
    // The second size is the interesting one: 1366 is first cut to 1360, a multiple of 8, so the
    // bright texture is 1360 / 2 = 680 wide and the bloom textures 1360 / 8 = 170. The scene
    // texture keeps the full 1366.
    for (const Size s : {Size{1024, 768, 512, 384, 128, 96}, Size{1366, 768, 680, 384, 170, 96}}) {
        SCOPED_TRACE(s.w);
        make_device(s.w, s.h);
        hdr_fx.init();
        // The textures are made by the first render, not by init, so a frame is needed before
        // their sizes can be checked.
        hdr_fx.render(&camera, 0);
        ASSERT_EQ(hdr_fx.state, 2);
        EXPECT_EQ(hdr_fx.scene_tex->width, static_cast<int32_t>(s.w));
        EXPECT_EQ(hdr_fx.scene_tex->height, static_cast<int32_t>(s.h));
        EXPECT_EQ(hdr_fx.bright_tex->width, s.bright_w);
        EXPECT_EQ(hdr_fx.bright_tex->height, s.bright_h);
        for (Texture* t : {hdr_fx.reduced_tex, hdr_fx.hblur_tex, hdr_fx.bloom_tex}) {
            EXPECT_EQ(t->width, s.bloom_w);
            EXPECT_EQ(t->height, s.bloom_h);
        }
        // The luminance textures grow threefold per level: 1, 3, 9, 27, 81, 243. A step down the
        // chain can therefore average 3 x 3 texels into one, ending in a single texel.
        int side = 1;
        for (Texture* t : hdr_fx.lum_tex) {
            EXPECT_EQ(t->width, side);
            EXPECT_EQ(t->height, side);
            side *= 3;
        }
        for (Texture* t : {hdr_fx.adapted_tex, hdr_fx.previous_adapted_tex, hdr_fx.fixed_lum_tex})
            EXPECT_EQ(t->width, 1);
        // Offsets from the level-0 sizes.
        EXPECT_FLOAT_EQ(hdr_fx.down_sample_offsets[0][0], -0.5f / static_cast<float>(s.w));
        EXPECT_FLOAT_EQ(hdr_fx.down_sample_offsets[3][1], -0.5f / static_cast<float>(s.h));
        // Sixteen samples form a 4 x 4 grid around the centre, from -1.5 to 1.5 texels of the
        // bright texture: at 512 wide the first one is -1.5 / 512.
        EXPECT_FLOAT_EQ(hdr_fx.down_sample_offsets2[0][0], -1.5f / static_cast<float>(s.bright_w));
        EXPECT_FLOAT_EQ(hdr_fx.down_sample_offsets2[15][1], 1.5f / static_cast<float>(s.bright_h));
        EXPECT_FLOAT_EQ(hdr_fx.lum_offsets[5][0][0], -1.0f / 243.0f);
        EXPECT_FLOAT_EQ(hdr_fx.lum_offsets[5][8][1], 1.0f / 243.0f);
        // Nine samples form a 3 x 3 grid whose first coordinate changes slowest, so entry 3 starts
        // the middle group and its first offset is 0.
        EXPECT_FLOAT_EQ(hdr_fx.lum_offsets[0][3][0], 0.0f);
        // Nine samples run from -4 to 4 texels, so entry 8 is +4: at a bloom width of 128 that is
        // 0.03125.
        EXPECT_FLOAT_EQ(hdr_fx.h_bloom_offsets[8], 4.0f / static_cast<float>(s.bloom_w));
        EXPECT_FLOAT_EQ(hdr_fx.v_bloom_offsets[0], -4.0f / static_cast<float>(s.bloom_h));
    }
}

TEST_F(HdrTest, BloomWeightsAreTheGaussianTimesTheScalar)
{
    hdr_fx.render(&camera, 0);
    // The centre is 0.498678, the peak of a Gaussian with deviation 0.8, times a scalar of 0.4,
    // which gives 0.199471. Setting the scalar to 0.8 below doubles it once setup_bloom has filled
    // the tables again.
    const float w[9] = {0.0913245f, 0.128537f, 0.16408f,  0.189965f, 0.199471f,
                        0.189965f,  0.16408f,  0.128537f, 0.0913245f};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(hdr_fx.h_bloom_weights[i], w[i], 2e-6f) << i;
        EXPECT_EQ(hdr_fx.v_bloom_weights[i], hdr_fx.h_bloom_weights[i]) << i;
    }
    hdr_fx.gaussian_scalar = 0.8f;
    hdr_fx.setup_bloom();
    EXPECT_NEAR(hdr_fx.h_bloom_weights[4], 2.0f * 0.199471f, 4e-6f);
}

TEST_F(HdrTest, EachPassDrawsFromItsSourceIntoItsTarget)
{
    hdr_fx.set_option(1);
    IDirect3DSurface9* back = sys3d.back_buffer;
    hdr_fx.render(&camera, 0);
    EXPECT_EQ(camera_draws, 1);
    // One expected quad: where it draws, how large, with which material numbers and from which
    // textures. The rows are filled in after the render, so the adapted pair is already in its
    // swapped order.
    struct Want
    {
        int32_t pass;
        Texture* target; // none: the saved target
        int32_t w, h;
        uint32_t blend, shading, group;
        Texture* slot0;
        Texture* slot1;
        Texture* slot2;
    };
    HdrFx& h = hdr_fx;
    // The adapted pair swapped before pass 9.
    const Want want[] = {
        {2, h.bright_tex, 512, 384, 35, 40, 2, h.scene_tex, nullptr, nullptr},
        {3, h.reduced_tex, 128, 96, 36, 41, 2, h.bright_tex, nullptr, nullptr},
        {4, h.hblur_tex, 128, 96, 37, 42, 2, h.reduced_tex, nullptr, nullptr},
        {5, h.bloom_tex, 128, 96, 38, 43, 2, h.hblur_tex, nullptr, nullptr},
        {7, h.lum_tex[5], 243, 243, 39, 44, 2, h.scene_tex, nullptr, nullptr},
        {8, h.lum_tex[4], 81, 81, 39, 44, 2, h.lum_tex[5], nullptr, nullptr},
        {8, h.lum_tex[3], 27, 27, 39, 44, 2, h.lum_tex[4], nullptr, nullptr},
        {8, h.lum_tex[2], 9, 9, 39, 44, 2, h.lum_tex[3], nullptr, nullptr},
        {8, h.lum_tex[1], 3, 3, 39, 44, 2, h.lum_tex[2], nullptr, nullptr},
        {8, h.lum_tex[0], 1, 1, 39, 44, 2, h.lum_tex[1], nullptr, nullptr},
        {9, h.adapted_tex, 1, 1, 39, 44, 2, h.previous_adapted_tex, h.lum_tex[0], nullptr},
        {10, nullptr, 1024, 768, 40, 45, 1, h.scene_tex, h.adapted_tex, h.bloom_tex},
    };
    ASSERT_EQ(layer.quads.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const EffectViewRecorder::Quad& q = layer.quads[i];
        const Want& x = want[i];
        EXPECT_EQ(q.hdr_pass, x.pass);
        EXPECT_EQ(q.target, x.target ? surface(x.target) : back);
        EXPECT_EQ(q.width, x.w);
        EXPECT_EQ(q.height, x.h);
        EXPECT_EQ(q.blend, x.blend);
        EXPECT_EQ(q.shading, x.shading);
        EXPECT_EQ(q.filter_group, x.group);
        EXPECT_EQ(q.slots[0], x.slot0);
        EXPECT_EQ(q.slots[1], x.slot1);
        EXPECT_EQ(q.slots[2], x.slot2);
        EXPECT_EQ(q.slots[3], nullptr);
    }
    // Twelve passes share nine quads, because quads are kept by size: 128 x 96 serves passes 3, 4
    // and 5, and 1 x 1 serves both the last step of pass 8 and pass 9.
    EXPECT_EQ(layer.frames, static_cast<int>(std::size(want)));
    // One quad per size, made once.
    EXPECT_EQ(hdr_fx.quad_count, 9);
    EXPECT_EQ(hdr_fx.pass, 0);
    EXPECT_EQ(hdr_fx.lum_step, 0);
    IDirect3DSurface9* now = nullptr;
    dev->GetRenderTarget(0, &now);
    EXPECT_EQ(now, back);
    if (now)
        now->Release();

    layer.quads.clear();
    hdr_fx.render(&camera, 0);
    EXPECT_EQ(layer.quads.size(), std::size(want));
    // The second frame finds a quad for each size it needs, so the count stays put.
    EXPECT_EQ(hdr_fx.quad_count, 9);
}

TEST_F(HdrTest, SwitchesLeaveOutTheirPasses)
{
    struct Case
    {
        uint8_t bloom, luminance;
        size_t quads;
    };
    // A full frame has 12 quads: 4 for bloom (passes 2 to 5), 7 for luminance (7, five times 8,
    // and 9) and the final one. Without bloom 8 remain, without luminance 5, without both just the
    // last.
    for (const Case c : {Case{0, 1, 8}, Case{1, 0, 5}, Case{0, 0, 1}}) {
        SCOPED_TRACE(c.quads);
        layer.quads.clear();
        hdr_fx.set_option(c.bloom);
        hdr_fx.luminance_on = c.luminance;
        hdr_fx.render(&camera, 0);
        ASSERT_EQ(layer.quads.size(), c.quads);
        for (const EffectViewRecorder::Quad& q : layer.quads) {
            if (!c.bloom) {
                EXPECT_TRUE(q.hdr_pass < 2 || q.hdr_pass > 5) << q.hdr_pass;
            }
            if (!c.luminance) {
                EXPECT_TRUE(q.hdr_pass < 7 || q.hdr_pass > 9) << q.hdr_pass;
            }
        }
        const EffectViewRecorder::Quad& tone = layer.quads.back();
        EXPECT_EQ(tone.hdr_pass, 10);
        // With luminance off, the final pass reads the fixed grey texture in place of the adapted
        // one, so its slot is still filled. The bloom slot is simply left empty.
        EXPECT_EQ(tone.slots[1], c.luminance ? hdr_fx.adapted_tex : hdr_fx.fixed_lum_tex);
        EXPECT_EQ(tone.slots[2], c.bloom ? hdr_fx.bloom_tex : nullptr);
    }
}

TEST_F(HdrTest, ClearingPaintsTheFixedLuminanceGreyLast)
{
    hdr_fx.render(&camera, 0);
    // The render before this makes the textures; resetting afterwards leaves only the clears of
    // clear_textures in the count. The 14 are the scene, the bright, three bloom, six luminance,
    // two adapted and the fixed one.
    null_device_reset_stats(dev);
    hdr_fx.clear_textures();
    const NullDeviceStats& s = *null_device_stats(dev);
    EXPECT_EQ(s.clears, 14u);
    EXPECT_EQ(s.last_clear.color, 0xFF808080u);
    EXPECT_EQ(s.last_clear.render_target, surface(hdr_fx.fixed_lum_tex));
}

TEST_F(HdrTest, NothingWithoutACameraOrSupportAndResizeOnlyOnANewSize)
{
    hdr_fx.render(nullptr, 1);
    EXPECT_EQ(hdr_fx.state, 2); // the set-up ran
    EXPECT_TRUE(layer.quads.empty());
    sys3d.hdr_supported = 0;
    hdr_fx.render(&camera, 1);
    EXPECT_TRUE(layer.quads.empty());
    // Without support render does not even draw the camera, unlike a supported chain whose
    // textures are absent, which still draws it.
    EXPECT_EQ(camera_draws, 0);
    sys3d.hdr_supported = 1;

    // Same size: untouched.
    Texture* scene = hdr_fx.scene_tex;
    hdr_fx.resize_if_needed();
    EXPECT_EQ(hdr_fx.state, 2);
    EXPECT_EQ(hdr_fx.scene_tex, scene);
    // The chain compares its view's size with the back buffer, 1024 wide here. A mismatch releases
    // the textures and quads and leaves state 1, from which the next render sets everything up
    // again.
    view.width = 800; // the view was made for another size
    hdr_fx.resize_if_needed();
    EXPECT_EQ(hdr_fx.state, 1);
    EXPECT_EQ(hdr_fx.scene_tex, nullptr);
    EXPECT_EQ(hdr_fx.quad_count, 0);
}

TEST_F(HdrTest, AChainWithoutItsTexturesDrawsTheCameraPlainly)
{
    // No back buffer to read: no view and no textures are made.
    IDirect3DSurface9* back = sys3d.back_buffer;
    // Hidden, not released: the saved pointer still holds the reference, and it is put back below
    // so that release_device can let it go.
    sys3d.back_buffer = nullptr;
    hdr_fx.render(&camera, 0);
    // State 2 says that the set-up has run, not that it succeeded; usable() tells the two apart.
    EXPECT_EQ(hdr_fx.state, 2);
    EXPECT_FALSE(hdr_fx.usable());
    EXPECT_EQ(hdr_fx.scene_tex, nullptr);
    EXPECT_TRUE(layer.quads.empty());
    EXPECT_EQ(camera_draws, 1); // the world view still draws
    hdr_fx.render(&camera, 0);
    EXPECT_EQ(camera_draws, 2);
    EXPECT_EQ(hdr_fx.pass, 0);

    // Released and set up again with a back buffer, it works.
    sys3d.back_buffer = back;
    // The chain already counts as set up, so putting the back buffer back is not enough: release
    // and init start it over, and the render that follows makes the textures.
    hdr_fx.release();
    hdr_fx.init();
    hdr_fx.render(&camera, 0);
    EXPECT_TRUE(hdr_fx.usable());
    EXPECT_FALSE(layer.quads.empty());
}

} // namespace
