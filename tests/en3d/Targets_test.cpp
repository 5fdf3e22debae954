/*
 * Checks the gamma ramp and the render targets of Sys3D on the null device. The setters store
 * brightness, contrast and gamma, compute_gamma_ramp turns them into a table, and apply_gamma_ramp
 * sends it to dev, where sent() reads it back. The target tests follow the depth buffer, the
 * shadow texture and the shadow depth buffer from creation through release and device reset, with
 * the text of message boxes caught in last_box. Targets sets up after its base fixture and tears
 * down before it, since dev comes from there.
 */
#include "NullSys3DFixture.h"

#include "win32/MsgBox.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// ---- Gamma ramp

class GammaRamp : public NullSys3DTest
{
protected:
    D3DGAMMARAMP sent()
    {
        D3DGAMMARAMP ramp{};
        dev->GetGammaRamp(0, &ramp);
        return ramp;
    }
};

TEST_F(GammaRamp, EntriesOfTheFormula)
{
    // The rows fit one formula: x = i * contrast + brightness * 128, held to 0..255, then 65535 *
    // (x / 255)^(1 / gamma), truncated. For brightness 0.5, contrast 3, gamma 0.5 and i = 10, x is
    // 30 + 64 = 94, and (94 / 255)^2 * 65535 gives 8905.
    struct Case
    {
        float brightness, contrast, gamma;
        int i;
        uint16_t want;
    } cases[] = {
        // start values: truncate(i / 255 x 65535)
        {0.0f, 1.0f, 1.0f, 0, 0},
        {0.0f, 1.0f, 1.0f, 1, 257},
        {0.0f, 1.0f, 1.0f, 128, 32896},
        {0.0f, 1.0f, 1.0f, 200, 51400},
        {0.0f, 1.0f, 1.0f, 255, 65535},
        {0.0f, 1.0f, 2.0f, 1, 4103},
        {0.0f, 1.0f, 2.0f, 64, 32831},
        {0.0f, 1.0f, 2.0f, 128, 46431},
        {0.0f, 0.01f, 1.0f, 128, 328},
        {0.0f, 0.01f, 1.0f, 255, 655}, // the whole ramp rises only this far
        {-1.0f, 1.0f, 1.0f, 0, 0},
        {-1.0f, 1.0f, 1.0f, 128, 0}, // everything up to 128 is black
        {-1.0f, 1.0f, 1.0f, 129, 257},
        {-1.0f, 1.0f, 1.0f, 255, 32639},
        {1.0f, 1.0f, 1.0f, 0, 32896},
        {1.0f, 1.0f, 1.0f, 126, 65278},
        {1.0f, 1.0f, 1.0f, 127, 65535}, // from 127 up the top
        {1.0f, 1.0f, 1.0f, 255, 65535},
        {0.5f, 3.0f, 0.5f, 10, 8905},
        {0.5f, 3.0f, 0.5f, 30, 23902},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.brightness << " " << c.contrast << " " << c.gamma << " i " << c.i);
        sys3d.set_brightness(c.brightness);
        sys3d.set_contrast(c.contrast);
        sys3d.set_gamma(c.gamma);
        sys3d.apply_gamma_ramp();
        D3DGAMMARAMP ramp = sent();
        EXPECT_EQ(ramp.red[c.i], c.want);
        EXPECT_EQ(ramp.green[c.i], c.want);
        EXPECT_EQ(ramp.blue[c.i], c.want);
    }
}

TEST_F(GammaRamp, RampsRiseMonotonically)
{
    // The second setting clips at both ends: before clamping, the input runs from about -51 to
    // about 510, so neighbours there are equal and the check is >= and not >. Red stands for the
    // three channels, since no offsets are set.
    const float settings[][3] = {{0.0f, 1.0f, 1.0f}, {-0.4f, 2.2f, 1.7f}, {0.9f, 0.3f, 0.2f}};
    for (const auto& s : settings) {
        sys3d.set_brightness(s[0]);
        sys3d.set_contrast(s[1]);
        sys3d.set_gamma(s[2]);
        D3DGAMMARAMP ramp;
        sys3d.compute_gamma_ramp(&ramp);
        for (int i = 1; i < 256; ++i)
            ASSERT_GE(ramp.red[i], ramp.red[i - 1]) << i;
    }
}

TEST_F(GammaRamp, ChannelOffsetsShiftTheInput)
{
    // The offsets, in the order red, green, blue, are limited to -255..255 and added to the index:
    // red[100] takes the value of entry 110, green[255] that of entry 0.
    sys3d.set_colour_offsets(10, -300, 300);
    EXPECT_EQ(sys3d.colour_offsets[1], -255);
    EXPECT_EQ(sys3d.colour_offsets[2], 255);
    D3DGAMMARAMP ramp;
    sys3d.compute_gamma_ramp(&ramp);
    EXPECT_EQ(ramp.red[0], 10 * 257);
    EXPECT_EQ(ramp.red[100], 110 * 257);
    EXPECT_EQ(ramp.green[255], 0);
    EXPECT_EQ(ramp.blue[0], 65535);
}

