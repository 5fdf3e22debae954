// A scene of two rooms on the gl back end: the camera stands in the first,
// whose floor is red, and looks through a doorway into the second, with a
// yellow wall at its far end, a blue billboard before it and a floor that is
// green or a stencil mirror. The pictures are kept as "scene_gl_*.png" in
// the test's folder.
#include "en3d/Scene.h"

#include "GlSceneFixture.h"
#include "en3d/Billboard.h"
#include "en3d/Plane.h"
#include "en3d/Portal.h"
#include "en3d/SceneSector.h"
#include "en3d/VertexFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using gl_scene::Rgb;

// A quad of one material on the texture: corners c0, c1, c2, c3 (c0 c1 c2
// counter-clockwise seen from the front), normal n.
Plane* quad(const D3DVECTOR (&c)[4], const D3DVECTOR& n, Texture* tex, uint32_t blend_mode)
{
    auto* p = new Plane(1, 0);
    p->init(4, 2, 1, 1);
    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(p->get_vertex(&stride));
    const VertexFormatInfo& info = vertex_format_info(1);
    for (int i = 0; i < 4; ++i) {
        uint8_t* v = base + i * stride;
        const uint32_t white = 0xFFFFFFFFu;
        const float uv[2] = {float(i & 1), float(i >> 1)};
        std::memcpy(v, &c[i], sizeof c[i]);
        std::memcpy(v + info.normal_offset, &n, sizeof n);
        std::memcpy(v + 24, &white, 4);
        std::memcpy(v + 28, uv, sizeof uv);
    }
    p->set_triangle(0, 0, 0, 1, 2);
    p->set_triangle(1, 0, 2, 1, 3);
    p->materials[0].set_texture(0, tex);
    p->materials[0].blend_mode = blend_mode;
    if (blend_mode == 26)
        p->materials[0].overlay_alpha = 0.5f;
    p->sort_by_material(true);
    return p;
}

// A floor at z = 0 from x0 to x1 and y -5 to 5.
Plane* floor_plane(float x0, float x1, Texture* tex, uint32_t blend_mode)
{
    return quad({{x0, -5, 0}, {x1, -5, 0}, {x0, 5, 0}, {x1, 5, 0}}, {0, 0, 1}, tex, blend_mode);
}

class SceneGlTest : public gl_scene::GlSceneTest
{
protected:
    void release_scene() override
    {
        if (!first_)
            return;
        scene_.remove_billboard(&billboard_);
        billboard_.free_plane(false);
        first_->delete_portal(door_);
        while (scene_.sector_count() > 0)
            scene_.delete_sector(scene_.get_sector(1));
        first_ = second_ = nullptr;
        door_ = nullptr;
    }

    void after_render() override { scene_.render_reflections(&camera_); }

    void build(uint32_t mirror_mode)
    {
        Texture* red = solid(0xFFC81E1Eu);
        Texture* green = solid(0xFF1EC81Eu);
        Texture* blue = solid(0xFF1E1EC8u);
        blue->set_name("scene_gl_blue");
        first_ = scene_.new_sector();
        first_->set_box({{-10, -5, -1}, {0, 5, 6}});
        first_->set_plane(floor_plane(-10, 0, red, 0), {-5, 0, 0}, 8);
        second_ = scene_.new_sector();
        second_->set_box({{0, -5, -1}, {10, 5, 6}});
        second_->set_plane(floor_plane(0, 10, green, mirror_mode), {5, 0, 0}, 8);
        door_ = new Portal;
        door_->set_corners({0, -3, 0}, {0, 3, 0}, {0, 3, 4}, {0, -3, 4});
        door_->link(second_, 1, first_, 1);
        camera_.portal_mode = 1;
        billboard_.init(6, 0, 2, 2, 2, "scene_gl_blue", 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0, 0x10012,
                        1);
        scene_.add_billboard(&billboard_);
        // A yellow wall across the far end of the second room, facing the camera.
        second_->set_detail_plane(quad({{9, 5, 0}, {9, -5, 0}, {9, 5, 3}, {9, -5, 3}}, {-1, 0, 0},
                                       solid(0xFFC8C81Eu), 0));
        scene_.build_sector_tree();
    }

    SceneSector* first_ = nullptr;
    SceneSector* second_ = nullptr;
    Portal* door_ = nullptr;
    Billboard billboard_;
};

// Red floor in front, the yellow wall and the blue billboard through the
// doorway; the second room's floor shows green, or as a mirror the wall.
TEST_F(SceneGlTest, TheSecondRoomShowsThroughTheDoorwayWithItsBillboardAndReflection)
{
    struct Case
    {
        uint32_t floor_mode;
        const char* shot;
        bool mirror;
    };
    const Case cases[] = {{0, "scene_gl_rooms.png", false}, {26, "scene_gl_mirror.png", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shot);
        build(k.floor_mode);
        look({-9, 0, 2}, 0.0f, 0.3f, 0.0f);
        shoot(k.shot, 1);
        const Rgb red = at({-5, 0, 0});
        EXPECT_GT(red.r, 2 * red.g);
        EXPECT_GT(red.r, 2 * red.b);
        const Rgb wall = at({9, 3.5f, 2.5f});
        EXPECT_GT(wall.r, 2 * wall.b);
        EXPECT_NEAR(wall.r, wall.g, 8);
        const Rgb blue = at({6, 0, 2});
        EXPECT_GT(blue.b, 2 * blue.r);
        EXPECT_GT(blue.b, 2 * blue.g);
        const Rgb second = at({6, 3.5f, 0});
        if (k.mirror) { // the wall's reflection
            EXPECT_NEAR(second.r, wall.r, 8);
            EXPECT_NEAR(second.g, wall.g, 8);
        } else {
            EXPECT_GT(second.g, 2 * second.r);
            EXPECT_GT(second.g, 2 * second.b);
        }
        release_scene();
    }
}

// Where nothing is drawn the frame shows the camera's background, red,
// green and blue as given (the world view's dark blue, not brown).
TEST_F(SceneGlTest, WhereNothingIsDrawnTheFrameShowsTheBackgroundColour)
{
    camera_.set_pass(1, 1, Color{41, 81, 132, 255});
    look({0, 0, 0}, 0.0f, 0.3f, 10.0f);
    shoot("scene_gl_background.png");
    ASSERT_EQ(pixels_.size(), size_t(width_) * height_);
    const uint32_t c = pixels_[size_t(height_ / 2) * width_ + width_ / 2];
    EXPECT_EQ((c >> 16) & 0xFF, 41u);
    EXPECT_EQ((c >> 8) & 0xFF, 81u);
    EXPECT_EQ(c & 0xFF, 132u);
}

} // namespace
