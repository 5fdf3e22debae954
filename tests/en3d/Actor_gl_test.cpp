// Actors on the gl back end: the demo pack's box and skinned strip, given a
// texture of their own, lit by the scene's sun and drawn through a real
// camera; the pictures are kept as "actor_gl_*.png" in the test
// output folder.
#include "en3d/Actor.h"

#include "GlSceneFixture.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float quarter = 1.57079633f;

using gl_scene::Rgb;

class ActorGlTest : public gl_scene::GlSceneTest
{};

// The box seen from between -x and -y, the light shining along +x: the -x
// face takes the light, the -y face only the ambient, both in the texture's
// colour.
TEST_F(ActorGlTest, ALitBoxShowsItsTextureBrighterOnTheSideTheLightFaces)
{
    Actor* box = place("BOX", nullptr, nullptr, solid(0xFFC86432u)); // 200, 100, 50
    ASSERT_NE(box, nullptr);
    sun_->heading = 0.0f;
    sun_->pitch = 0.0f;
    sun_->mark_dirty();
    look({0, 0, 0}, quarter / 2, -0.5f, 6.0f);
    shoot("actor_gl_box.png");

    const Rgb lit = at({-1.0f, 0.3f, 0.0f});
    const Rgb shade = at({0.3f, -1.0f, 0.0f});
    const Rgb outside = at({0.0f, 0.0f, 2.5f}); // past the box, on screen
    SCOPED_TRACE(testing::Message() << "lit " << lit.r << "," << lit.g << "," << lit.b << " shade "
                                    << shade.r << "," << shade.g << "," << shade.b);
    EXPECT_EQ(outside.sum(), 0);
    EXPECT_GT(shade.sum(), 0);
    EXPECT_GT(lit.sum(), shade.sum() + 60);
    // The texture's colour: red twice green, green twice blue.
    for (const Rgb& c : {lit, shade}) {
        EXPECT_GT(c.r, c.g);
        EXPECT_GT(c.g, c.b);
        EXPECT_NEAR(double(c.r) / std::max(c.g, 1), 2.0, 0.3);
    }
    // The light turned round lights the other face instead.
    sun_->heading = quarter;
    sun_->mark_dirty();
    shoot("actor_gl_box_turned.png");
    EXPECT_LT(at({-1.0f, 0.3f, 0.0f}).sum() + 60, at({0.3f, -1.0f, 0.0f}).sum());
}

// The skinned strip stands two units up facing -y; "Bend" folds its top
// bone a quarter turn about x over its second, so the top of the strip
// leaves its pixels and the bottom stays.
TEST_F(ActorGlTest, TheBendingStripLeavesItsTopPixelsAsTheAnimationRuns)
{
    anim_.load(gl_scene::anims.c_str(), "STRIP", false);
    Actor* strip = place("STRIP", "STRIP", &anim_, solid(0xFFFFFFFFu));
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->kind, Model::kind_skinned);
    sun_->heading = quarter;
    sun_->pitch = 0.0f;
    sun_->mark_dirty();
    look({0, 0, 1}, quarter, 0.0f, 8.0f);

    const D3DVECTOR top{0, 0, 1.85f}, bottom{0, 0, 0.25f};
    game_sys.total_game_time = 1000;
    strip->attach_anim(&anim_, "Bend", 1000, 0, 0, 0);
    shoot("actor_gl_strip_0.png");
    const Rgb top_0 = at(top), bottom_0 = at(bottom);
    EXPECT_GT(top_0.sum(), 60);
    EXPECT_GT(bottom_0.sum(), 60);

    game_sys.total_game_time = 2000; // the end of the bend
    shoot("actor_gl_strip_1000.png");
    EXPECT_EQ(at(top).sum(), 0);
    // The bottom stays, shaded anew as the middle row's normals turn.
    EXPECT_GT(at(bottom).sum(), 60);
}

// Two boxes of one model whose materials are made dyeable as a model file's
// mirror section makes them: tinted shading (38, the texture times the draw
// colour, then lit), the plane's tint on. The lit colour of these vertex-
// coloured boxes takes the vertices' colour, not the material's diffuse;
// what colours one box and not the other is its materials' tint.
TEST_F(ActorGlTest, ADyeableBoxIsDrawnInItsTintAndNotInItsDiffuse)
{
    Texture* pale = solid(0xFFE6E6E6u);
    Actor* boxes[2] = {place("BOX", nullptr, nullptr, pale), place("BOX", nullptr, nullptr, pale)};
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(boxes[i], nullptr);
        boxes[i]->set_position_xyz(i ? 1.5f : -1.5f, i ? -1.5f : 1.5f, 0.0f);
        Plane* p = boxes[i]->main_plane;
        ASSERT_NE(p, nullptr);
        p->flags |= Plane::flag_tint;
        for (int32_t m = 0; m < p->material_count; ++m) {
            PlaneMaterial& mat = p->materials[m];
            mat.material_flags |= PlaneMaterial::flag_mirror;
            mat.shading_kind = 38;
            mat.set_texture(1, pale);
            mat.set_texture(2, pale);
            mat.tint = 0xFFFFFFFFu;
        }
    }
    sun_->heading = 0.0f;
    sun_->pitch = 0.0f;
    sun_->mark_dirty();
    look({0, 0, 0}, quarter / 2, -0.5f, 11.0f);
    // The lit -x faces, side by side across the view.
    const D3DVECTOR left_face{-2.5f, 1.8f, 0.0f}, right_face{0.5f, -1.2f, 0.0f};
    auto paint = [](Actor* a, uint32_t diffuse, uint32_t tint) {
        Plane* p = a->main_plane;
        for (int32_t m = 0; m < p->material_count; ++m) {
            p->materials[m].diffuse = diffuse;
            p->materials[m].tint = tint;
        }
        p->changed = 1;
    };
    constexpr uint32_t blue = 0xFF2846BEu; // 40, 70, 190
    const struct
    {
        const char* what;
        uint32_t diffuse, tint;
        bool blue;
    } cases[] = {
        {"white", 0xFFFFFFFFu, 0xFFFFFFFFu, false},
        {"blue diffuse", blue, 0xFFFFFFFFu, false},
        {"blue tint", 0xFFFFFFFFu, blue, true},
        {"both blue", blue, blue, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        paint(boxes[0], c.diffuse, c.tint);
        shoot("actor_gl_dye.png");
        const Rgb dyed = at(left_face), other = at(right_face);
        SCOPED_TRACE(testing::Message()
                     << "dyed " << dyed.r << "," << dyed.g << "," << dyed.b << " other " << other.r
                     << "," << other.g << "," << other.b);
        EXPECT_GT(other.sum(), 150);
        EXPECT_NEAR(other.r, other.b, 8);
        if (c.blue) {
            EXPECT_GT(dyed.b, dyed.r * 3);
            EXPECT_GT(dyed.b, dyed.g + 40);
        } else {
            EXPECT_NEAR(dyed.r, other.r, 8);
            EXPECT_NEAR(dyed.b, other.b, 8);
        }
    }
    // Unchanged planes are drawn in one batch of their definition, each
    // with its own materials: still one blue box and one white.
    boxes[0]->main_plane->changed = 0;
    shoot("actor_gl_dye_batched.png");
    const Rgb dyed = at(left_face), other = at(right_face);
    EXPECT_GT(dyed.b, dyed.r * 3);
    EXPECT_NEAR(other.r, other.b, 8);
    EXPECT_GT(other.sum(), 150);
}

} // namespace