TEST_F(GammaRamp, IdentityRampIsIx257)
{
    // Brightness 0.7 would lift entry 0 to about 23000, so a ramp that starts at 0 shows that
    // reset_gamma_ramp sends the identity whatever the settings.
    sys3d.set_brightness(0.7f);
    sys3d.apply_gamma_ramp();
    sys3d.reset_gamma_ramp();
    D3DGAMMARAMP ramp = sent();
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(ramp.red[i], i * 257);
        ASSERT_EQ(ramp.green[i], i * 257);
        ASSERT_EQ(ramp.blue[i], i * 257);
    }
}

TEST_F(GammaRamp, SettersClamp)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN has to end at the lower limit. Left in, it would pass through the formula and be
    // converted to uint16_t, which is undefined in C++. The limit of 0.01 also keeps 1 / gamma
    // finite.
    struct Case
    {
        void (Sys3D::*set)(float);
        float Sys3D::*field;
        float in, want;
    } cases[] = {
        {&Sys3D::set_contrast, &Sys3D::contrast, 0.0f, 0.01f},
        {&Sys3D::set_contrast, &Sys3D::contrast, 9.0f, 3.0f},
        {&Sys3D::set_contrast, &Sys3D::contrast, nan, 0.01f},
        {&Sys3D::set_contrast, &Sys3D::contrast, 1.5f, 1.5f},
        {&Sys3D::set_gamma, &Sys3D::gamma, 10.0f, 6.0f},
        {&Sys3D::set_gamma, &Sys3D::gamma, -1.0f, 0.01f},
        {&Sys3D::set_gamma, &Sys3D::gamma, nan, 0.01f},
        {&Sys3D::set_brightness, &Sys3D::brightness, -3.0f, -1.0f},
        {&Sys3D::set_brightness, &Sys3D::brightness, 3.0f, 1.0f},
        {&Sys3D::set_brightness, &Sys3D::brightness, nan, -1.0f},
        {&Sys3D::set_brightness, &Sys3D::brightness, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        (sys3d.*c.set)(c.in);
        EXPECT_EQ(sys3d.*c.field, c.want) << c.in;
    }
    // The setters send nothing themselves.
    EXPECT_EQ(stats().render_state_sends, 0u);
}

// ---- Render targets

std::string last_box;

// Keeps the text of the latest box, so a test that expects two must look at last_box in between.
// The answer 1 is IDOK.
int capture_box(const char* text, const char*, uint32_t)
{
    last_box = text;
    return 1;
}

class Targets : public NullSys3DTest
{
protected:
    void SetUp() override
    {
        NullSys3DTest::SetUp();
        last_box.clear();
        plat::set_box_answer_hook(capture_box);
    }
    void TearDown() override
    {
        plat::set_box_answer_hook(nullptr);
        NullSys3DTest::TearDown();
    }

    // Asks the Direct3D object itself, so a wrong size or format shows even when the record in
    // sys3d looks right.
    static D3DSURFACE_DESC desc_of(IDirect3DSurface9* s)
    {
        D3DSURFACE_DESC d{};
        s->GetDesc(&d);
        return d;
    }
    static D3DSURFACE_DESC desc_of(IDirect3DTexture9* t)
    {
        D3DSURFACE_DESC d{};
        t->GetLevelDesc(0, &d);
        return d;
    }
};

