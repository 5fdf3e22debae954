/*
 * Checks how the game's settings are chosen from the machine and passed on to it. A test describes
 * a graphics device in the recording device's capabilities, calls one method of the settings
 * object, and compares the stored configuration with what reached the device or the scene. The
 * device and the processor's clock rate are global, so the fixture swaps them in and gives them
 * back around each test.
 */
#include "en/GameConfig.h"

#include "en/CpuUsage.h"
#include "en/GameSettings.h"
#include "support/RecordingDevice.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

class GameConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        install_recording_engine_device();
        saved_rate_ = cpu_usage.clock_rate;
    }
    void TearDown() override
    {
        cpu_usage.clock_rate = saved_rate_;
        reset_engine_device();
    }

    GameSettings s;
    RecordingServices services;
    // Refers into services, which has to be declared above it so that it is built first.
    RecordingSceneServices& scene = services.scene;

private:
    uint64_t saved_rate_ = 0;
};

TEST_F(GameConfigTest, ProcessorCountsFollowTheClock)
{
    struct Case
    {
        uint64_t mhz;
        int32_t large, small;
    };
    // The rows stand at the edges of the steps. 701 MHz still gets the lowest pair, 1999 gets 1100
    // and 40, and 2000 already the top pair, which 3600 does not exceed. A clock rate of 0 is
    // taken as the slowest machine.
    const Case cases[] = {
        {0, 500, 30},    {500, 500, 30},   {700, 500, 30},   {701, 500, 30},
        {1350, 800, 40}, {1999, 1100, 40}, {2000, 1200, 50}, {3600, 1200, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mhz);
        cpu_usage.clock_rate = c.mhz * 1000000u;
        s.reset();
        // The unary plus passes a value, so the macro's reference parameter does not bind to the
        // field itself; a byte also prints as a number, not as a character.
        EXPECT_EQ(+s.cfg.cpu_count_large, c.large);
        EXPECT_EQ(+s.cfg.cpu_count_small, c.small);
    }
}

TEST_F(GameConfigTest, HardwareScoreChoosesThePreset)
{
    struct Case
    {
        uint8_t ps_major, ps_minor, vs_major, vs_minor;
        uint32_t mb;
        int32_t textures;
        int32_t score, preset;
    };
    // Shader versions and texture memory add up to a score, and the score picks the preset: up to
    // 30 gives 0, 31 to 60 gives 1, from 61 on 2. The rows with 30, 31, 60 and 61 hold both edges.
    // The last row would score 90 but for its four textures, which bring it down to 30 and preset
    // 0.
    const Case cases[] = {
        {1, 3, 1, 1, 32, 8, 3 + 1 + 5, 0},
        {3, 0, 3, 0, 100, 8, 30, 0},
        {1, 1, 3, 0, 200, 8, 31, 1},
        {3, 0, 3, 1, 300, 8, 60, 1},
        {1, 0, 3, 0, 512, 8, 61, 2},
        {1, 4, 2, 0, 127, 8, 5 + 5 + 10, 0},
        {4, 0, 4, 0, 1024, 8, 90, 2},
        {4, 0, 4, 0, 1024, 4, 30, 0}, // four textures at once cap the score
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Back to defaults, so that a preset left by the row before cannot pass for this row's
        // result.
        s.reset();
        recording_device.caps.ps_major = c.ps_major;
        recording_device.caps.ps_minor = c.ps_minor;
        recording_device.caps.vs_major = c.vs_major;
        recording_device.caps.vs_minor = c.vs_minor;
        // The product is 32 bits wide: 1024 MB fits, while a row with 4096 would wrap to 0.
        recording_device.caps.texture_memory_bytes = c.mb * 1024 * 1024;
        recording_device.caps.simultaneous_textures = c.textures;
        s.read_adapter_info(nullptr);
        EXPECT_EQ(+s.cfg.hardware_score, c.score);
        EXPECT_EQ(+s.cfg.preset, c.preset);
        // The preset is applied, not only stored.
        EXPECT_EQ(+s.gs.detail_level, c.preset);
    }
}

