#include "enfx/HaloSys.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Billboard.h"
#include "en3d/Camera.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "support/OneBoneSkin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A camera whose eye stands at x = -100, looking along +x at the origin.
struct LookingCamera
{
    Camera c;
    explicit LookingCamera(Scene* scene)
    {
        c.create_frame();
        c.set_viewport(nullptr, nullptr, 0, 0, 639, 479);
        c.set_render_list(scene);
    }
};

// An upright square wall across the x axis at x, from -s to s in y and z.
Plane* wall(float x, float s)
{
    auto* p = new Plane(1, 0);
    p->init(4, 2, 1, 1);
    const D3DVECTOR corners[4] = {{x, -s, -s}, {x, s, -s}, {x, s, s}, {x, -s, s}};
    int32_t stride = 0;
    auto* bytes = static_cast<uint8_t*>(p->get_vertex(&stride));
    for (int i = 0; i < 4; ++i)
        std::memcpy(bytes + stride * i, &corners[i], sizeof corners[i]);
    p->set_triangle(0, 0, 0, 1, 2);
    p->set_triangle(1, 0, 0, 2, 3);
    return p;
}

class HaloSysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        halo_sys.clear();
        game_sys.total_game_time = 1000;
    }
    void TearDown() override { halo_sys.clear(); }
};

TEST_F(HaloSysTest, TargetAlphaByDistance)
{
    const std::pair<float, float> cases[] = {
        {0.0f, 1.0f}, {1000.0f, 1.0f}, {1750.0f, 0.5f}, {2500.0f, 0.0f}, {2600.0f, 0.0f}};
    for (const auto& [d, want] : cases)
        EXPECT_FLOAT_EQ(Halo::target_for_distance(d), want) << d;
}

TEST_F(HaloSysTest, FadesByTheElapsedGameTime)
{
    LookingCamera cam(nullptr);
    const int32_t n = halo_sys.add(7, 0, 0, 0, 1, 2, 3, 40.0f, nullptr);
    ASSERT_EQ(n, 1);
    Halo* h = halo_sys.get(1);
    EXPECT_EQ(h->number, 1);
    EXPECT_EQ(h->owner_values[2], 3);
    ASSERT_NE(h->billboard, nullptr);
    h->seen = 1;
    game_sys.total_game_time += 50;
    h->update(&cam.c, false);
    EXPECT_NEAR(h->alpha, 0.35f, 1e-6f);
    game_sys.total_game_time += 100;
    h->update(&cam.c, false);
    EXPECT_FLOAT_EQ(h->alpha, 1.0f);
    // Out of sight it falls by the same rate, down to 0.
    h->seen = 0;
    game_sys.total_game_time += 100;
    h->update(&cam.c, false);
    EXPECT_NEAR(h->alpha, 0.3f, 1e-6f);
    game_sys.total_game_time += 100;
    h->update(&cam.c, false);
    EXPECT_FLOAT_EQ(h->alpha, 0.0f);
}

TEST_F(HaloSysTest, OneHaloIsTestedAFrameInTurn)
{
    LookingCamera cam(nullptr);
    halo_sys.process(&cam.c); // empty: nothing happens
    halo_sys.draw(&cam.c);
    EXPECT_EQ(halo_sys.next_test, 1);
    halo_sys.add(0, 100, 0, 0, 0, 0, 0, 10.0f, nullptr);
    halo_sys.add(0, 200, 0, 0, 0, 0, 0, 10.0f, nullptr);
    halo_sys.add(0, 300, 0, 0, 0, 0, 0, 10.0f, nullptr);
    const int32_t after[] = {2, 3, 1, 2};
    for (int32_t want : after) {
        game_sys.total_game_time += 16;
        halo_sys.process(&cam.c);
        EXPECT_EQ(halo_sys.next_test, want);
    }
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(halo_sys.get(i)->seen, 1) << i;

    // A halo too far from the focus is passed over in the same frame.
    halo_sys.clear();
    halo_sys.add(0, 100, 0, 0, 0, 0, 0, 10.0f, nullptr);
    halo_sys.add(0, 3000, 0, 0, 0, 0, 0, 10.0f, nullptr);
    halo_sys.add(0, 300, 0, 0, 0, 0, 0, 10.0f, nullptr);
    const int32_t skipping[] = {2, 1, 2};
    for (int32_t want : skipping) {
        halo_sys.process(&cam.c);
        EXPECT_EQ(halo_sys.next_test, want);
    }
    EXPECT_EQ(halo_sys.get(2)->seen, 0);
    EXPECT_EQ(halo_sys.get(3)->seen, 1);
    halo_sys.remove(2);
    EXPECT_EQ(halo_sys.count(), 2);
}

