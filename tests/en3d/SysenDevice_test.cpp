// The shell's settings and cursor through the real device layer: the engine
// device that install_engine_device puts in place, on the global Sys3D, on
// the null back end and, where a context can be made, on gl.
#include "en3d/SysenDevice.h"

#include "d3d9/Backends.h"
#include "d3d9/NullDevice.h"
#include "en/EngineDevice.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Mousecr.h"
#include "en3d/Sys3D.h"
#include "en3d/VideoConfig.h"
#include "platform/d3d9/gl/GlTestVideo.h"
#include "support/Recording3D.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"
#include "window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Stands in for the message box while a test runs and returns plat::default_answer for the box's
// style, so a failing start cannot hold up the run waiting for a click.
int quiet_box(const char*, const char*, uint32_t style)
{
    return plat::default_answer(style);
}

// The tests work on process-wide objects: video_config, game_sys, sys3d, engine_device and
// mousecr. SetUp changes them and TearDown puts them back, so a further global changed in SetUp
// needs its undoing in TearDown.
class SysenDeviceTest : public testing::TestWithParam<D3D9Backend>
{
protected:
    void SetUp() override
    {
        saved_config_ = video_config;
        video_config = VideoConfig{VideoConfig::zero_fill};
        video_config.windowed = 1;
        plat::set_box_answer_hook(quiet_box);
        cwd_ = std::make_unique<ScopedChdir>(dir.path());
        if (GetParam() == D3D9Backend::gl) {
            // Mesa reads these variables when the driver starts, so they are set before the window
            // is made. The last argument of 1 overrides the environment; the 0 on the next line
            // keeps a thread count that is already there.
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
            setenv("LP_NUM_THREADS", "1", 0);
            keep_gl_driver_loaded();
            plat::set_window_opengl(true);
        }
        window_ = plat::create_window("device test", 640, 480, nullptr);
        game_sys.window = window_;
        d3d9_force_backend(GetParam());
        install_engine_device();
        // A skip in SetUp leaves out the test body but still runs TearDown, which therefore has to
        // cope with a null window_.
        if (GetParam() == D3D9Backend::gl && !window_)
            GTEST_SKIP() << "no SDL window with OpenGL";
        if (!engine_device.init_device()) {
            if (GetParam() == D3D9Backend::gl)
                GTEST_SKIP() << "the gl back end cannot make a device here";
            FAIL() << "the null device always starts";
        }
        settings.reset();
    }
    void TearDown() override
    {
        // The order runs from user to owner: the cursor is freed while the device still exists,
        // and the device is released before its window is destroyed.
        mousecr.free();
        engine_device.release_device();
        reset_engine_device();
        d3d9_force_backend(D3D9Backend::automatic);
        game_sys.window = nullptr;
        if (window_)
            plat::destroy_window(window_);
        plat::set_window_opengl(false);
        cwd_.reset();
        plat::set_box_answer_hook(nullptr);
        video_config = saved_config_;
    }

    // Reads the state back from the device and not from sys3d, so a setting that was noted but not
    // sent fails the test. v starts at 0 and so has a defined value if the call writes nothing.
    uint32_t sampler(int stage, D3DSAMPLERSTATETYPE type)
    {
        uint32_t v = 0;
        sys3d.device->GetSamplerState(static_cast<uint32_t>(stage), type, &v);
        return v;
    }
    // The common filter group sent to the device, as a draw would.
    void draw_with_common_filters()
    {
        sys3d.set_filter_group(0);
        sys3d.apply_filter_group();
    }

    TempDir dir;
    GameSettings settings;

private:
    std::unique_ptr<ScopedChdir> cwd_;
    plat::WindowHandle window_ = nullptr;
    VideoConfig saved_config_{VideoConfig::zero_fill};
};

} // namespace