TEST_F(GameConfigTest, GraphicsCheckTurnsOffWhatTheDeviceLacks)
{
    using Caps = RecordingDevice;
    struct Case
    {
        const char* name;
        std::function<void(Caps&)> lack;
        int shadow, bump, light_maps, filter, hdr;
    };
    // Each lack lowers a setting only as far as it must. Shadows go from 3 to 2 without mode 3, to
    // 1 without usable targets and to 0 without stencil. Bump water needs the bump operations, its
    // texture and more than one blend stage. Anisotropic filtering holds while either of its two
    // filters exists, then falls to linear mips, then to mode 0. On the adapter matched by name,
    // bump water gives way to shadow maps and stays when there are none.
    const Case cases[] = {
        {"all there", [](Caps&) {}, 3, 1, 1, 2, 1},
        {"no mode 3", [](Caps& c) { c.caps.shadow_mode3 = 0; }, 2, 1, 1, 2, 1},
        {"targets fail", [](Caps& c) { c.shadow_targets = false; }, 1, 1, 1, 2, 1},
        {"no render target", [](Caps& c) { c.caps.shadow_render_target = 0; }, 1, 1, 1, 2, 1},
        {"no stencil", [](Caps& c) { c.caps.stencil = 0; }, 0, 1, 1, 2, 1},
        {"no bump ops", [](Caps& c) { c.caps.bump_env = 0; }, 3, 0, 1, 2, 1},
        {"bump texture fails", [](Caps& c) { c.bump_texture = false; }, 3, 0, 1, 2, 1},
        {"one stage", [](Caps& c) { c.caps.blend_stages = 1; }, 3, 0, 1, 2, 1},
        {"geforce3 with shadow maps",
         [](Caps& c) { std::strcpy(c.caps.adapter_description, "NVIDIA GeForce3 Ti 200"); }, 3, 0,
         1, 2, 1},
        {"geforce3 without shadow maps",
         [](Caps& c) {
             std::strcpy(c.caps.adapter_description, "NVIDIA GEFORCE3");
             c.shadow_targets = false;
         },
         1, 1, 1, 2, 1},
        {"no light maps", [](Caps& c) { c.caps.light_maps = 0; }, 3, 1, 0, 2, 1},
        {"one anisotropic filter", [](Caps& c) { c.caps.aniso_min = 0; }, 3, 1, 1, 2, 1},
        {"no anisotropic filter",
         [](Caps& c) {
             c.caps.aniso_min = 0;
             c.caps.aniso_mag = 0;
         },
         3, 1, 1, 1, 1},
        {"no linear mip either",
         [](Caps& c) {
             c.caps.aniso_min = 0;
             c.caps.aniso_mag = 0;
             c.caps.linear_mip = 0;
         },
         3, 1, 1, 0, 1},
        {"no hdr", [](Caps& c) { c.caps.hdr = 0; }, 3, 1, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each row, as the capabilities taken away by the last one would
        // otherwise still be missing.
        install_recording_engine_device();
        scene.clear_answers();
        s.reset();
        // Everything is asked for at the level of the first row, so a lower value afterwards is
        // the check's doing.
        s.cfg.shadow_mode = 3;
        s.cfg.bump_water = 1;
        s.cfg.light_maps = 1;
        s.cfg.filter_mode = 2;
        s.cfg.hdr = 1;
        s.cfg.hdr_option = 2;
        // Switched on beforehand: without HDR support the check has to turn it off on the device
        // too, not only in the configuration.
        recording_device.hdr_on = true;
        c.lack(recording_device);
        s.check_graphics();
        EXPECT_EQ(+s.cfg.shadow_mode, c.shadow);
        EXPECT_EQ(+s.cfg.bump_water, c.bump);
        EXPECT_EQ(+s.cfg.light_maps, c.light_maps);
        EXPECT_EQ(+s.cfg.filter_mode, c.filter);
        EXPECT_EQ(+s.cfg.hdr, c.hdr);
        EXPECT_EQ(recording_device.hdr_on, c.hdr != 0);
        if (c.hdr) {
            EXPECT_EQ(scene.hdr_option, 2);
            EXPECT_FLOAT_EQ(scene.hdr_values[2], 0.4f);
        }
    }
}

TEST_F(GameConfigTest, FilterModesReachEveryStage)
{
    struct Case
    {
        int mode, anisotropy;
        uint8_t aniso_min;
        uint8_t mag, min, mip;
        int32_t stored_anisotropy, device_anisotropy;
    };
    // The level is limited by the device's maximum of 4: 8 and 16 are both stored as 4. A stored 0
    // still reaches the device as 1. Without the anisotropic minification filter only that stage
    // falls back to linear, and magnification keeps the better one.
    const Case cases[] = {
        {0, -1, 1, device_filter_linear, device_filter_linear, device_filter_point, 0, 1},
        {1, -1, 1, device_filter_linear, device_filter_linear, device_filter_linear, 0, 1},
        {2, 8, 1, device_filter_anisotropic, device_filter_anisotropic, device_filter_linear, 4, 4},
        {2, 16, 0, device_filter_anisotropic, device_filter_linear, device_filter_linear, 4, 4},
        {2, 0, 1, device_filter_anisotropic, device_filter_anisotropic, device_filter_linear, 0, 1},
        {3, -1, 1, device_filter_point, device_filter_point, device_filter_point, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        install_recording_engine_device().caps.max_anisotropy = 4;
        recording_device.caps.aniso_min = c.aniso_min;
        // 9 is no row's mode, so the comparison below passes only if set_mode stored its own.
        s.cfg.filter_mode = 9;
        s.cfg.anisotropy = 0;
        s.set_mode(c.mode, c.anisotropy);
        EXPECT_EQ(+s.cfg.filter_mode, c.mode);
        EXPECT_EQ(+s.cfg.anisotropy, c.stored_anisotropy);
        // The same filters have to be on all samplers, or textures in one stage would look
        // different from the rest.
        for (const RecordingDevice::Sampler& st : recording_device.samplers) {
            EXPECT_EQ(st.mag, c.mag);
            EXPECT_EQ(st.min, c.min);
            EXPECT_EQ(st.mip, c.mip);
            EXPECT_EQ(st.anisotropy, c.device_anisotropy);
        }
    }
}

TEST_F(GameConfigTest, GammaDependsOnThePresetAndStaysInRange)
{
    struct Case
    {
        int preset;
        float setting, brightness, contrast, gamma;
    };
    // Presets 0 and 1 get less brightness, more contrast and, at a setting of 1.0, a gamma of 1.2.
    // The higher presets pass the setting through, but a setting of 0 is raised to 0.5.
    const Case cases[] = {
        {0, 1.0f, -0.2f, 1.2f, 1.2f}, {1, 2.0f, -0.2f, 1.2f, 2.0f}, {2, 1.0f, 0.0f, 1.0f, 1.0f},
        {3, 0.0f, 0.0f, 1.0f, 0.5f},  {3, 1.7f, 0.0f, 1.0f, 1.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        s.cfg.preset = c.preset;
        s.cfg.gamma = c.setting;
        s.apply_gamma();
        EXPECT_FLOAT_EQ(recording_device.brightness, c.brightness);
        EXPECT_FLOAT_EQ(recording_device.contrast, c.contrast);
        EXPECT_FLOAT_EQ(recording_device.gamma, c.gamma);
    }
}

TEST_F(GameConfigTest, DetailShadingSetsTheShaderFeatures)
{
    struct Case
    {
        int option;
        uint8_t f1, f3, f4, flag;
    };
    // Option 1 turns on features 1 and 4, option 2 adds feature 3. Option 0 comes last, so it has
    // to clear what option 2 set.
    const Case cases[] = {{1, 1, 0, 1, 1}, {2, 1, 1, 1, 1}, {0, 0, 0, 0, 0}};
    s.reset();
    // The 7 has to stay through all three options; clearing the whole array would lose it.
    s.cfg.ps_features[1] = 7; // feature 2 is not this option's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        s.set_option_c(c.option);
        EXPECT_EQ(+s.cfg.ps_features[0], c.f1);
        EXPECT_EQ(+s.cfg.ps_features[1], 7);
        EXPECT_EQ(+s.cfg.ps_features[2], c.f3);
        EXPECT_EQ(+s.cfg.ps_features[3], c.f4);
        EXPECT_EQ(scene.detail_flag, c.flag);
    }
}

TEST_F(GameConfigTest, EffectLevelsCarryTheirValues)
{
    // Indexed by level. The two values part at levels 2 and 3, and level 5 sets both back to 0, so
    // a higher level does not always mean more.
    const int32_t a[] = {0, 10, 20, 30, 30, 0};
    const int32_t b[] = {0, 10, 10, 20, 30, 0};
    for (int level = 0; level < 6; level++) {
        SCOPED_TRACE(level);
        s.select_mode(level);
        EXPECT_EQ(+s.cfg.effect_level, level);
        EXPECT_EQ(+s.cfg.effect_a, a[level]);
        EXPECT_EQ(+s.cfg.effect_b, b[level]);
    }
    s.select_mode(6); // outside the tables: kept as it was
    EXPECT_EQ(+s.cfg.effect_level, 5);
}

TEST_F(GameConfigTest, OptionsMenuLimitsFollowTheDevice)
{
    // Pixel shader 1.4 is where the shader options open up: 1.3 allows option 0 only, 1.4 allows
    // up to 2.
    recording_device.caps.ps_major = 1;
    recording_device.caps.ps_minor = 3;
    EXPECT_EQ(s.shader_option_limit(), 0);
    recording_device.caps.ps_minor = 4;
    EXPECT_EQ(s.shader_option_limit(), 2);

    s.reset();
    recording_device.caps.stencil = 0;
    s.set_shadow_mode_checked(1);
    EXPECT_EQ(+s.cfg.shadow_mode, 1); // refused: kept
    // Mode 0 is taken even without stencil, so shadows can be turned off on any device.
    s.set_shadow_mode_checked(0);
    EXPECT_EQ(+s.cfg.shadow_mode, 0);
    recording_device.caps.stencil = 1;
    recording_device.caps.shadow_mode3 = 0;
    // Mode 3 is refused whole and not lowered to 2, unlike in check_graphics: the 0 from the step
    // before stays.
    s.set_shadow_mode_checked(3);
    EXPECT_EQ(+s.cfg.shadow_mode, 0);
    s.set_shadow_mode_checked(2);
    EXPECT_EQ(+s.cfg.shadow_mode, 2);

    // One or two blend stages make class 1, three make class 2 and eight class 3.
    const int stage_classes[][2] = {{1, 1}, {2, 1}, {3, 2}, {8, 3}};
    for (const auto& c : stage_classes) {
        recording_device.caps.blend_stages = c[0];
        EXPECT_EQ(s.texture_stage_class(), c[1]);
    }
}

} // namespace