TEST_F(HaloSysTest, ASectorPlaneBetweenHidesTheHalo)
{
    Scene scene;
    SceneSector* sector = scene.new_sector();
    sector->set_box(Box3{{-500, -500, -500}, {500, 500, 500}});
    LookingCamera cam(&scene);
    halo_sys.add(0, 100, 0, 0, 0, 0, 0, 10.0f, nullptr);
    Halo* h = halo_sys.get(1);
    EXPECT_TRUE(h->line_of_sight(&cam.c));
    sector->set_plane(wall(-50.0f, 10.0f), D3DVECTOR{-50, 0, 0}, 30.0f);
    EXPECT_FALSE(h->line_of_sight(&cam.c));
    // A wall beside the line does not.
    sector->set_plane(wall(-50.0f, 10.0f), D3DVECTOR{-50, 0, 0}, 30.0f);
    h->z = 60.0f;
    EXPECT_TRUE(h->line_of_sight(&cam.c));
    // Behind the camera's eye the frustum rejects it.
    h->x = -400.0f;
    h->z = 0.0f;
    EXPECT_FALSE(h->line_of_sight(&cam.c));
}

// A big actor standing between hides the halo, a skinned one by its own
// figure, unless its definition is of the kind that never hides a light.
TEST_F(HaloSysTest, ABigActorBetweenHidesTheHaloUnlessItsDefinitionIsOfTheSeeThroughKind)
{
    Scene scene;
    SceneSector* sector = scene.new_sector();
    sector->set_box(Box3{{-1000, -1000, -1000}, {1000, 1000, 1000}});
    LookingCamera cam(&scene);
    halo_sys.add(0, 100, 0, 0, 0, 0, 0, 10.0f, nullptr);
    Halo* h = halo_sys.get(1);
    ActorDef def;
    const float sphere[4] = {-50.0f, 0.0f, 0.0f, 420.0f};
    def.create_from_plane(wall(-50.0f, 300.0f), sphere);
    Actor actor;
    actor.def = &def;
    actor.build_parts();
    sector->add_actor(&actor);
    EXPECT_FALSE(h->line_of_sight(&cam.c));
    const auto plain_kind = def.model->kind;
    def.model->kind = ActorDef::kind_no_occluder;
    EXPECT_TRUE(h->line_of_sight(&cam.c));
    // Skinned in software, the model's actors share its vertices, which the
    // draw leaves posed for the one drawn last: the actor between hides the
    // halo by its own figure wherever the vertices stand.
    def.model->kind = plain_kind;
    skin_by_one_bone(*def.model);
    {
        PosedFarOff far_off(def);
        EXPECT_FALSE(h->line_of_sight(&cam.c)) << "the figure of the actor between";
        EXPECT_TRUE(far_off.posed()) << "the draw's pose is left alone";
        actor.set_position({0, 2000, 0});
        EXPECT_TRUE(h->line_of_sight(&cam.c)) << "moved aside";
    }
    sector->remove_actor(&actor);
    actor.deinit();
    def.destroy();
}

} // namespace