TEST_P(SysenDeviceTest, CapabilitiesAreTheDevicesOwn)
{
    DeviceCaps caps;
    engine_device.caps(&caps);
    EXPECT_EQ(caps.max_anisotropy, static_cast<int32_t>(sys3d.caps.MaxAnisotropy));
    EXPECT_EQ(caps.blend_stages, static_cast<int32_t>(sys3d.caps.MaxTextureBlendStages));
    EXPECT_EQ(caps.simultaneous_textures, static_cast<int32_t>(sys3d.caps.MaxSimultaneousTextures));
    EXPECT_EQ(caps.ps_major, sys3d.ps_major);
    EXPECT_EQ(caps.vs_major, sys3d.vs_major);
    EXPECT_EQ(caps.texture_memory_bytes, available_texture_mem);
    EXPECT_EQ(caps.hdr, sys3d.hdr_supported);
    EXPECT_EQ(caps.stencil, sys3d.stencil_bits > 0 ? 1 : 0);
    EXPECT_NE(caps.adapter_description[0], 0) << "the adapter names itself";

    // The first-start score comes from these figures.
    settings.read_adapter_info(nullptr);
    EXPECT_GT(settings.cfg.hardware_score, 0);
    EXPECT_GE(settings.cfg.preset, 0);
    EXPECT_LE(settings.cfg.preset, 3);
}

TEST_P(SysenDeviceTest, GammaReachesTheRamp)
{
    settings.cfg.preset = 3;
    settings.cfg.gamma = 1.6f;
    settings.apply_gamma();
    EXPECT_FLOAT_EQ(sys3d.gamma, 1.6f);
    EXPECT_FLOAT_EQ(sys3d.brightness, 0.0f);
    EXPECT_FLOAT_EQ(sys3d.contrast, 1.0f);

    // The expected ramp comes from sys3d's own formula, so this checks the sending and leaves the
    // formula to the gamma ramp tests.
    D3DGAMMARAMP want{}, got{};
    sys3d.compute_gamma_ramp(&want);
    sys3d.device->GetGammaRamp(0, &got);
    EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0);
    // 128 * 257 = 32896 is the entry of an unchanged ramp. With gamma 1.6 it is 65535 x (128 /
    // 255)^(1 / 1.6), about 42600.
    EXPECT_GT(got.green[128], 128 * 257) << "a gamma above 1 lightens the middle";
}

TEST_P(SysenDeviceTest, FilterAndAnisotropyReachTheSamplersWithinTheCaps)
{
    DeviceCaps caps;
    engine_device.caps(&caps);
    // 64 is meant to go past what the device offers: with a limit of 16, cfg.anisotropy must end
    // at 16, and that value goes to the samplers.
    settings.set_mode(2, 64);
    EXPECT_EQ(settings.cfg.anisotropy, std::min(caps.max_anisotropy, 64));
    draw_with_common_filters();
    const uint32_t fc = sys3d.caps.TextureFilterCaps;
    for (int stage = 0; stage < 2; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(sampler(stage, D3DSAMP_MINFILTER),
                  (fc & D3DPTFILTERCAPS_MINFANISOTROPIC) ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR);
        EXPECT_EQ(sampler(stage, D3DSAMP_MAGFILTER),
                  (fc & D3DPTFILTERCAPS_MAGFANISOTROPIC) ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR);
        EXPECT_EQ(sampler(stage, D3DSAMP_MIPFILTER), uint32_t(D3DTEXF_LINEAR));
        EXPECT_EQ(sampler(stage, D3DSAMP_MAXANISOTROPY), uint32_t(settings.cfg.anisotropy));
    }

    settings.set_mode(3, -1); // point sampling
    draw_with_common_filters();
    EXPECT_EQ(sampler(0, D3DSAMP_MINFILTER), uint32_t(D3DTEXF_POINT));
    EXPECT_EQ(sampler(0, D3DSAMP_MIPFILTER), uint32_t(D3DTEXF_POINT));
}

