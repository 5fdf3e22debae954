// The screen effects on the gl back end, through the 2D layer's own effect
// views and our shader programs: a white box on black, seen with the object
// glow, with the screen glow overlay and through the HDR chain. Each picture
// is kept as a PNG in the test output folder.
#include "GlSceneFixture.h"

#include "en/DisplayModes.h"
#include "en2d/View2D.h"
#include "en3d/GlowFx.h"
#include "en3d/HdrFx.h"
#include "en3d/PShader.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/QuadChainFx.h"
#include "support/Ui2dServices2dOnly.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using gl_scene::Rgb;

class ScreenFxGlTest : public gl_scene::GlSceneTest
{
protected:
    std::filesystem::path saved_dir_;
    Ui2dServices2dOnly layer_;
    Actor* box_ = nullptr;

    void SetUp() override
    {
        // The shader files are read from the pack's SHADER folder.
        saved_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(TAVRIN_DEMO_PACK_DIR);
        gl_scene::GlSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int m = 0; m < DisplayModes::count; ++m)
            if (display_modes.get(m)->width == int32_t(width_) &&
                display_modes.get(m)->height == int32_t(height_))
                display_modes.select(m);
        install_ui2d_services(&layer_);
        view2d.start();
        box_ = place("BOX", nullptr, nullptr, solid(0xFFFFFFFFu));
        ASSERT_NE(box_, nullptr);
        look({0, 0, 0}, 0.4f, 0.5f, 9.0f);
    }
    void release_scene() override
    {
        hdr_fx.release();
        view2d.stop();
    }
    void TearDown() override
    {
        gl_scene::GlSceneTest::TearDown();
        install_ui2d_services(nullptr);
        display_modes.select(0);
        std::filesystem::current_path(saved_dir_);
    }

    // The box's materials draw in the glow pass as well.
    void make_box_glow()
    {
        Plane* p = box_->def->model->plane;
        for (int32_t i = 0; i < p->material_count; ++i)
            p->materials[i].material_flags |= PlaneMaterial::flag_glow_pass;
    }

    // The summed channels at a pixel of the last picture.
    int brightness(uint32_t x, uint32_t y) const
    {
        const uint32_t c = pixels_[size_t(y) * width_ + x];
        return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
    }

    // The box's screen rectangle in the last picture: every pixel brighter
    // than the background's black.
    struct Box
    {
        uint32_t x0 = ~0u, y0 = ~0u, x1 = 0, y1 = 0;
        bool empty() const { return x1 < x0; }
    };
    Box lit_area(int over) const
    {
        Box b;
        for (uint32_t y = 0; y < height_; ++y)
            for (uint32_t x = 0; x < width_; ++x)
                if (brightness(x, y) > over) {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x);
                    b.y1 = std::max(b.y1, y);
                }
        return b;
    }

    void save(const char* name)
    {
        const std::filesystem::path out(TAVRIN_TEST_OUTPUT_DIR);
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        EXPECT_TRUE(png_file::write((out / name).string(), width_, height_, pixels_)) << name;
    }

    // One frame through draw (the camera's own path) read back.
    void frame(const std::function<void()>& draw)
    {
        ++game_sys.total_real_time;
        sys3d.device->SetRenderTarget(0, back_);
        sys3d.device->SetDepthStencilSurface(depth_);
        sys3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        draw();
        uint32_t w = 0;
        pixels_ = GlEngineDevice::read_back(back_, w);
        ASSERT_EQ(pixels_.size(), size_t(width_) * height_);
    }
};

// A pixel row through the box's middle, left of it: how far each effect
// reaches beyond the box's own pixels.
TEST_F(ScreenFxGlTest, TheHdrChainTonesTheSceneAndBloomsTheBoxIntoItsNeighbourhood)
{
    if (!sys3d.hdr_supported)
        GTEST_SKIP() << "the device cannot run the HDR chain";
    frame([&] { camera_.render(0); });
    const Box plain = lit_area(30);
    ASSERT_FALSE(plain.empty());
    const std::vector<uint32_t> plain_pixels = pixels_;

    hdr_fx.init();
    hdr_fx.set_option(1);
    hdr_fx.bright_pass_threshold = 0.2f;
    hdr_fx.set_luminance(0); // the fixed luminance of 0.5
    frame([&] { hdr_fx.render(&camera_, 1); });
    save("hdr_gl_scene.png");
    ASSERT_EQ(hdr_fx.state, 2);
    ASSERT_TRUE(hdr_fx.usable());
    EXPECT_EQ(hdr_fx.pass, 0);

    const Box toned = lit_area(30);
    ASSERT_FALSE(toned.empty()) << "the tone map wrote black";
    const uint32_t cx = (plain.x0 + plain.x1) / 2, cy = (plain.y0 + plain.y1) / 2;
    EXPECT_GT(brightness(cx, cy), 150);
    // Every pass drew over the whole of its target: the picture stays where
    // the camera put it, with the bloom around it (at an eighth of the
    // size, nine taps reach some 36 pixels).
    EXPECT_LE(toned.x0, plain.x0);
    EXPECT_GE(toned.x0 + 48, plain.x0);
    EXPECT_LE(toned.x1, plain.x1 + 48);
    EXPECT_LE(toned.y1, plain.y1 + 48);
    const uint32_t gap = 6;
    ASSERT_GT(plain.x0, gap);
    const uint32_t left = plain.x0 - gap;
    EXPECT_LT(plain_pixels[size_t(cy) * width_ + left] & 0xFFu, 8u);
    EXPECT_GT(brightness(left, cy), 15) << "no bloom beside the box";

    // With the luminance measured and adapted the picture is lit as well.
    hdr_fx.set_luminance(1);
    if (hdr_fx.luminance_on) {
        frame([&] { hdr_fx.render(&camera_, 1); });
        save("hdr_gl_scene_luminance.png");
        EXPECT_GT(brightness(cx, cy), 150) << "the adapted luminance darkened the picture";
        EXPECT_LT(brightness(4, 4), 30);
    }
}

} // namespace
