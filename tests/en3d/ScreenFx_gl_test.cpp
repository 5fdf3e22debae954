// The screen effects on the gl back end, through the 2D layer's own effect
// views and our shader programs: a white box on black, seen with the object
// glow, with the screen glow overlay and through the HDR chain. Each picture
// is kept as a PNG in the test output folder.
#include "GlSceneFixture.h"

#include "en/DisplayModes.h"
#include "en2d/View2D.h"
#include "en3d/GlowFx.h"
#include "en3d/HdrFx.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/QuadChainFx.h"
#include "en3d/SceneSector.h"
#include "en3d/ScreenGrabFx.h"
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
    SceneSector* room_ = nullptr;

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
        // In a sector: the glow's mask pass draws the sectors' actors only.
        scene_.remove_actor(box_);
        room_ = scene_.new_sector();
        room_->set_box({{-20, -20, -20}, {20, 20, 20}});
        room_->add_actor(box_);
        scene_.build_sector_tree();
        look({0, 0, 0}, 0.4f, 0.5f, 9.0f);
    }
    void release_scene() override
    {
        if (room_) {
            room_->remove_actor(box_);
            scene_.delete_sector(room_);
            room_ = nullptr;
        }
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

    // The box's materials draw in the glow pass as well (the actor's own
    // copies are the ones drawn).
    void make_box_glow()
    {
        for (Plane* p : {box_->def->model->plane, box_->main_plane}) {
            p->flags2 |= 0x01; // a plane with glowing materials
            for (int32_t i = 0; i < p->material_count; ++i)
                p->materials[i].material_flags |= PlaneMaterial::flag_glow_pass;
        }
        // The definition's batches copy the materials again.
        box_->def->batches_built = 0;
        box_->def->build_batches();
    }

    // The summed channels at a pixel of the last picture.
    int brightness(uint32_t x, uint32_t y) const
    {
        const uint32_t c = pixels_[size_t(y) * width_ + x];
        return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
    }

    // The rectangle of the last picture's pixels brighter than over, and
    // the column of its top row's first one (the box's top corner).
    struct Box
    {
        uint32_t x0 = ~0u, y0 = ~0u, x1 = 0, y1 = 0, top_x = 0;
        bool empty() const { return x1 < x0; }
    };
    Box lit_area(int over) const
    {
        Box b;
        for (uint32_t y = 0; y < height_; ++y)
            for (uint32_t x = 0; x < width_; ++x)
                if (brightness(x, y) > over) {
                    if (y < b.y0)
                        b.top_x = x;
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x);
                    b.y1 = std::max(b.y1, y);
                }
        return b;
    }

    // A frame of the plain camera: the box's area and its pixels.
    void plain_frame()
    {
        frame([&] { camera_.render(0); });
        plain_ = lit_area(30);
        ASSERT_FALSE(plain_.empty());
        ASSERT_GT(plain_.x0, gap);
        ASSERT_GT(plain_.y0, gap);
        plain_pixels_ = pixels_;
    }
    // Beside the box's middle and above its top corner, black in the
    // plain picture.
    struct Point
    {
        uint32_t x, y;
    };
    static constexpr uint32_t gap = 6;
    Point beside() const { return {plain_.x0 - gap, (plain_.y0 + plain_.y1) / 2}; }
    Point above() const { return {plain_.top_x, plain_.y0 - gap}; }
    int plain_brightness(Point p) const
    {
        const uint32_t c = plain_pixels_[size_t(p.y) * width_ + p.x];
        return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
    }
    int brightness(Point p) const { return brightness(p.x, p.y); }
    // The effect's light reaches past the box, but not farther than its
    // blur (some 40 pixels), so the picture stayed in place.
    void expect_spread_around_the_box(Point probe, const char* what)
    {
        EXPECT_EQ(plain_brightness(probe), 0);
        EXPECT_GT(brightness(probe), 15) << "no " << what << " beside the box";
        const Box lit = lit_area(30);
        ASSERT_FALSE(lit.empty()) << what << ": black";
        EXPECT_LE(lit.x0, plain_.x0);
        EXPECT_GE(lit.x0 + 48, plain_.x0);
        EXPECT_LE(lit.y0, plain_.y0);
        EXPECT_GE(lit.y0 + 48, plain_.y0);
        EXPECT_LE(lit.x1, plain_.x1 + 48);
        EXPECT_LE(lit.y1, plain_.y1 + 48);
        EXPECT_EQ(brightness(4, 4), 0);
    }

    Box plain_;
    std::vector<uint32_t> plain_pixels_;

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