TEST_P(SysenDeviceTest, SettingsSurviveADeviceReset)
{
    settings.cfg.preset = 3;
    settings.cfg.gamma = 0.7f;
    settings.apply_gamma();
    settings.set_mode(0, -1); // bilinear
    draw_with_common_filters();

    // A D3D9 reset loses the sampler states, so the filters come back because sys3d keeps the
    // choice and the next apply sends it again.
    sys3d.reset();
    ASSERT_EQ(sys3d.check_device(), 0);
    sys3d.apply_gamma_ramp(); // as the system object does after its reset
    draw_with_common_filters();
    EXPECT_EQ(sampler(0, D3DSAMP_MINFILTER), uint32_t(D3DTEXF_LINEAR));
    EXPECT_EQ(sampler(0, D3DSAMP_MIPFILTER), uint32_t(D3DTEXF_POINT));
    EXPECT_FLOAT_EQ(sys3d.gamma, 0.7f);
    D3DGAMMARAMP want{}, got{};
    sys3d.compute_gamma_ramp(&want);
    sys3d.device->GetGammaRamp(0, &got);
    EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0);
}

TEST_P(SysenDeviceTest, CursorImageReachesTheDeviceCursor)
{
    // A 4 x 3 palettised default shape; colour 255 is transparent.
    static const uint8_t image[4 + 12] = {4, 0, 3, 0, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
    ScopedChdir in_pack{TAVRIN_DEMO_PACK_DIR};
    ASSERT_EQ(mousecr.init(1), 1);
    mousecr.set_default_shape(image, 2, 1);
    mousecr.set_shape(-1);
    mousecr.set_pos(100, 60);

    // null_device_cursor lets the test look at the image and the hot spot; on gl just the
    // visibility checks further down apply.
    if (GetParam() == D3D9Backend::null) {
        NullCursorRecord cursor{};
        ASSERT_TRUE(null_device_cursor(sys3d.device, &cursor));
        ASSERT_NE(cursor.image, nullptr);
        EXPECT_EQ(cursor.hot_x, 2u);
        EXPECT_EQ(cursor.hot_y, 1u);
        EXPECT_TRUE(cursor.shown);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cursor.image->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        auto at = [&](int x, int y) {
            // Pitch counts bytes and a pixel has four, so with a pitch of 128 row 2 starts at
            // pixel 64.
            return static_cast<const uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x];
        };
        EXPECT_EQ(at(0, 0), mousecr.palette[1]);
        // Four header bytes, then rows of four: (2, 2) is byte 4 + 2 * 4 + 2 = 14 of image, which
        // holds 9.
        EXPECT_EQ(at(2, 2), mousecr.palette[9]);
        EXPECT_EQ(at(3, 0), 0u) << "colour 255 is transparent";
        // This pixel lies outside the 4 x 3 shape, so the rest of the surface must have been
        // cleared.
        EXPECT_EQ(at(20, 20), 0u);
        cursor.image->UnlockRect();
    }
    // Hiding takes the device cursor away; ShowCursor answers what it was.
    mousecr.hidden = 1;
    // Setting the field does not reach the device by itself; the set_pos call passes it on.
    mousecr.set_pos(100, 60);
    EXPECT_FALSE(sys3d.device->ShowCursor(false));
    mousecr.hidden = 0;
    mousecr.set_pos(101, 60);
    EXPECT_TRUE(sys3d.device->ShowCursor(true));
}

// googletest joins tests and parameter values at start-up, so the TEST_P further down runs on both
// back ends too.
INSTANTIATE_TEST_SUITE_P(Backends, SysenDeviceTest,
                         testing::Values(D3D9Backend::null, D3D9Backend::gl),
                         [](const testing::TestParamInfo<D3D9Backend>& info) {
                             return info.param == D3D9Backend::null ? "null" : "gl";
                         });

TEST_P(SysenDeviceTest, ANewViewModeDropsTheBuiltShaders)
{
    RecordingVShader vshader;
    RecordingPShader pshader;
    VShader* saved_v = sys3d.vshader;
    PShader* saved_p = sys3d.pshader;
    // The recorders are locals, so the saved pointers go back before the checks; TearDown's
    // release_device would otherwise find sys3d pointing at destroyed objects.
    sys3d.vshader = &vshader;
    sys3d.pshader = &pshader;
    settings.apply_view_mode(nullptr);
    sys3d.vshader = saved_v;
    sys3d.pshader = saved_p;
    EXPECT_EQ(vshader.destroys, 1);
    EXPECT_EQ(pshader.release_alls, 1);
}