TEST_F(Targets, CreateRecordsSizeAndFormat)
{
    sys3d.create_depth_buffer(1024, 1024);
    sys3d.create_shadow_texture(512, 256);
    sys3d.create_shadow_depth_buffer(512, 256);
    ASSERT_NE(sys3d.depth_buffer.object, nullptr);
    ASSERT_NE(sys3d.shadow_texture.object, nullptr);
    ASSERT_NE(sys3d.shadow_depth_buffer.object, nullptr);
    EXPECT_EQ(sys3d.depth_buffer.width, 1024);
    EXPECT_EQ(sys3d.shadow_texture.height, 256);
    EXPECT_EQ(desc_of(sys3d.depth_buffer.object).Format, D3DFMT_D24S8);
    D3DSURFACE_DESC t = desc_of(sys3d.shadow_texture.object);
    EXPECT_EQ(t.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(t.Usage & D3DUSAGE_RENDERTARGET, D3DUSAGE_RENDERTARGET);
    // A default pool object has to be gone before a D3D9 device can be reset, so the targets need
    // their own release and recreate steps.
    EXPECT_EQ(t.Pool, D3DPOOL_DEFAULT);
    EXPECT_TRUE(last_box.empty());

    sys3d.release_all_targets();
    EXPECT_EQ(sys3d.depth_buffer.object, nullptr);
    EXPECT_EQ(sys3d.shadow_texture.width, 0);
    EXPECT_EQ(sys3d.shadow_depth_buffer.height, 0);
    EXPECT_EQ(null_device_live_default_resources(dev), 0u);
    sys3d.release_depth_buffer(); // nothing left: nothing happens
}

TEST_F(Targets, FailedCreationReportsAndKeepsTheRecord)
{
    // 100000 is more than the null device accepts, so creation fails: the record stays empty and a
    // box names the call and the D3D error.
    sys3d.create_depth_buffer(100000, 16);
    EXPECT_EQ(sys3d.depth_buffer.object, nullptr);
    EXPECT_EQ(sys3d.depth_buffer.width, 0);
    EXPECT_EQ(last_box.rfind("CreateDepthStencilSurface fails (", 0), 0u) << last_box;
    EXPECT_NE(last_box.find(d3d_error_text(D3DERR_INVALIDCALL)), std::string::npos);

    sys3d.create_shadow_depth_buffer(100000, 16);
    EXPECT_NE(last_box.find("for shadow_map_render_depth_buffer"), std::string::npos);
}

TEST_F(Targets, TargetsSurviveAReset)
{
    sys3d.create_depth_buffer(1024, 1024);
    sys3d.create_shadow_texture(1024, 1024);
    sys3d.note_and_release_targets();
    EXPECT_EQ(sys3d.depth_buffer.object, nullptr);
    EXPECT_EQ(sys3d.shadow_texture.object, nullptr);
    EXPECT_EQ(null_device_live_default_resources(dev), 0u);

    sys3d.present_params.BackBufferFormat = D3DFMT_A8R8G8B8; // a new back buffer
    // Just sys3d's copy asks for A8R8G8B8 while the device resets with X8R8G8B8, so the format
    // checked below shows that recreate_noted_targets goes by sys3d.present_params.
    D3DPRESENT_PARAMETERS pp = sys3d.present_params;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    ASSERT_EQ(dev->Reset(&pp), D3D_OK);
    sys3d.recreate_noted_targets();
    ASSERT_NE(sys3d.depth_buffer.object, nullptr);
    ASSERT_NE(sys3d.shadow_texture.object, nullptr);
    EXPECT_EQ(sys3d.shadow_depth_buffer.object, nullptr); // it did not exist
    EXPECT_EQ(sys3d.shadow_texture.width, 1024);
    EXPECT_EQ(sys3d.shadow_texture.height, 1024);
    EXPECT_EQ(desc_of(sys3d.shadow_texture.object).Format, D3DFMT_A8R8G8B8);

    // Noted sizes are used once.
    sys3d.release_all_targets();
    // The first recreate used up the noted sizes; if they stayed, this call would bring back
    // targets that were released on purpose.
    sys3d.recreate_noted_targets();
    EXPECT_EQ(sys3d.depth_buffer.object, nullptr);
}

// A failed reset leaves the targets released; the next good one makes
// them again at their old sizes, however many attempts failed in between.
TEST_F(Targets, TargetsComeBackAfterFailedResets)
{
    sys3d.create_depth_buffer(640, 480);
    sys3d.create_shadow_texture(512, 256);
    sys3d.create_shadow_depth_buffer(512, 256);
    null_device_force_level(dev, D3DERR_DEVICELOST);
    // The second failed attempt finds no targets left to note, and must not replace the sizes
    // noted by the first with zeros.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sys3d.reset();
        EXPECT_EQ(last_box, "D3D RESET FAIL");
        EXPECT_EQ(sys3d.depth_buffer.object, nullptr);
        EXPECT_EQ(sys3d.shadow_texture.object, nullptr);
    }
    // DEVICENOTRESET is the D3D9 state in which a lost device can be reset, so this attempt
    // succeeds.
    null_device_force_level(dev, D3DERR_DEVICENOTRESET);
    sys3d.reset();
    ASSERT_NE(sys3d.depth_buffer.object, nullptr);
    ASSERT_NE(sys3d.shadow_texture.object, nullptr);
    ASSERT_NE(sys3d.shadow_depth_buffer.object, nullptr);
    EXPECT_EQ(sys3d.depth_buffer.width, 640);
    EXPECT_EQ(sys3d.depth_buffer.height, 480);
    EXPECT_EQ(desc_of(sys3d.shadow_texture.object).Width, 512u);
    EXPECT_EQ(desc_of(sys3d.shadow_depth_buffer.object).Height, 256u);
    // A target released before the next reset stays released.
    sys3d.release_depth_buffer();
    sys3d.reset();
    EXPECT_EQ(sys3d.depth_buffer.object, nullptr);
    EXPECT_NE(sys3d.shadow_texture.object, nullptr);
}

} // namespace