TEST_F(ScreenFxGlTest, TheHdrChainTonesTheSceneAndBloomsTheBoxIntoItsNeighbourhood)
{
    if (!sys3d.hdr_supported)
        GTEST_SKIP() << "the device cannot run the HDR chain";
    plain_frame();
    hdr_fx.init();
    hdr_fx.set_option(1);
    hdr_fx.bright_pass_threshold = 0.2f;
    hdr_fx.set_luminance(0); // the fixed luminance of 0.5
    frame([&] { hdr_fx.render(&camera_, 1); });
    save("hdr_gl_scene.png");
    ASSERT_EQ(hdr_fx.state, 2);
    ASSERT_TRUE(hdr_fx.usable());
    EXPECT_EQ(hdr_fx.pass, 0);
    const Point middle{(plain_.x0 + plain_.x1) / 2, (plain_.y0 + plain_.y1) / 2};
    EXPECT_GT(brightness(middle), 150);
    expect_spread_around_the_box(beside(), "bloom");

    // With the luminance measured and adapted the picture is lit as well.
    hdr_fx.set_luminance(1);
    if (hdr_fx.luminance_on) {
        frame([&] { hdr_fx.render(&camera_, 1); });
        save("hdr_gl_scene_luminance.png");
        EXPECT_GT(brightness(middle), 150) << "the adapted luminance darkened the picture";
        expect_spread_around_the_box(beside(), "bloom");
    }
}

TEST_F(ScreenFxGlTest, TheObjectGlowBrightensAroundAGlowingBox)
{
    if (!sys3d.glow_support)
        GTEST_SKIP() << "the device has no glow support";
    plain_frame();
    ASSERT_TRUE(camera_.set_glow(1));
    GlowFx::set_period(1);
    // A box that does not glow leaves the picture as it was.
    frame([&] { camera_.draw(0); });
    EXPECT_EQ(camera_.glow_count, 0);
    EXPECT_EQ(pixels_, plain_pixels_);

    make_box_glow();
    frame([&] { camera_.draw(0); });
    save("glow_gl_object.png");
    EXPECT_GT(camera_.glow_count, 0);
    EXPECT_EQ(scene_glow_pass, 0);
    expect_spread_around_the_box(beside(), "glow");
}

TEST_F(ScreenFxGlTest, TheScreenGlowOverlayBrightensAroundTheBrightTop)
{
    if (!sys3d.glow_support)
        GTEST_SKIP() << "the device has no glow support";
    plain_frame();
    QuadChainFx chain;
    frame([&] {
        camera_.render(0);
        chain.draw();
        // The overlay is a quad of the 2D layer's, drawn with its frame.
        layer_.view_prepare();
    });
    save("glow_gl_screen.png");
    chain.destroy();
    // Only the lit top is bright enough to glow.
    expect_spread_around_the_box(above(), "glow");
}

// The grab copies the picture into its square texture and draws its top
// three quarters back over the whole view: the box comes back where it was
// across, stretched down by the texture's rows shown.
TEST_F(ScreenFxGlTest, TheScreenGrabDrawsThePictureBack)
{
    plain_frame();
    camera_.enable_screen_grab(true);
    ASSERT_NE(camera_.grab, nullptr);
    ASSERT_NE(camera_.grab->view, nullptr);
    frame([&] {
        camera_.render(0);
        ASSERT_EQ(camera_.begin_screen_grab(), &camera_);
        ASSERT_EQ(camera_.end_screen_grab(), &camera_);
    });
    save("grab_gl_screen.png");
    const Box back = lit_area(30);
    ASSERT_FALSE(back.empty()) << "the grab drew nothing";
    EXPECT_NEAR(double(back.x0), double(plain_.x0), 2.0);
    EXPECT_NEAR(double(back.x1), double(plain_.x1), 2.0);
    const double stretch = double(height_) / (0.75 * double(width_));
    EXPECT_NEAR(double(back.y0), plain_.y0 * stretch, 3.0);
    EXPECT_NEAR(double(back.y1), plain_.y1 * stretch, 3.0);
    camera_.enable_screen_grab(false);
}

} // namespace
